// The NT driver sequence played against a fake of the system calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lptio/LptPortConnection.h"
#include "lptio/NtDriverBackend.h"

namespace rzk {
namespace {

using Handle = NtSystemCalls::Handle;

// Logs every call in a compact text and answers as scripted.
class FakeNtCalls : public NtSystemCalls {
 public:
  // With 2 the back-end reports Windows NT and may go through the service; the test of the older
  // system sets 1.
  int platform = 2;
  // Counted from 1 over the CreateFile calls of this fake. Only the attempt with exactly this
  // number succeeds, so 2 means that the first open fails and the retry works.
  int device_opens_at_attempt = 0;  // 0: never
  std::uint32_t open_error = 2;     // left by a failed device open (file not found)
  bool library_loads = true;
  bool manager_opens = true;
  bool service_exists = false;  // CreateService fails, OpenService works
  bool service_openable = true;
  std::uint32_t io_error = 0;  // left by DeviceIoControl
  std::uint8_t driver_value = 0x5A;
  std::vector<std::string> log;
  // The request bytes as they arrived, copied before a read answer is put into the buffer.
  std::vector<std::uint8_t> io_buffer;
  std::uint32_t last_error = 1234;

  int PlatformId() override { return platform; }
  void SetLastError(std::uint32_t code) override {
    last_error = code;
    log.push_back("SetLastError " + std::to_string(code));
  }
  // Not logged, so the expected logs do not depend on how often the error code is asked for.
  std::uint32_t GetLastError() override { return last_error; }
  Handle CreateFile(const std::string& name) override {
    log.push_back("CreateFile " + name);
    // Handle 7 marks the device in later log lines. A successful open leaves last_error alone;
    // only a failed one sets it to open_error.
    if (++open_attempts_ == device_opens_at_attempt) return 7;
    last_error = open_error;
    return kInvalidHandle;
  }
  bool DeviceIoControl(Handle device, std::uint32_t code, void* buffer, std::uint32_t size) override {
    log.push_back("DeviceIoControl " + std::to_string(device) + " " + Hex(code) + " " + std::to_string(size));
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    io_buffer.assign(bytes, bytes + size);
    // The answer goes into the value byte even when io_error is set, so a failed read that still
    // yields 0 shows that the connection ignores the buffer after a failure.
    if (code == NtDriverBackend::kReadRegistersCode) bytes[1] = driver_value;
    last_error = io_error;
    return io_error == 0;
  }
  void CloseHandle(Handle handle) override { log.push_back("CloseHandle " + std::to_string(handle)); }
  Handle LoadLibrary(const std::string& name) override {
    log.push_back("LoadLibrary " + name);
    // Each kind of handle has its own number (100 library, 200 manager, 300 created service, 301
    // opened service), so the log shows which one is used or closed. 0 means failure here, unlike
    // CreateFile with its kInvalidHandle.
    return library_loads ? 100 : 0;
  }
  bool HasProcedure(Handle, const std::string&) override { return true; }
  void FreeLibrary(Handle module) override { log.push_back("FreeLibrary " + std::to_string(module)); }
  Handle OpenSCManager(std::uint32_t access) override {
    log.push_back("OpenSCManager " + Hex(access));
    return manager_opens ? 200 : 0;
  }
  Handle CreateService(Handle manager, const std::string& name, const std::string& display_name, std::uint32_t access,
                       std::uint32_t service_type, std::uint32_t start_type, std::uint32_t error_control,
                       const std::string& binary_path) override {
    log.push_back("CreateService " + std::to_string(manager) + " " + name + " '" + display_name + "' " + Hex(access) +
                  " " + std::to_string(service_type) + " " + std::to_string(start_type) + " " +
                  std::to_string(error_control) + " " + binary_path);
    return service_exists ? 0 : 300;
  }
  Handle OpenService(Handle manager, const std::string& name, std::uint32_t access) override {
    log.push_back("OpenService " + std::to_string(manager) + " " + name + " " + Hex(access));
    return service_openable ? 301 : 0;
  }
  bool StartService(Handle service) override {
    log.push_back("StartService " + std::to_string(service));
    return true;
  }
  bool DeleteService(Handle service) override {
    log.push_back("DeleteService " + std::to_string(service));
    return true;
  }
  bool CloseServiceHandle(Handle handle) override {
    log.push_back("CloseServiceHandle " + std::to_string(handle));
    return true;
  }
  // Ends in a backslash; the driver path expected below is this folder followed directly by the
  // file name.
  std::string ExecutableFolder() override { return "C:\\RZK\\"; }
  std::uint8_t InPort(std::uint16_t address) override {
    log.push_back("InPort " + Hex(address));
    return 0x3C;
  }
  void OutPort(std::uint16_t address, std::uint8_t value) override {
    log.push_back("OutPort " + Hex(address) + " " + Hex(value));
  }

  // Empties the log as it returns it, so each comparison covers just the calls made since the one
  // before.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  // Upper case without prefix or padding: 0x379 becomes "379", and the expected logs must be
  // spelled that way.
  static std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
  }

 private:
  // Not reset between back-ends: a second one built on the same fake goes on with the count.
  int open_attempts_ = 0;
};

using Log = std::vector<std::string>;
const std::string kOpenDevice = "CreateFile \\\\.\\LptAccessAgent";

TEST(NtDriverBackendTest, DeviceThatOpensAtOnceNeedsNoService) {
  FakeNtCalls calls;
  calls.device_opens_at_attempt = 1;
  {
    // The constructor does the whole opening sequence. The inner block ends the back-end's life,
    // so that the log taken after it holds what the destructor did.
    NtDriverBackend backend(calls);
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_TRUE(backend.IsWinNT());
    EXPECT_FALSE(backend.ServiceStarted());
    EXPECT_EQ(calls.TakeLog(), (Log{"SetLastError 0", kOpenDevice}));
  }
  EXPECT_EQ(calls.TakeLog(), (Log{"CloseHandle 7"}));
}

TEST(NtDriverBackendTest, MissingDeviceInstallsStartsAndRemovesTheServiceItCreated) {
  FakeNtCalls calls;
  calls.device_opens_at_attempt = 2;
  {
    NtDriverBackend backend(calls);
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_TRUE(backend.ServiceStarted());
    EXPECT_TRUE(backend.ServiceCreated());
    EXPECT_EQ(backend.DriverPath(), "C:\\RZK\\LPTWDMIO.SYS");
    // The numbers after the display name are access, service type, start type and error control,
    // in the order the fake logs them. Both service handles are closed before the second attempt
    // at the device, while the library stays loaded for the clean-up.
    EXPECT_EQ(calls.TakeLog(), (Log{"SetLastError 0", kOpenDevice, "LoadLibrary ADVAPI32.DLL", "OpenSCManager F003F",
                                    "CreateService 200 lptwdmio 'LPT port direct access service' F01FF 1 3 1 "
                                    "C:\\RZK\\LPTWDMIO.SYS",
                                    "StartService 300", "CloseServiceHandle 300", "CloseServiceHandle 200",
                                    "SetLastError 0", kOpenDevice}));
  }
  // The device is closed before its service is deleted. The handles from the installation are gone
  // by now, so manager and service are opened again, the service by its name. The library goes
  // last, because the service calls belong to it.
  EXPECT_EQ(calls.TakeLog(),
            (Log{"CloseHandle 7", "OpenSCManager F003F", "OpenService 200 lptwdmio F01FF", "DeleteService 301",
                 "CloseServiceHandle 301", "CloseServiceHandle 200", "FreeLibrary 100"}));
}

TEST(NtDriverBackendTest, ServiceInstalledBeforeIsStartedButNotRemoved) {
  FakeNtCalls calls;
  calls.device_opens_at_attempt = 2;
  calls.service_exists = true;
  {
    NtDriverBackend backend(calls);
    EXPECT_TRUE(backend.ServiceStarted());
    EXPECT_FALSE(backend.ServiceCreated());
    const Log log = calls.TakeLog();
    // The ten calls of a fresh installation plus one: the failed CreateService at index 4 is
    // followed by OpenService, and the handle 301 it gives is the one started.
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log[5], "OpenService 200 lptwdmio F01FF");
    EXPECT_EQ(log[6], "StartService 301");
  }
  // Another program's driver: only our own handles go.
  EXPECT_EQ(calls.TakeLog(), (Log{"CloseHandle 7", "FreeLibrary 100"}));
}

TEST(NtDriverBackendTest, NoRightToTheServiceManagerLeavesTheDeviceClosed) {
  FakeNtCalls calls;
  calls.manager_opens = false;
  calls.open_error = 5;  // access denied
  {
    NtDriverBackend backend(calls);
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_FALSE(backend.ServiceStarted());
    // Comes from the second failed CreateFile; SetLastError 0 had cleared the code just before it.
    EXPECT_EQ(backend.LastErrorCode(), 5);
    // The device is tried again even though no service could be started.
    EXPECT_EQ(calls.TakeLog(), (Log{"SetLastError 0", kOpenDevice, "LoadLibrary ADVAPI32.DLL", "OpenSCManager F003F",
                                    "SetLastError 0", kOpenDevice}));
    TLptPortConnection connection(std::make_unique<NtDriverBackend>(calls));
    // Drops the opening calls of this second back-end, so the empty log below proves that the read
    // and the write on a closed connection made no system call.
    calls.TakeLog();
    EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegData), 0);
    EXPECT_FALSE(connection.WriteRegister(PortCodeLpt2, RegData, 0));
    EXPECT_TRUE(calls.TakeLog().empty());
  }
  EXPECT_TRUE(calls.TakeLog().empty());  // nothing to close, nothing to remove
}

TEST(NtDriverBackendTest, LibraryThatDoesNotLoadSkipsTheService) {
  FakeNtCalls calls;
  calls.library_loads = false;
  NtDriverBackend backend(calls);
  EXPECT_FALSE(backend.IsOpen());
  // Without the library the service manager is never asked, yet the second attempt at the device
  // still follows.
  EXPECT_EQ(calls.TakeLog(),
            (Log{"SetLastError 0", kOpenDevice, "LoadLibrary ADVAPI32.DLL", "SetLastError 0", kOpenDevice}));
}

TEST(NtDriverBackendTest, DriverRequestsAreOneEntryUnderTheirControlCodes) {
  FakeNtCalls calls;
  calls.device_opens_at_attempt = 1;
  TLptPortConnection connection(std::make_unique<NtDriverBackend>(calls));
  calls.TakeLog();
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), 0x5A);
  EXPECT_EQ(calls.TakeLog(), (Log{"SetLastError 0", "DeviceIoControl 7 220050 2"}));
  // One entry is two bytes, address code then value: 0x20 + 1 = 0x21, with 0 as the value sent
  // along with a read. The 0x5A above is the driver's answer.
  EXPECT_EQ(calls.io_buffer, (std::vector<std::uint8_t>{0x21, 0x00}));
  EXPECT_TRUE(connection.WriteRegister(PortCodeLpt1, RegControl, 0x0D));
  EXPECT_EQ(calls.TakeLog(), (Log{"SetLastError 0", "DeviceIoControl 7 220060 2"}));
  // 0x10 + 2 = 0x12, followed by the value to write.
  EXPECT_EQ(calls.io_buffer, (std::vector<std::uint8_t>{0x12, 0x0D}));
  // A request the driver fails leaves its error code: the read gives 0, the write false.
  calls.io_error = 31;
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegData), 0);
  EXPECT_FALSE(connection.WriteRegister(PortCodeLpt2, RegData, 1));
}

TEST(NtDriverBackendTest, OlderSystemWithoutTheDeviceUsesThePortAddresses) {
  FakeNtCalls calls;
  calls.platform = 1;
  TLptPortConnection connection(std::make_unique<NtDriverBackend>(calls));
  // Open although CreateFile failed: on this platform the back-end falls back to InPort and
  // OutPort.
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_EQ(calls.TakeLog(), (Log{"SetLastError 0", kOpenDevice}));  // no service on such a system
  struct Case {
    std::uint8_t port;
    std::uint8_t reg;
    const char* address;
  };
  // The high digit of the code picks the base and the register is added: 0x20 gives 378, plus 1 is
  // 379. High digits other than 1 and 2 use 278, so 0x00, 0x40 and 0xF0 land there too.
  const Case cases[] = {{0x30, RegControl, "27A"}, {0x10, RegData, "3BC"},   {0x20, RegStatus, "379"},
                        {0x00, RegData, "278"},    {0x40, RegStatus, "279"}, {0xF0, RegControl, "27A"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.address);
    EXPECT_EQ(connection.ReadRegister(test.port, test.reg), 0x3C);
    EXPECT_TRUE(connection.WriteRegister(test.port, test.reg, 0xA5));
    // One port access for each request, with neither DeviceIoControl nor SetLastError around it.
    EXPECT_EQ(calls.TakeLog(),
              (Log{std::string("InPort ") + test.address, std::string("OutPort ") + test.address + " A5"}));
  }
}

}  // namespace
}  // namespace rzk
