#pragma once
// TLptPortConnection: the program's only way to the parallel-port hardware. It reads and writes single
// registers of the three standard ports and tests whether a port is there, through one PortBackend.
//
// Thread-safe: every method may be called from any thread. Each call holds the connection's lock for its
// whole length, so a presence test or a read-modify-write (ModifyRegister) is never interleaved with another
// thread's access to the port.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Mutex.h"
#include "lptio/PortBackend.h"
#include "lptio/PortCodes.h"

namespace rzk {

class TLptPortConnection {
 public:
  // REQUIRES: backend != nullptr. Never throws for a port that cannot be reached: ask IsOpen().
  explicit TLptPortConnection(std::unique_ptr<PortBackend> backend);
  ~TLptPortConnection();
  TLptPortConnection(const TLptPortConnection&) = delete;
  TLptPortConnection& operator=(const TLptPortConnection&) = delete;

  // False when the port could not be reached at construction; the start-up shows LastErrorCode() then.
  bool IsOpen() const;
  // The system's error code of the failed open, 0 when open.
  int LastErrorCode() const;
  // The operator's text for a failed open, "" when open.
  std::string ErrorText() const;
  // Which back-end is driven ("simulated machine", "/dev/parport0", ...).
  std::string Description() const;

  // The register's content; 0 when the read fails (also when not open).
  std::uint8_t ReadRegister(std::uint8_t port_code, std::uint8_t reg);
  // False when the write fails (also when not open).
  bool WriteRegister(std::uint8_t port_code, std::uint8_t reg, std::uint8_t value);

  // Read-modify-write of one register under the lock: reads it (0 when the read fails), calls
  // change(value) -> std::optional<uint8_t>, and writes the result unless it is nullopt. Returns whether a
  // write was made and succeeded. `change` must not call back into this connection.
  template <class Change>
  bool ModifyRegister(std::uint8_t port_code, std::uint8_t reg, Change&& change) {
    MutexLock lock(mutex_);
    const std::optional<std::uint8_t> next = std::forward<Change>(change)(ReadLocked(port_code, reg));
    return next && WriteLocked(port_code, reg, *next);
  }

  // Presence test of the port: the data register must read back 0, $55 and $AA (all three are written even
  // when an earlier read failed) and is then restored; failing that, a control or else a status register
  // that reads neither 0 nor $FF counts as a port.
  bool PortPresent(std::uint8_t port_code);

  // For tests and the simulator wiring; not for pin code.
  PortBackend& Backend() { return *backend_; }

 private:
  std::uint8_t ReadLocked(std::uint8_t port_code, std::uint8_t reg) REQUIRES(mutex_);
  bool WriteLocked(std::uint8_t port_code, std::uint8_t reg, std::uint8_t value) REQUIRES(mutex_);

  Mutex mutex_;
  std::unique_ptr<PortBackend> backend_;
};

}  // namespace rzk
