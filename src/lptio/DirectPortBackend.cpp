#include "lptio/DirectPortBackend.h"

#include <cerrno>
#include <cstdio>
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

namespace {
constexpr auto& kPortBases = DirectPortBackend::kPortBases;
constexpr unsigned long kPortSpan = DirectPortBackend::kPortSpan;

// Granted before the process dropped root: kept for its life, since it could not be asked for again.
bool GrantedEarly() {
  for (const unsigned base : kPortBases)
    if (!PortIoGranted(base, kPortSpan)) return false;
  return true;
}

// Only the three registers are granted: base + 3 and up belong to other hardware (base $3BC + 4 is
// already the VGA's range), and an access outside the grant would kill the process.
[[maybe_unused]] bool WithinGrantedRange(std::uint8_t address_code) { return (address_code & 7) <= RegControl; }
}  // namespace

bool DirectPortBackend::Supported() { return RZK_HAVE_PORT_IO != 0; }

DirectPortBackend::DirectPortBackend() {
#if RZK_HAVE_PORT_IO
  if (GrantedEarly()) {
    open_ = true;
    granted_early_ = true;
    return;
  }
  for (const unsigned base : kPortBases) {
    if (::ioperm(base, kPortSpan, 1) != 0) {
      error_ = errno;
      char where[48];
      std::snprintf(where, sizeof where, "direct port I/O at $%X: ", base);
      error_text_ = where + SystemErrorText(error_) + " (run as root)";
      for (const unsigned granted : kPortBases) {
        if (granted == base) break;
        ::ioperm(granted, kPortSpan, 0);
      }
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
    for (const unsigned base : kPortBases) ::ioperm(base, kPortSpan, 0);
#endif
}

bool DirectPortBackend::ReadRegisters(RegisterEntry* entries, std::size_t count) {
  if (!open_) return false;
#if RZK_HAVE_PORT_IO
  for (std::size_t i = 0; i < count; ++i) {
    if (!WithinGrantedRange(entries[i].address_code)) return false;
    entries[i].value = ::inb(PortIoAddress(entries[i].address_code));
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
    if (!WithinGrantedRange(entries[i].address_code)) return false;
    ::outb(entries[i].value, PortIoAddress(entries[i].address_code));
  }
  return true;
#else
  (void)entries;
  (void)count;
  return false;
#endif
}

}  // namespace rzk
