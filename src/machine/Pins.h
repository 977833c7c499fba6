#pragma once
// The pin model: pins 1 to 17 of the 25-pin connector as register bits of the chosen port, and the five pin
// operations every machine signal is built from. Levels are electrical levels at the connector; the
// inversion the port hardware applies to pins 1, 11, 14 and 17 is undone here.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "base/ItemList.h"
#include "lptio/LptPortConnection.h"

namespace rzk {

struct PinInfo {
  std::uint8_t reg;   // RegData, RegStatus or RegControl
  std::uint8_t mask;  // the pin's bit
  bool inverted;      // high at the connector when the bit is 0
  bool output;        // driven by the program (1-9, 14, 16, 17); the others are inputs
};

inline constexpr int kFirstPin = 1;
inline constexpr int kLastPin = 17;

// The pin's register and bit; nullptr outside 1..17.
const PinInfo* FindPin(int pin);
bool IsOutputPin(int pin);  // 1-9, 14, 16, 17
bool IsPortPin(int pin);    // 1-17
// The pin's level at the connector when its register holds `value`.
bool PinLevelIn(const PinInfo& info, std::uint8_t value);

// The port code for a text of PortAddress: "$3BC" -> PortCodeLpt1, "$378" -> PortCodeLpt2, anything else
// (also "" and "$3bc") -> PortCodeLpt3. Exact, case-sensitive.
std::uint8_t PortCodeForText(std::string_view text);

// The five operations over the port that PortAddress names at each access.
//
// Thread-safe: any thread may call any operation. A pin change is one read-modify-write of its register
// under the connection's lock, taking the port once for the read and the write, so two threads changing
// pins of one register never undo each other. When the connection is not open every register reads as 0
// and writes change nothing.
class PinOperations {
 public:
  // Follows the text of `port_chooser` (PortAddress). Both must outlive this object.
  PinOperations(TLptPortConnection& connection, const ItemList& port_chooser);
  ~PinOperations();
  PinOperations(const PinOperations&) = delete;
  PinOperations& operator=(const PinOperations&) = delete;

  // The port code of the current text of PortAddress.
  std::uint8_t SelectedPortCode() const { return selected_port_.load(std::memory_order_relaxed); }

  // REQUIRES for the queries: pin in 1..17; for the changes: an output pin. Other pins read as low and
  // change nothing.
  bool PinIsHigh(int pin);
  bool PinIsLow(int pin) { return !PinIsHigh(pin); }
  // Inverts the pin's bit and writes the whole register back.
  void TogglePin(int pin);
  // Writes only when the pin is not already at the level (one read otherwise).
  void SetPinHigh(int pin);
  void SetPinLow(int pin);

  TLptPortConnection& Connection() { return connection_; }

 private:
  void SetPinLevel(int pin, bool high);

  TLptPortConnection& connection_;
  const ItemList& port_chooser_;
  int subscription_;
  // Kept equal to PortCodeForText(PortAddress text) by a subscription: the list notifies on every change
  // before the change's setter returns, so each access sees the text of that moment without a lock.
  std::atomic<std::uint8_t> selected_port_;
};

}  // namespace rzk
