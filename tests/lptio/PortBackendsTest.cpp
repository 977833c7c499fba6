// The simulated, ppdev and direct back-ends, the address arithmetic and the --port factory.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "base/Error.h"
#include "lptio/DirectPortBackend.h"
#include "lptio/LptPortConnection.h"
#include "lptio/PortBackendFactory.h"
#include "lptio/PortCodes.h"
#include "lptio/PpdevPortBackend.h"
#include "lptio/SimulatedPortBackend.h"

namespace rzk {
namespace {

// The high digit selects the base (1 is 0x3BC, 2 is 0x378, the others tried here 0x278) and the
// whole low digit is added. It is not limited to the three registers: 0x27 gives 0x378 + 7 =
// 0x37F.
TEST(PortCodesTest, IoAddressOfAddressCodes) {
  const std::pair<std::uint8_t, std::uint16_t> cases[] = {
      {0x10, 0x3BC}, {0x11, 0x3BD}, {0x12, 0x3BE}, {0x20, 0x378}, {0x21, 0x379}, {0x22, 0x37A},
      {0x30, 0x278}, {0x32, 0x27A}, {0x02, 0x27A}, {0x41, 0x279}, {0xF0, 0x278}, {0x27, 0x37F},
  };
  // Cast to int because a uint8_t would be printed as a character.
  for (const auto& [code, address] : cases) EXPECT_EQ(PortIoAddress(code), address) << int(code);
}

TEST(PortCodesTest, PortCodeForBase) {
  EXPECT_EQ(PortCodeForBase(0x3BC), PortCodeLpt1);
  EXPECT_EQ(PortCodeForBase(0x378), PortCodeLpt2);
  EXPECT_EQ(PortCodeForBase(0x278), PortCodeLpt3);
  // An unknown base gives 0. PortIoAddress does not refuse such a code but maps it into the 0x278
  // range, so 0 has to be checked before it is used as a port code.
  EXPECT_EQ(PortCodeForBase(0xD000), 0);
}

// Records the outputs it is told of and answers with a fixed status, 0x58, which differs from the
// 0x12 that SetStatus gives later.
class FixedStatusDevice : public PortDevice {
 public:
  void OnOutputsWritten(std::uint8_t data, std::uint8_t control) override {
    last_data = data;
    last_control = control;
    ++writes;
  }
  std::uint8_t StatusRegister() const override { return 0x58; }
  std::uint8_t last_data = 0, last_control = 0;
  int writes = 0;
};

TEST(SimulatedPortBackendTest, OnlyThePortAt378IsThere) {
  TLptPortConnection connection(std::make_unique<SimulatedPortBackend>());
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_FALSE(connection.PortPresent(PortCodeLpt1));
  EXPECT_TRUE(connection.PortPresent(PortCodeLpt2));
  EXPECT_FALSE(connection.PortPresent(PortCodeLpt3));
  // A port that is absent reads as FF, while a connection that is closed reads as 0.
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt1, RegControl), 0xFF);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), SimulatedPortBackend::kIdleStatus);
}

TEST(SimulatedPortBackendTest, RegistersKeepWritesAndTheDeviceSeesThem) {
  auto owned = std::make_unique<SimulatedPortBackend>();
  // Bound before the move; the connection owns the back-end from then on, and the reference holds
  // as long as the connection does.
  SimulatedPortBackend& port = *owned;
  TLptPortConnection connection(std::move(owned));
  FixedStatusDevice device;
  // The back-end is handed the address of a local object, so the device must outlive its
  // attachment.
  port.AttachDevice(&device);
  connection.WriteRegister(PortCodeLpt2, RegData, 0xA5);
  connection.WriteRegister(PortCodeLpt2, RegControl, 0x0C);
  connection.WriteRegister(PortCodeLpt2, RegStatus, 0x00);  // input only: not a write of the outputs
  connection.WriteRegister(PortCodeLpt3, RegData, 0x11);    // absent port
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegData), 0xA5);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegControl), 0x0C);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), 0x58);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt3, RegData), 0xFF);
  EXPECT_EQ(device.writes, 2);
  EXPECT_EQ(device.last_data, 0xA5);
  // Both outputs are passed on every write, so after the control write the device still holds 0xA5
  // as data.
  EXPECT_EQ(device.last_control, 0x0C);
  port.AttachDevice(nullptr);
  // With no device attached, the status set here is what a read returns.
  port.SetStatus(0x12);
  EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegStatus), 0x12);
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
    // The code is still the one from the failed opening, which happened in the constructor.
    EXPECT_EQ(connection.LastErrorCode(), test.error);
    EXPECT_NE(connection.ErrorText().find(test.path), std::string::npos);
    EXPECT_EQ(connection.ReadRegister(PortCodeLpt2, RegData), 0);
    EXPECT_FALSE(connection.WriteRegister(PortCodeLpt2, RegData, 1));
    EXPECT_FALSE(connection.PortPresent(PortCodeLpt2));
  }
}

TEST(PortBackendFactoryTest, ChoosesTheBackEndByItsName) {
  EXPECT_EQ(MakePortBackend("sim")->Description(), "simulated machine");
  EXPECT_EQ(MakePortBackend("")->Description(), "simulated machine");
  EXPECT_EQ(MakePortBackend(kDefaultPortSpec)->Description(), "simulated machine");
  // A path selects the ppdev back-end without a check that it exists: the factory does not throw,
  // and the failure shows in IsOpen.
  const auto ppdev = MakePortBackend("/nonexistent/parport0");
  EXPECT_EQ(ppdev->Description(), "/nonexistent/parport0");
  EXPECT_FALSE(ppdev->IsOpen());
  // Names must match exactly: "Sim" fails on its capital, "directly" is not taken for "direct",
  // and "parport0" without its folder is not a path.
  for (const char* bad : {"lpt1", "Sim", "parport0", "directly", "driver"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(MakePortBackend(bad), Error);
  }
  // The refusal is expected only where direct access is not supported; elsewhere "direct" goes
  // untested here.
  if (!DirectPortBackend::Supported()) {
    EXPECT_THROW(MakePortBackend("direct"), Error);
  }
}

}  // namespace
}  // namespace rzk
