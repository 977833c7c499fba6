#pragma once
// What is plugged into the connector of a simulated port: it sees the output registers the program writes
// and drives the input pins of the status register.
#include <cstdint>

namespace rzk {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // Called after each write to the data or control register, with the register written (RegData or
  // RegControl) and both registers as they are now. Calls come one at a time, in the order of the writes
  // (the simulated port calls it under the connection lock). Must not call back into the port.
  virtual void OnOutputsWritten(std::uint8_t written, std::uint8_t data, std::uint8_t control) = 0;
  // The status register as the device's inputs drive it. Thread-safe; must not call back into the port.
  virtual std::uint8_t StatusRegister() const = 0;
};

}  // namespace rzk
