#pragma once
// The Windows way to the port: the outside kernel driver LPTWDMIO.SYS, reached as the device
// "\\.\LptAccessAgent" through two I/O control requests. When the device does not open on an NT-family
// system, the back-end installs the driver (beside the executable) as the on-demand kernel service
// "lptwdmio", starts it and opens the device once more. On older systems without the device it reads and
// writes the port addresses directly.
//
// At destruction it closes the device and marks the service for removal, but only when this instance
// created the service: a service that was already installed belongs to whoever installed it and stays.
//
// Thread-compatible: TLptPortConnection serialises the calls.
#include <cstdint>
#include <string>

#include "lptio/NtSystemCalls.h"
#include "lptio/PortBackend.h"

namespace rzk {

class NtDriverBackend : public PortBackend {
 public:
  static constexpr const char* kDeviceName = "\\\\.\\LptAccessAgent";
  static constexpr const char* kServiceName = "lptwdmio";
  static constexpr const char* kServiceDisplayName = "LPT port direct access service";
  static constexpr const char* kDriverFileName = "LPTWDMIO.SYS";
  static constexpr const char* kServiceLibrary = "ADVAPI32.DLL";
  static constexpr std::uint32_t kManagerAccess = 0xF003F;
  static constexpr std::uint32_t kServiceAccess = 0xF01FF;
  static constexpr std::uint32_t kReadRegistersCode = 0x220050;
  static constexpr std::uint32_t kWriteRegistersCode = 0x220060;
  static constexpr std::uint32_t kKernelDriverType = 1;
  static constexpr std::uint32_t kDemandStart = 3;
  static constexpr std::uint32_t kErrorNormal = 1;
  static constexpr int kPlatformNt = 2;

  // Runs the whole opening sequence. `calls` must outlive the back-end. Never throws.
  explicit NtDriverBackend(NtSystemCalls& calls);
  ~NtDriverBackend() override;

  // False exactly on an NT-family system whose device did not open.
  bool IsOpen() const override;
  bool ReadRegisters(RegisterEntry* entries, std::size_t count) override;
  bool WriteRegisters(RegisterEntry* entries, std::size_t count) override;
  // The last-error code left by the final device open.
  int LastErrorCode() const override;
  std::string ErrorText() const override;
  std::string Description() const override;

  // State after construction, for tests.
  bool IsWinNT() const { return is_win_nt_; }
  bool ServiceStarted() const { return service_started_; }
  bool ServiceCreated() const { return service_created_; }
  const std::string& DriverPath() const { return driver_path_; }

 private:
  bool Transfer(std::uint32_t code, RegisterEntry* entries, std::size_t count, bool write);
  void InstallAndStartService();
  void RemoveService();

  NtSystemCalls& calls_;
  NtSystemCalls::Handle device_ = NtSystemCalls::kInvalidHandle;
  bool is_win_nt_ = false;
  bool service_started_ = false;
  bool service_created_ = false;
  NtSystemCalls::Handle advapi_ = 0;
  std::string driver_path_;
  std::uint32_t open_error_ = 0;
};

#ifdef _WIN32
// The real system calls, for Windows builds.
NtSystemCalls& WindowsSystemCalls();
#endif

}  // namespace rzk
