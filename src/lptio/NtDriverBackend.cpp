/*
 * Opens a kernel driver's device, or outside the NT family falls back to direct port instructions,
 * and passes register entries through whichever way is left. The constructor settles everything: a
 * first open, on NT an installation attempt and a second open, then the saved error. Transfer
 * serves reads and writes alike and picks its way by the device handle. The library handle and the
 * two service flags carry the outcome of the installation to the destructor, which decides from
 * them what to undo.
 */
#include "lptio/NtDriverBackend.h"

#include <string>

namespace rzk {

NtDriverBackend::NtDriverBackend(NtSystemCalls& calls) : calls_(calls) {
  is_win_nt_ = calls_.PlatformId() == kPlatformNt;
  calls_.SetLastError(0);
  device_ = calls_.CreateFile(kDeviceName);
  if (device_ == NtSystemCalls::kInvalidHandle && is_win_nt_) {
    // One attempt only: the second open below runs whatever the installation achieved, and its
    // result is final.
    InstallAndStartService();
    calls_.SetLastError(0);
    device_ = calls_.CreateFile(kDeviceName);
  }
  // The start-up box reports the code of the last open; keep it before later calls overwrite it.
  open_error_ = device_ == NtSystemCalls::kInvalidHandle ? calls_.GetLastError() : 0;
}

void NtDriverBackend::InstallAndStartService() {
  advapi_ = calls_.LoadLibrary(kServiceLibrary);
  if (!advapi_) return;
  // All six names are tested before the first service call, so no later step can meet a missing
  // entry point with a service created but not yet started.
  for (const char* name :
       {"OpenSCManagerA", "CloseServiceHandle", "CreateServiceA", "StartServiceA", "OpenServiceA", "DeleteService"}) {
    if (!calls_.HasProcedure(advapi_, name)) {
      // A library without the service calls is no use; keep nothing of it.
      calls_.FreeLibrary(advapi_);
      advapi_ = 0;
      return;
    }
  }
  const NtSystemCalls::Handle manager = calls_.OpenSCManager(kManagerAccess);
  if (!manager) return;
  driver_path_ = calls_.ExecutableFolder() + kDriverFileName;
  NtSystemCalls::Handle service = calls_.CreateService(manager, kServiceName, kServiceDisplayName, kServiceAccess,
                                                       kKernelDriverType, kDemandStart, kErrorNormal, driver_path_);
  if (service) {
    service_created_ = true;
  } else {
    // Creation also fails when the service exists already. service_created_ then stays false,
    // which keeps the destructor from removing a service that this instance did not create.
    service = calls_.OpenService(manager, kServiceName, kServiceAccess);
  }
  if (service) {
    calls_.StartService(service);  // a service already running refuses; the reopen below tells
    service_started_ = true;
    calls_.CloseServiceHandle(service);
  }
  calls_.CloseServiceHandle(manager);
}

NtDriverBackend::~NtDriverBackend() {
  if (device_ != NtSystemCalls::kInvalidHandle) calls_.CloseHandle(device_);
  if (service_started_ && is_win_nt_ && advapi_) {
    // Removal calls into the service library, so it must come before FreeLibrary.
    if (service_created_) RemoveService();
    calls_.FreeLibrary(advapi_);
  }
}

void NtDriverBackend::RemoveService() {
  const NtSystemCalls::Handle manager = calls_.OpenSCManager(kManagerAccess);
  if (!manager) return;
  if (const NtSystemCalls::Handle service = calls_.OpenService(manager, kServiceName, kServiceAccess)) {
    // Only marked for removal: the running driver goes when nothing holds it any more.
    calls_.DeleteService(service);
    calls_.CloseServiceHandle(service);
  }
  calls_.CloseServiceHandle(manager);
}

bool NtDriverBackend::IsOpen() const { return !(is_win_nt_ && device_ == NtSystemCalls::kInvalidHandle); }

bool NtDriverBackend::Transfer(std::uint32_t code, RegisterEntry* entries, std::size_t count, bool write) {
  if (!IsOpen()) return false;
  if (device_ != NtSystemCalls::kInvalidHandle) {
    // The driver's answer is its last-error code; the call's own result and byte count say nothing more.
    calls_.SetLastError(0);
    // Two bytes per entry: three entries make a 6-byte buffer, which a read fills in place.
    calls_.DeviceIoControl(device_, code, entries, static_cast<std::uint32_t>(2 * count));
    return calls_.GetLastError() == 0;
  }
  // Reached only outside the NT family without a device, since IsOpen stops the other case. Code
  // $21 goes to address $378 + 1 = $379.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t address = PortIoAddress(entries[i].address_code);
    if (write) {
      calls_.OutPort(address, entries[i].value);
    } else {
      entries[i].value = calls_.InPort(address);
    }
  }
  return true;
}

bool NtDriverBackend::ReadRegisters(RegisterEntry* entries, std::size_t count) {
  return Transfer(kReadRegistersCode, entries, count, false);
}

bool NtDriverBackend::WriteRegisters(RegisterEntry* entries, std::size_t count) {
  return Transfer(kWriteRegistersCode, entries, count, true);
}

int NtDriverBackend::LastErrorCode() const { return static_cast<int>(open_error_); }

std::string NtDriverBackend::ErrorText() const {
  if (IsOpen()) return "";
  return std::string("the LPT driver device ") + kDeviceName + " could not be opened (error " +
         std::to_string(open_error_) + ")";
}

std::string NtDriverBackend::Description() const {
  if (device_ == NtSystemCalls::kInvalidHandle) return is_win_nt_ ? "LPT driver (not open)" : "direct port I/O";
  return "LPT driver";
}

}  // namespace rzk
