/*
 * Opens and claims a ppdev device once, in the constructor, then turns each register entry into
 * one ioctl on it. The methods share fd_: after construction it is 0 or above only if every
 * opening step succeeded, and otherwise reads and writes fail at once. Outside Linux the same
 * class compiles to a back-end that is never open.
 */
#include "lptio/PpdevPortBackend.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/SystemError.h"
#include "lptio/KernelPorts.h"

namespace rzk {

namespace {

// The port code of the standard port whose base the kernel reports for the device, else the port at $378.
std::uint8_t PortCodeOfDevice(const std::string& path) {
  // "/dev/parport1" is looked up as "parport1"; a path without a slash is looked up whole.
  const std::size_t slash = path.find_last_of('/');
  if (const std::optional<unsigned> base = KernelPortBase(path.substr(slash == std::string::npos ? 0 : slash + 1)))
    if (const std::uint8_t code = PortCodeForBase(*base)) return code;
  return PortCodeLpt2;
}

}  // namespace

#ifdef __linux__

PpdevPortBackend::PpdevPortBackend(std::string path) : path_(std::move(path)) {
  const auto fail = [this](const char* step) {
    // errno is copied first, since building the text and closing the descriptor may change it.
    error_ = errno;
    error_text_ = path_ + ": " + step + ": " + SystemErrorText(error_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  };
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    fail("cannot open the parallel port device");
    return;
  }
  // Exclusive: no printer driver may take the port between two of our register accesses.
  if (::ioctl(fd_, PPEXCL) != 0) {
    fail("cannot get the port for exclusive use");
    return;
  }
  // Must follow PPEXCL, which ppdev refuses on a port that is already claimed; the register
  // requests in turn need the claim.
  if (::ioctl(fd_, PPCLAIM) != 0) {
    fail("cannot claim the port");
    return;
  }
  claimed_ = true;
  port_code_ = PortCodeOfDevice(path_);
}

PpdevPortBackend::~PpdevPortBackend() {
  if (fd_ < 0) return;
  if (claimed_) ::ioctl(fd_, PPRELEASE);
  ::close(fd_);
}

bool PpdevPortBackend::ReadRegisters(RegisterEntry* entries, std::size_t count) {
  if (fd_ < 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // Address code 0x21 gives 0x20, the port at $378. An entry for another port fails the whole
    // call, though the entries before it have been filled in.
    if ((entries[i].address_code & 0xF0) != port_code_) return false;
    unsigned char value = 0;
    int rc = -1;
    switch (entries[i].address_code & 7) {
      case RegData:
        rc = ::ioctl(fd_, PPRDATA, &value);
        break;
      case RegStatus:
        rc = ::ioctl(fd_, PPRSTATUS, &value);
        break;
      case RegControl:
        rc = ::ioctl(fd_, PPRCONTROL, &value);
        break;
      default:
        return false;
    }
    if (rc != 0) return false;
    entries[i].value = value;
  }
  return true;
}

bool PpdevPortBackend::WriteRegisters(RegisterEntry* entries, std::size_t count) {
  if (fd_ < 0) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // Entries go out one at a time, so when this or a later test fails, the earlier writes already
    // stand on the port.
    if ((entries[i].address_code & 0xF0) != port_code_) return false;
    unsigned char value = entries[i].value;
    int rc = -1;
    switch (entries[i].address_code & 7) {
      case RegData:
        rc = ::ioctl(fd_, PPWDATA, &value);
        break;
      case RegControl:
        rc = ::ioctl(fd_, PPWCONTROL, &value);
        break;
      default:  // the status register is input only
        return false;
    }
    if (rc != 0) return false;
  }
  return true;
}

#else  // no ppdev on this system

PpdevPortBackend::PpdevPortBackend(std::string path) : path_(std::move(path)) {
  error_ = ENOSYS;
  error_text_ = path_ + ": parallel port devices (ppdev) exist only on Linux";
}

PpdevPortBackend::~PpdevPortBackend() = default;

bool PpdevPortBackend::ReadRegisters(RegisterEntry*, std::size_t) { return false; }

bool PpdevPortBackend::WriteRegisters(RegisterEntry*, std::size_t) { return false; }

#endif

std::string PpdevPortBackend::Description() const { return path_; }

}  // namespace rzk
