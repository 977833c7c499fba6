/*
 * Turns pin numbers into register bits of the parallel port and reads or changes one pin at a
 * time. Each operation looks its pin up in the table, takes the port code last stored from the
 * chooser, and goes through the connection. The chooser's subscription keeps that code current, so
 * a pin operation does not compare texts.
 */
#include "machine/Pins.h"

#include <array>

namespace rzk {

namespace {

// Index: pin number. Pins 1, 11, 14 and 17 are inverted by the port hardware.
constexpr std::array<PinInfo, kLastPin + 1> kPins = {{
    {0, 0, false, false},             // no pin 0
    {RegControl, 0x01, true, true},   // 1  strobe
    {RegData, 0x01, false, true},     // 2  D0
    {RegData, 0x02, false, true},     // 3
    {RegData, 0x04, false, true},     // 4
    {RegData, 0x08, false, true},     // 5
    {RegData, 0x10, false, true},     // 6
    {RegData, 0x20, false, true},     // 7
    {RegData, 0x40, false, true},     // 8
    {RegData, 0x80, false, true},     // 9  D7
    {RegStatus, 0x40, false, false},  // 10 ack
    {RegStatus, 0x80, true, false},   // 11 busy
    {RegStatus, 0x20, false, false},  // 12 paper out
    {RegStatus, 0x10, false, false},  // 13 select
    {RegControl, 0x02, true, true},   // 14 auto feed
    {RegStatus, 0x08, false, false},  // 15 error
    {RegControl, 0x04, false, true},  // 16 init
    {RegControl, 0x08, true, true},   // 17 select in
}};

}  // namespace

// The range check comes before the indexing; a null result makes the pin operations do nothing and
// PinIsHigh return false.
const PinInfo* FindPin(int pin) {
  if (pin < kFirstPin || pin > kLastPin) return nullptr;
  return &kPins[static_cast<std::size_t>(pin)];
}

bool IsOutputPin(int pin) {
  const PinInfo* info = FindPin(pin);
  return info && info->output;
}

bool IsPortPin(int pin) { return FindPin(pin) != nullptr; }

// A set bit means high, except on an inverted pin. With bit 0x01 set, pin 2 is high but pin 1 is
// low.
bool PinLevelIn(const PinInfo& info, std::uint8_t value) { return ((value & info.mask) == info.mask) != info.inverted; }

std::uint8_t PortCodeForText(std::string_view text) {
  if (text == "$3BC") return PortCodeLpt1;
  if (text == "$378") return PortCodeLpt2;
  // Any other text, an empty one included, selects this port.
  return PortCodeLpt3;
}

PinOperations::PinOperations(TLptPortConnection& connection, const ItemList& port_chooser)
    : connection_(connection), port_chooser_(port_chooser), selected_port_(PortCodeForText(port_chooser.Text())) {
  subscription_ = port_chooser_.Subscribe(
      [this] { selected_port_.store(PortCodeForText(port_chooser_.Text()), std::memory_order_relaxed); });
  // A change between the first read and the subscription would otherwise be missed.
  selected_port_.store(PortCodeForText(port_chooser_.Text()), std::memory_order_relaxed);
}

// The callback captures this object, so it has to be gone before the members are.
PinOperations::~PinOperations() { port_chooser_.Unsubscribe(subscription_); }

bool PinOperations::PinIsHigh(int pin) {
  const PinInfo* info = FindPin(pin);
  if (!info) return false;
  return PinLevelIn(*info, connection_.ReadRegister(SelectedPortCode(), info->reg));
}

void PinOperations::TogglePin(int pin) {
  const PinInfo* info = FindPin(pin);
  if (!info || !info->output) return;
  const std::uint8_t mask = info->mask;
  // Flipping the bit flips the pin whether or not it is inverted, so the inversion flag is not
  // needed here.
  connection_.ModifyRegister(SelectedPortCode(), info->reg,
                             [mask](std::uint8_t value) -> std::optional<std::uint8_t> { return value ^ mask; });
}

void PinOperations::SetPinLevel(int pin, bool high) {
  const PinInfo* info = FindPin(pin);
  if (!info || !info->output) return;
  const PinInfo pin_info = *info;
  connection_.ModifyRegister(SelectedPortCode(), pin_info.reg,
                             [pin_info, high](std::uint8_t value) -> std::optional<std::uint8_t> {
                               // An empty result asks for no write, so a repeated direction or
                               // level leaves the pin alone.
                               if (PinLevelIn(pin_info, value) == high) return std::nullopt;
                               // The level is known to be wrong here, so one flip corrects it. Pin
                               // 14 is inverted with mask 0x02: from 0x00 it reads high, and
                               // setting it low gives 0x02.
                               return value ^ pin_info.mask;
                             });
}

void PinOperations::SetPinHigh(int pin) { SetPinLevel(pin, true); }

void PinOperations::SetPinLow(int pin) { SetPinLevel(pin, false); }

}  // namespace rzk
