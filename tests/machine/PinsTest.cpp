/*
 * Checks how a connector pin number turns into register reads and writes. The table tests pin down
 * register, bit mask, inversion and direction, and the port code chosen by a text. The operation
 * tests run PinOperations through a real connection onto an in-memory backend: registers are
 * seeded, an operation is called, then the logged writes or the reported level are compared. An
 * empty chooser text selects the $278 port, so most address codes here are 0x30 (data), 0x31
 * (status) and 0x32 (control).
 */
#include <gtest/gtest.h>

#include <memory>

#include "../lptio/RecordingPortBackend.h"
#include "base/ItemList.h"
#include "machine/Pins.h"

namespace rzk {
namespace {

using testing::RecordingPortBackend;
using Write = RecordingPortBackend::Write;

TEST(PinTableTest, RegisterBitAndInversionOfEveryPin) {
  struct Case {
    int pin;
    std::uint8_t reg;
    std::uint8_t mask;
    bool inverted;
    bool output;
  };
  // Data pins 2 to 9 take bits 0 to 7 in order, so pin 5 has mask 1 << 3 = 0x08. Status pins are
  // the inputs; data and control pins are outputs. Only 1, 11, 14 and 17 are inverted.
  const Case cases[] = {
      {1, RegControl, 0x01, true, true},   {2, RegData, 0x01, false, true},    {3, RegData, 0x02, false, true},
      {4, RegData, 0x04, false, true},     {5, RegData, 0x08, false, true},    {6, RegData, 0x10, false, true},
      {7, RegData, 0x20, false, true},     {8, RegData, 0x40, false, true},    {9, RegData, 0x80, false, true},
      {10, RegStatus, 0x40, false, false}, {11, RegStatus, 0x80, true, false}, {12, RegStatus, 0x20, false, false},
      {13, RegStatus, 0x10, false, false}, {14, RegControl, 0x02, true, true}, {15, RegStatus, 0x08, false, false},
      {16, RegControl, 0x04, false, true}, {17, RegControl, 0x08, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.pin);
    const PinInfo* info = FindPin(test.pin);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->reg, test.reg);
    EXPECT_EQ(info->mask, test.mask);
    EXPECT_EQ(info->inverted, test.inverted);
    EXPECT_EQ(IsOutputPin(test.pin), test.output);
    EXPECT_TRUE(IsPortPin(test.pin));
  }
  // 0 and 18 are the direct neighbours of the valid range 1 to 17; a lookup outside it gives null,
  // not a default entry.
  for (const int pin : {-1, 0, 18, 25}) {
    EXPECT_EQ(FindPin(pin), nullptr) << pin;
    EXPECT_FALSE(IsOutputPin(pin)) << pin;
  }
}

TEST(PinTableTest, PortCodeOfTheChooserText) {
  // The match is exact. Lower case, a leading space or a missing $ all fall through to the same
  // code as the empty text.
  const std::pair<const char*, std::uint8_t> cases[] = {
      {"$3BC", PortCodeLpt1}, {"$378", PortCodeLpt2},  {"$278", PortCodeLpt3}, {"", PortCodeLpt3},
      {"$3bc", PortCodeLpt3}, {" $378", PortCodeLpt3}, {"378", PortCodeLpt3},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(PortCodeForText(text), code) << '"' << text << '"';
}

// A pin model over a recording port; PortAddress starts empty (no port found).
struct PinRig {
  ItemList PortAddress;
  RecordingPortBackend* port;
  TLptPortConnection connection;
  // Built from the two members above, so it must stay declared after them.
  PinOperations pins{connection, PortAddress};

  PinRig() : PinRig(std::make_unique<RecordingPortBackend>()) {}

 private:
  // Members are initialised in declaration order, so port takes the raw pointer before the
  // connection takes ownership. With connection declared first, port would be read from an emptied
  // unique_ptr.
  explicit PinRig(std::unique_ptr<RecordingPortBackend> backend)
      : port(backend.get()), connection(std::move(backend)) {}
};

TEST(PinOperationsTest, ChangesWriteTheWholeRegisterBack) {
  struct Case {
    const char* name;
    std::uint8_t address_code;
    std::uint8_t before;
    // A member pointer lets one table drive toggle, high and low alike.
    void (PinOperations::*change)(int);
    int pin;
    std::vector<Write> writes;
  };
  // The other bits must survive: toggling pin 5 (mask 0x08) turns A5 into AD. Inverted pins go
  // high by clearing their bit, so pin 17 turns 0F into 07 and pin 1 turns C5 into C4. A pin
  // already at the wanted level, an input pin or an unknown pin causes no write.
  const Case cases[] = {
      {"toggle 5 on A5", 0x30, 0xA5, &PinOperations::TogglePin, 5, {{0x30, 0xAD}}},
      {"toggle 1 on 0C", 0x32, 0x0C, &PinOperations::TogglePin, 1, {{0x32, 0x0D}}},
      {"toggle 14 on 0F", 0x32, 0x0F, &PinOperations::TogglePin, 14, {{0x32, 0x0D}}},
      {"high 17 when low", 0x32, 0x0F, &PinOperations::SetPinHigh, 17, {{0x32, 0x07}}},
      {"high 17 when high", 0x32, 0x07, &PinOperations::SetPinHigh, 17, {}},
      {"high 1 clears bit 0", 0x32, 0xC5, &PinOperations::SetPinHigh, 1, {{0x32, 0xC4}}},
      {"high 16 sets bit 2", 0x32, 0xC0, &PinOperations::SetPinHigh, 16, {{0x32, 0xC4}}},
      {"low 9 when high", 0x30, 0xFF, &PinOperations::SetPinLow, 9, {{0x30, 0x7F}}},
      {"low 9 when low", 0x30, 0x7F, &PinOperations::SetPinLow, 9, {}},
      {"low 1 sets bit 0", 0x32, 0x00, &PinOperations::SetPinLow, 1, {{0x32, 0x01}}},
      {"toggle of input pin 10", 0x31, 0x00, &PinOperations::TogglePin, 10, {}},
      {"toggle of pin 18", 0x30, 0x00, &PinOperations::TogglePin, 18, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PinRig rig;
    // Seeding the map directly leaves the log empty, so it holds only the writes of the call under
    // test.
    rig.port->registers[test.address_code] = test.before;
    (rig.pins.*test.change)(test.pin);
    EXPECT_EQ(rig.port->writes, test.writes);
  }
}

TEST(PinOperationsTest, LevelsUndoTheHardwareInversion) {
  struct Case {
    int pin;
    std::uint8_t address_code;
    std::uint8_t value;
    bool high;
  };
  // Pin 11 is inverted, so a set bit 0x80 reads as low. The values BF and 7F set every bit except
  // the one asked for, which would expose a wrong mask.
  const Case cases[] = {
      {11, 0x31, 0x00, true},  {11, 0x31, 0x80, false}, {10, 0x31, 0x40, true}, {10, 0x31, 0xBF, false},
      {15, 0x31, 0x08, true},  {1, 0x32, 0x00, true},   {1, 0x32, 0x01, false}, {16, 0x32, 0x04, true},
      {17, 0x32, 0x08, false}, {2, 0x30, 0x01, true},   {9, 0x30, 0x7F, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.pin);
    PinRig rig;
    rig.port->registers[test.address_code] = test.value;
    EXPECT_EQ(rig.pins.PinIsHigh(test.pin), test.high);
    EXPECT_EQ(rig.pins.PinIsLow(test.pin), !test.high);
  }
}

TEST(PinOperationsTest, PortFollowsTheChooserTextAtEachAccess) {
  PinRig rig;
  // Filling the list selects nothing: the text stays empty and the first toggle still goes to
  // 0x30.
  rig.PortAddress.SetItems({"$3BC", "$378"});
  rig.pins.TogglePin(2);
  rig.PortAddress.SetItemIndex(0);
  rig.pins.TogglePin(2);
  rig.PortAddress.SetText("$378");
  rig.pins.TogglePin(2);
  rig.PortAddress.Clear();
  rig.pins.TogglePin(2);
  // The last write is 0x00 because register 0x30 still holds the 0x01 of the first toggle. The new
  // value is computed from what the selected port returns, not from the last value written to
  // another port.
  EXPECT_EQ(rig.port->writes, (std::vector<Write>{{0x30, 0x01}, {0x10, 0x01}, {0x20, 0x01}, {0x30, 0x00}}));
}

// A closed connection reads 0, which means low for a plain pin and high for an inverted one.
TEST(PinOperationsTest, ClosedConnectionReadsInvertedPinsHighAndChangesNothing) {
  PinRig rig;
  rig.port->open = false;
  for (int pin = kFirstPin; pin <= kLastPin; ++pin) {
    const bool inverted = pin == 1 || pin == 11 || pin == 14 || pin == 17;
    EXPECT_EQ(rig.pins.PinIsHigh(pin), inverted) << pin;
  }
  // Against a register read as 0 each of these calls would need a write. The recorder logs writes
  // even while closed, so an empty log shows that they were stopped before reaching it.
  rig.pins.TogglePin(2);
  rig.pins.SetPinLow(1);
  rig.pins.SetPinHigh(3);
  EXPECT_TRUE(rig.port->writes.empty());
}

}  // namespace
}  // namespace rzk
