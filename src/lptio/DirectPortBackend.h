#pragma once
// x86 port I/O on Linux (ioperm, inb, outb) at $3BC, $378 and $278: a real port without ppdev. Needs root
// (CAP_SYS_RAWIO); without it the back-end is not open and says so.
//
// Thread-compatible: TLptPortConnection serialises the calls.
#include <string>

#include "lptio/PortBackend.h"

namespace rzk {

class DirectPortBackend : public PortBackend {
 public:
  // True when this build can do port I/O at all (x86 Linux).
  static bool Supported();
  // The ports it reaches and the registers of each (data, status, control).
  static constexpr unsigned kPortBases[] = {0x3BC, 0x378, 0x278};
  static constexpr unsigned long kPortSpan = 3;

  // Asks for access to the three port ranges, unless GrantPortIo granted them already (PortIoGrant.h):
  // a process that has dropped root could not ask again. Never throws.
  DirectPortBackend();
  ~DirectPortBackend() override;

  bool IsOpen() const override { return open_; }
  bool ReadRegisters(RegisterEntry* entries, std::size_t count) override;
  bool WriteRegisters(RegisterEntry* entries, std::size_t count) override;
  int LastErrorCode() const override { return error_; }
  std::string ErrorText() const override { return error_text_; }
  std::string Description() const override { return "direct port I/O"; }

 private:
  bool open_ = false;
  bool granted_early_ = false;
  int error_ = 0;
  std::string error_text_;
};

}  // namespace rzk
