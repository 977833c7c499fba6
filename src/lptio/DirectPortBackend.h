#pragma once
// x86 port I/O on Linux (ioperm, inb, outb): a real port without ppdev. Either the three standard ports at
// $3BC, $378 and $278, or one card at any base address of the I/O space (a PCI or PCIe card sits at $D010,
// say). Needs root (CAP_SYS_RAWIO); without it the back-end is not open and says so.
//
// Thread-compatible: TLptPortConnection serialises the calls.
#include <cstdint>
#include <string>

#include "lptio/PortBackend.h"

namespace rzk {

class DirectPortBackend : public PortBackend {
 public:
  // The highest base whose three registers (data, status, control) still lie in the I/O space.
  static constexpr unsigned kLastBase = 0xFFFF - 2;

  // True when this build can do port I/O at all (x86 Linux).
  static bool Supported();
  // The ports it reaches and the registers of each (data, status, control).
  static constexpr unsigned kPortBases[] = {0x3BC, 0x378, 0x278};
  // Only the three registers are granted: base + 3 and up belong to other hardware (base $3BC + 4 is
  // already the VGA's range), and an access outside the grant would kill the process.
  static constexpr unsigned long kPortSpan = 3;

  // The three standard ports; every port code addresses one of them as PortIoAddress says. Asks for access
  // to their ranges, unless GrantPortIo granted them already (PortIoGrant.h): a process that has dropped root
  // could not ask again. Never throws.
  DirectPortBackend();
  // The one port at `base`. It answers to the port code of that base when the base is $3BC, $378 or $278,
  // else to the code of the port at $378 (as a ppdev device does); the other codes read as absent.
  // REQUIRES: base <= kLastBase. Never throws.
  explicit DirectPortBackend(unsigned base);
  ~DirectPortBackend() override;

  bool IsOpen() const override { return open_; }
  bool ReadRegisters(RegisterEntry* entries, std::size_t count) override;
  bool WriteRegisters(RegisterEntry* entries, std::size_t count) override;
  int LastErrorCode() const override { return error_; }
  std::string ErrorText() const override { return error_text_; }
  // "direct port I/O", or "direct port I/O at $D010" for one port.
  std::string Description() const override;

 private:
  void Open();
  // The I/O address of the entry's register, or -1 when the entry addresses no register of this back-end.
  long IoAddress(std::uint8_t address_code) const;

  unsigned bases_[3] = {kPortBases[0], kPortBases[1], kPortBases[2]};
  std::size_t base_count_ = 3;
  std::uint8_t port_code_ = 0;  // the only code answered when one port was named, else 0
  bool open_ = false;
  bool granted_early_ = false;
  int error_ = 0;
  std::string error_text_;
};

}  // namespace rzk
