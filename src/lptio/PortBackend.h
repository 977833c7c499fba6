#pragma once
// The narrow door behind TLptPortConnection: one way of reaching the port registers (simulator, Linux ppdev,
// direct x86 port I/O, the NT driver). Everything above lptio/ sees only TLptPortConnection.
#include <cstddef>
#include <string>

#include "lptio/PortCodes.h"

namespace rzk {

class PortBackend {
 public:
  virtual ~PortBackend() = default;

  // False when the back-end could not reach the port at construction; it is not tried again.
  virtual bool IsOpen() const = 0;

  // Fills the value of each of the `count` entries with the addressed register. Returns false when the
  // registers could not be read; the values are then unspecified (the caller reads them as 0).
  virtual bool ReadRegisters(RegisterEntry* entries, std::size_t count) = 0;
  // Writes the value of each entry to the addressed register. Returns false when that failed.
  virtual bool WriteRegisters(RegisterEntry* entries, std::size_t count) = 0;

  // The system's error code of the failed open (errno, or the last-error code on Windows); 0 when open.
  virtual int LastErrorCode() const = 0;
  // What went wrong at open, for the operator ("/dev/parport0: Permission denied"); "" when open.
  virtual std::string ErrorText() const = 0;
  // What this back-end drives, for the window's title and rzk-cli ("simulated machine", "/dev/parport0").
  virtual std::string Description() const = 0;
};

}  // namespace rzk
