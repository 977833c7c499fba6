// The NT driver back-end's system calls on Windows. The service-control calls are taken by name from the
// library that the back-end loads, as the back-end asks for them.
#ifdef _WIN32

#include <windows.h>

#include <string>

#include "lptio/NtDriverBackend.h"

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace rzk {

namespace {

using OpenSCManagerFn = SC_HANDLE(WINAPI*)(LPCSTR, LPCSTR, DWORD);
using CreateServiceFn = SC_HANDLE(WINAPI*)(SC_HANDLE, LPCSTR, LPCSTR, DWORD, DWORD, DWORD, DWORD, LPCSTR, LPCSTR,
                                           LPDWORD, LPCSTR, LPCSTR, LPCSTR);
using OpenServiceFn = SC_HANDLE(WINAPI*)(SC_HANDLE, LPCSTR, DWORD);
using StartServiceFn = BOOL(WINAPI*)(SC_HANDLE, DWORD, LPCSTR*);
using DeleteServiceFn = BOOL(WINAPI*)(SC_HANDLE);
using CloseServiceHandleFn = BOOL(WINAPI*)(SC_HANDLE);

// Fn must match the exported function's signature and calling convention exactly, as the casts
// check neither. A name the module does not export gives a null pointer.
template <class Fn>
Fn Procedure(NtSystemCalls::Handle module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name)));
}

// Handles travel as integers of pointer size, so the casts in both directions lose nothing. The
// only state is the cached module handle; the rest passes straight to the system.
class Win32Calls : public NtSystemCalls {
 public:
  int PlatformId() override {
    OSVERSIONINFOA info{};
    // The system reads this size to tell which structure it was given, so it must be set before
    // the query: five 4-byte fields and 128 characters make 148.
    info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
#endif
    // A failed query counts as NT, so the back-end then insists on the driver and never tries
    // direct port instructions.
    if (!GetVersionExA(&info)) return VER_PLATFORM_WIN32_NT;
    return static_cast<int>(info.dwPlatformId);
  }
  // The leading :: picks the system's function; without it the method would call itself.
  void SetLastError(std::uint32_t code) override { ::SetLastError(code); }
  std::uint32_t GetLastError() override { return ::GetLastError(); }

  Handle CreateFile(const std::string& name) override {
    const HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? kInvalidHandle : reinterpret_cast<Handle>(handle);
  }
  bool DeviceIoControl(Handle device, std::uint32_t code, void* buffer, std::uint32_t size) override {
    DWORD returned = 0;
    // One buffer of one size serves both directions. The null last argument makes the request
    // synchronous, and in that case the system requires a place for the byte count even though
    // nobody reads it.
    return ::DeviceIoControl(reinterpret_cast<HANDLE>(device), code, buffer, size, buffer, size, &returned, nullptr) !=
           0;
  }
  void CloseHandle(Handle handle) override { ::CloseHandle(reinterpret_cast<HANDLE>(handle)); }

  Handle LoadLibrary(const std::string& name) override { return reinterpret_cast<Handle>(LoadLibraryA(name.c_str())); }
  bool HasProcedure(Handle module, const std::string& name) override {
    return GetProcAddress(reinterpret_cast<HMODULE>(module), name.c_str()) != nullptr;
  }
  void FreeLibrary(Handle module) override {
    // Forgets the cached handle with the library, so that a later service call looks the module up
    // again instead of using a stale one.
    if (module == module_) module_ = 0;
    ::FreeLibrary(reinterpret_cast<HMODULE>(module));
  }

  Handle OpenSCManager(std::uint32_t access) override {
    // The two null names select the local machine and its active service database.
    return reinterpret_cast<Handle>(Call<OpenSCManagerFn>("OpenSCManagerA")(nullptr, nullptr, access));
  }
  Handle CreateService(Handle manager, const std::string& name, const std::string& display_name, std::uint32_t access,
                       std::uint32_t service_type, std::uint32_t start_type, std::uint32_t error_control,
                       const std::string& binary_path) override {
    // The five null arguments at the end leave out load-order group, tag, dependencies, account
    // and password.
    return reinterpret_cast<Handle>(Call<CreateServiceFn>("CreateServiceA")(
        reinterpret_cast<SC_HANDLE>(manager), name.c_str(), display_name.c_str(), access, service_type, start_type,
        error_control, binary_path.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  Handle OpenService(Handle manager, const std::string& name, std::uint32_t access) override {
    return reinterpret_cast<Handle>(
        Call<OpenServiceFn>("OpenServiceA")(reinterpret_cast<SC_HANDLE>(manager), name.c_str(), access));
  }
  bool StartService(Handle service) override {
    LPCSTR no_arguments = nullptr;
    return Call<StartServiceFn>("StartServiceA")(reinterpret_cast<SC_HANDLE>(service), 0, &no_arguments) != 0;
  }
  bool DeleteService(Handle service) override {
    return Call<DeleteServiceFn>("DeleteService")(reinterpret_cast<SC_HANDLE>(service)) != 0;
  }
  bool CloseServiceHandle(Handle handle) override {
    return Call<CloseServiceHandleFn>("CloseServiceHandle")(reinterpret_cast<SC_HANDLE>(handle)) != 0;
  }

  std::string ExecutableFolder() override {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // On failure the length is 0, so the folder comes out empty and the caller is left with the
    // bare driver file name.
    std::string folder(path, length);
    const std::size_t slash = folder.find_last_of("\\/");
    // The separator is kept because the caller appends the file name directly: in C:\rzk\rzk.exe
    // the last one is at index 6, and the first 7 characters are the folder.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  }

  // Port instructions are privileged on the NT family and would raise an exception in an ordinary
  // process; the back-end comes here only on other systems.
  std::uint8_t InPort(std::uint16_t address) override {
#if defined(_MSC_VER)
    return static_cast<std::uint8_t>(__inbyte(address));
#else
    std::uint8_t value;
    // volatile keeps the compiler from dropping or merging reads, since a register can change
    // between two of them. The address goes in DX unless it is a constant below 256.
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(address));
    return value;
#endif
  }
  void OutPort(std::uint16_t address, std::uint8_t value) override {
#if defined(_MSC_VER)
    __outbyte(address, value);
#else
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(address));
#endif
  }

 private:
  // The service calls come from the library the back-end loaded; it is the only one, loaded once.
  template <class Fn>
  Fn Call(const char* name) {
    // GetModuleHandleA finds a library that is already loaded and adds no reference, so the
    // back-end's own load must still be in force. The back-end checks the names with HasProcedure
    // beforehand, because the pointer returned here is called at once.
    if (!module_) module_ = reinterpret_cast<Handle>(GetModuleHandleA(NtDriverBackend::kServiceLibrary));
    return Procedure<Fn>(module_, name);
  }
  // 0 until the first service call, and again after the library is freed.
  Handle module_ = 0;
};

}  // namespace

NtSystemCalls& WindowsSystemCalls() {
  // Built on the first call and kept until the program ends, which meets the back-end's demand
  // that its calls outlive it. All callers share this one object and its cached module handle.
  static Win32Calls calls;
  return calls;
}

}  // namespace rzk

#endif  // _WIN32
