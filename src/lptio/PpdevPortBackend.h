#pragma once
// A real port on Linux through the ppdev character device (/dev/parportN). The device is claimed
// exclusively for the life of the back-end and released at its end. ppdev hands over raw register values:
// its control read is the kernel's copy of the low four bits and its control write takes only those, so
// the pin model's undoing of the hardware inversions holds unchanged.
//
// The device answers as the standard port whose base address the kernel reports for it
// (/proc/sys/dev/parport/parportN/base-addr) when that is $3BC, $378 or $278, else as the port at $378; the
// other two port codes read as absent (reads fail and give 0).
//
// Thread-compatible: TLptPortConnection serialises the calls.
#include <cstdint>
#include <string>

#include "lptio/PortBackend.h"

namespace rzk {

class PpdevPortBackend : public PortBackend {
 public:
  // Opens and claims `path`. Never throws: a failure leaves IsOpen() false with the errno kept.
  explicit PpdevPortBackend(std::string path);
  ~PpdevPortBackend() override;

  bool IsOpen() const override { return fd_ >= 0; }
  bool ReadRegisters(RegisterEntry* entries, std::size_t count) override;
  bool WriteRegisters(RegisterEntry* entries, std::size_t count) override;
  int LastErrorCode() const override { return error_; }
  std::string ErrorText() const override { return error_text_; }
  std::string Description() const override;

 private:
  std::string path_;
  int fd_ = -1;
  bool claimed_ = false;
  int error_ = 0;
  std::string error_text_;
  std::uint8_t port_code_ = 0;  // the port code the device answers to
};

}  // namespace rzk
