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

TEST(PortBackendFactoryTest, DirectAtABaseAddress) {
  const std::pair<const char*, unsigned> taken[] = {
      {"direct:0xD010", 0xD010}, {"direct:0xd010", 0xD010}, {"direct:$D010", 0xD010},    {"direct:0X378", 0x378},
      {"direct:0x0", 0},         {"direct:0xFFFD", 0xFFFD}, {"direct:0x0000278", 0x278},
  };
  for (const auto& [spec, base] : taken) EXPECT_EQ(DirectPortBase(spec), base) << spec;
  // Decimal is refused rather than guessed at; the registers of a base above $FFFD would leave the I/O space.
  const std::pair<const char*, const char*> refused[] = {
      {"direct:", "in hex"},
      {"direct:378", "in hex"},
      {"direct:0x", "in hex"},
      {"direct:0xD01G", "in hex"},
      {"direct:0x-1", "in hex"},
      {"direct: 0x378", "in hex"},
      {"direct:0xFFFE", "at most 0xFFFD"},
      {"direct:0x10000", "at most 0xFFFD"},
      {"direct:0xFFFFFFFFFFFFFFFFFF", "at most 0xFFFD"},
  };
  for (const auto& [spec, says] : refused) {
    SCOPED_TRACE(spec);
    try {
      MakePortBackend(spec);
      ADD_FAILURE() << "taken";
    } catch (const PortSpecError& error) {
      EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(spec), std::string::npos) << error.what();
    }
  }
  // The value that ports prints for a base is one the factory takes back to the same base.
  for (const unsigned base : {0xD010u, 0x3BCu, 0x378u, 0x278u, 0x100u, 0xFFFDu}) {
    const std::string spec = DirectPortSpec(base);
    SCOPED_TRACE(spec);
    if (PortCodeForBase(base) != 0) {
      EXPECT_EQ(spec, "direct");
    } else {
      EXPECT_EQ(DirectPortBase(spec), base);
    }
  }
}

TEST(DirectPortBackendTest, AFailedOpenNamesTheBaseItWasRefused) {
  if (DirectPortBackend::Supported() && DirectPortBackend(0xD010).IsOpen()) GTEST_SKIP() << "port I/O is allowed here";
  const DirectPortBackend card(0xD010);
  EXPECT_FALSE(card.IsOpen());
  EXPECT_NE(card.LastErrorCode(), 0);
  EXPECT_NE(card.ErrorText().find("$D010"), std::string::npos) << card.ErrorText();
  EXPECT_EQ(card.Description(), "direct port I/O at $D010");
  EXPECT_EQ(DirectPortBackend().Description(), "direct port I/O");
}

}  // namespace
}  // namespace rzk
