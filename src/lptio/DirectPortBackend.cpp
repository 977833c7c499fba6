/*
 * Reads and writes parallel port registers with the x86 port instructions, one byte per entry.
 * Construction settles the bases and asks the kernel for access to them; afterwards each batch
 * checks that the back-end is open, turns every address code into an I/O address and transfers the
 * entries in array order. In a build without port I/O the class still exists, but it does not open
 * and both transfers return false.
 */
#include "lptio/DirectPortBackend.h"

#include <cerrno>
#include <cstring>

#include "base/SystemError.h"
#include "lptio/PortCodes.h"
#include "lptio/PortIoGrant.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#define RZK_HAVE_PORT_IO 1
#include <sys/io.h>
#else
#define RZK_HAVE_PORT_IO 0
#endif

namespace rzk {

bool DirectPortBackend::Supported() { return RZK_HAVE_PORT_IO != 0; }

DirectPortBackend::DirectPortBackend() { Open(); }

DirectPortBackend::DirectPortBackend(unsigned base) : bases_{base}, base_count_(1) {
  port_code_ = PortCodeForBase(base);
  // Code 0 marks the three-port mode, so a base such as $D010, which has no code of its own, must
  // not keep it: IoAddress would then compute standard addresses instead of using bases_[0].
  if (port_code_ == 0) port_code_ = PortCodeLpt2;
  Open();
}

void DirectPortBackend::Open() {
#if RZK_HAVE_PORT_IO
  // Granted before the process dropped root: kept for its life, since it could not be asked for again.
  granted_early_ = true;
  // One range without an early grant makes the whole flag false, and the loop below then requests
  // every range.
  for (std::size_t i = 0; i < base_count_; ++i) granted_early_ = granted_early_ && PortIoGranted(bases_[i], kPortSpan);
  if (granted_early_) {
    open_ = true;
    return;
  }
  for (std::size_t i = 0; i < base_count_; ++i) {
    if (::ioperm(bases_[i], kPortSpan, 1) != 0) {
      // Saved first, because building the message may change errno.
      error_ = errno;
      error_text_ = "direct port I/O at $" + HexText(bases_[i]) + ": " + SystemErrorText(error_) + " (run as root)";
      // A failure at index i takes back ranges 0 to i - 1 here, since the destructor releases
      // nothing while open_ is false.
      for (std::size_t granted = 0; granted < i; ++granted) ::ioperm(bases_[granted], kPortSpan, 0);
      return;
    }
  }
  open_ = true;
#else
  error_ = ENOSYS;
  error_text_ = "direct port I/O needs an x86 processor and Linux";
#endif
}

DirectPortBackend::~DirectPortBackend() {
#if RZK_HAVE_PORT_IO
  if (open_ && !granted_early_)
    for (std::size_t i = 0; i < base_count_; ++i) ::ioperm(bases_[i], kPortSpan, 0);
#endif
}

std::string DirectPortBackend::Description() const {
  if (port_code_ == 0) return "direct port I/O";
  return "direct port I/O at $" + HexText(bases_[0]);
}

long DirectPortBackend::IoAddress(std::uint8_t address_code) const {
  const unsigned reg = address_code & 7;
  // The low three bits can name registers 0 to 7, but only offsets 0 to 2 are granted.
  if (reg > RegControl) return -1;
  if (port_code_ == 0) return PortIoAddress(address_code);
  if ((address_code & 0xF0) != port_code_) return -1;
  return static_cast<long>(bases_[0] + reg);
}

bool DirectPortBackend::ReadRegisters(RegisterEntry* entries, std::size_t count) {
  if (!open_) return false;
#if RZK_HAVE_PORT_IO
  for (std::size_t i = 0; i < count; ++i) {
    const long address = IoAddress(entries[i].address_code);
    if (address < 0) return false;
    entries[i].value = ::inb(static_cast<unsigned short>(address));
  }
  return true;
#else
  (void)entries;
  (void)count;
  return false;
#endif
}

bool DirectPortBackend::WriteRegisters(RegisterEntry* entries, std::size_t count) {
  if (!open_) return false;
#if RZK_HAVE_PORT_IO
  for (std::size_t i = 0; i < count; ++i) {
    const long address = IoAddress(entries[i].address_code);
    // Entries before the bad one have already been output and stay in effect.
    if (address < 0) return false;
    ::outb(entries[i].value, static_cast<unsigned short>(address));
  }
  return true;
#else
  (void)entries;
  (void)count;
  return false;
#endif
}

}  // namespace rzk
