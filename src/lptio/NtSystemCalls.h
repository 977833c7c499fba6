#pragma once
// The handful of system calls that the NT driver back-end makes, behind an interface so that its sequence
// (device open, service install and start, reopen, removal) is the same code on Windows and in the tests,
// which play it against a fake. Handles are plain integers; kInvalidHandle is the system's invalid-handle
// value, and 0 is "no handle" for modules and service handles.
#include <cstdint>
#include <string>

namespace rzk {

class NtSystemCalls {
 public:
  using Handle = std::intptr_t;
  static constexpr Handle kInvalidHandle = -1;

  virtual ~NtSystemCalls() = default;

  // Platform identifier of the version query; 2 is the NT family.
  virtual int PlatformId() = 0;
  virtual void SetLastError(std::uint32_t code) = 0;
  virtual std::uint32_t GetLastError() = 0;

  // Opens `name` for reading and writing, shared for both, as an existing file. kInvalidHandle on failure.
  virtual Handle CreateFile(const std::string& name) = 0;
  // One I/O control request with `buffer` as both input and output. The result is what the system returns.
  virtual bool DeviceIoControl(Handle device, std::uint32_t code, void* buffer, std::uint32_t size) = 0;
  virtual void CloseHandle(Handle handle) = 0;

  // The service-control library and the six entry points the back-end takes from it by name; a module
  // of 0 means it did not load, and the service calls are only made once it did.
  virtual Handle LoadLibrary(const std::string& name) = 0;
  virtual bool HasProcedure(Handle module, const std::string& name) = 0;
  virtual void FreeLibrary(Handle module) = 0;
  virtual Handle OpenSCManager(std::uint32_t access) = 0;
  virtual Handle CreateService(Handle manager, const std::string& name, const std::string& display_name,
                               std::uint32_t access, std::uint32_t service_type, std::uint32_t start_type,
                               std::uint32_t error_control, const std::string& binary_path) = 0;
  virtual Handle OpenService(Handle manager, const std::string& name, std::uint32_t access) = 0;
  virtual bool StartService(Handle service) = 0;
  virtual bool DeleteService(Handle service) = 0;
  virtual bool CloseServiceHandle(Handle handle) = 0;

  // The folder of the running executable, with its trailing separator.
  virtual std::string ExecutableFolder() = 0;

  // Direct port I/O, used on systems outside the NT family when the device is missing.
  virtual std::uint8_t InPort(std::uint16_t address) = 0;
  virtual void OutPort(std::uint16_t address, std::uint8_t value) = 0;
};

}  // namespace rzk
