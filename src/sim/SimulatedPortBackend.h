#pragma once
// The "sim" back-end: in-memory registers of the three standard ports. The port at $378 is there (its data
// and control registers keep what was written, its status register is driven by the attached device);
// the ports at $3BC and $278 are absent (every register reads $FF, writes are lost), as on a PC with one
// parallel port.
//
// Thread-compatible: TLptPortConnection serialises all register calls. AttachDevice, Register and
// SetStatus are for set-up and tests and are also serialised by a lock of their own.
#include <array>
#include <cstdint>

#include "base/Mutex.h"
#include "lptio/PortBackend.h"
#include "sim/PortDevice.h"

namespace rzk {

class SimulatedPortBackend : public PortBackend {
 public:
  // The status register of the port when no device drives it: all input pins at high level (pull-ups),
  // so pin 11, inverted by the port hardware, reads as bit 7 clear.
  static constexpr std::uint8_t kIdleStatus = 0x7F;

  SimulatedPortBackend() = default;

  // Plugs `device` into the port at $378 (nullptr unplugs). The device must outlive its attachment.
  void AttachDevice(PortDevice* device);

  // The stored content of a register of the port at $378 (status as the device drives it).
  std::uint8_t Register(std::uint8_t reg) const;
  // Status register used when no device is attached.
  void SetStatus(std::uint8_t value);

  bool IsOpen() const override { return true; }
  bool ReadRegisters(RegisterEntry* entries, std::size_t count) override;
  bool WriteRegisters(RegisterEntry* entries, std::size_t count) override;
  int LastErrorCode() const override { return 0; }
  std::string ErrorText() const override { return ""; }
  std::string Description() const override { return "simulated machine"; }

 private:
  std::uint8_t ReadOne(std::uint8_t address_code) const REQUIRES(mutex_);
  void WriteOne(std::uint8_t address_code, std::uint8_t value) REQUIRES(mutex_);

  mutable Mutex mutex_;
  PortDevice* device_ GUARDED_BY(mutex_) = nullptr;
  std::uint8_t data_ GUARDED_BY(mutex_) = 0;
  std::uint8_t control_ GUARDED_BY(mutex_) = 0;
  std::uint8_t status_ GUARDED_BY(mutex_) = kIdleStatus;
};

}  // namespace rzk
