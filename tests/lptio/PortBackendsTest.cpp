// The ppdev and direct back-ends, the address arithmetic and the --port factory of the real ports.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "base/Error.h"
#include "lptio/DirectPortBackend.h"
#include "lptio/LptPortConnection.h"
#include "lptio/PortBackendFactory.h"
#include "lptio/PortCodes.h"
#include "lptio/PpdevPortBackend.h"

namespace rzk {
namespace {

TEST(PortCodesTest, IoAddressOfAddressCodes) {
  const std::pair<std::uint8_t, std::uint16_t> cases[] = {
      {0x10, 0x3BC}, {0x11, 0x3BD}, {0x12, 0x3BE}, {0x20, 0x378}, {0x21, 0x379}, {0x22, 0x37A},
      {0x30, 0x278}, {0x32, 0x27A}, {0x02, 0x27A}, {0x41, 0x279}, {0xF0, 0x278}, {0x27, 0x37F},
  };
  for (const auto& [code, address] : cases) EXPECT_EQ(PortIoAddress(code), address) << int(code);
}

TEST(PortCodesTest, PortCodeForBase) {
  EXPECT_EQ(PortCodeForBase(0x3BC), PortCodeLpt1);
  EXPECT_EQ(PortCodeForBase(0x378), PortCodeLpt2);
  EXPECT_EQ(PortCodeForBase(0x278), PortCodeLpt3);
  EXPECT_EQ(PortCodeForBase(0xD000), 0);
}

TEST(PpdevPortBackendTest, DeviceThatCannotBeOpenedLeavesTheConnectionClosed) {
  struct Case {
    const char* path;
    int error;
  };
  // /dev/null opens but is no parallel port: the exclusive-use request is refused.
  const Case cases[] = {{"/nonexistent/parport9", ENOENT}, {"/dev/null", ENOTTY}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    TLptPortConnection connection(std::make_unique<PpdevPortBackend>(test.path));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(connection.LastErrorCode(), test.error);
    EXPECT_NE(connection.ErrorText().find(test.path), std::string::npos);
    EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegData), 0);
    EXPECT_FALSE(connection.WriteRegister(PortCodeLpt2, RegData, 1));
    EXPECT_FALSE(connection.PortPresent(PortCodeLpt2));
  }
}

TEST(PortBackendFactoryTest, ChoosesTheBackEndByItsName) {
  const auto ppdev = MakePortBackend("/nonexistent/parport0");
  EXPECT_EQ(ppdev->Description(), "/nonexistent/parport0");
  EXPECT_FALSE(ppdev->IsOpen());
  // The simulated port is not the port room's: its assembly makes it beside the simulated machine.
  for (const char* bad : {"lpt1", "Sim", "parport0", "directly", "driver", "sim", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(MakePortBackend(bad), Error);
  }
  if (!DirectPortBackend::Supported()) {
    EXPECT_THROW(MakePortBackend("direct"), Error);
  }
}

}  // namespace
}  // namespace rzk
