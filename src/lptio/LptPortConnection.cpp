/*
 * Serialises register access to one port back-end, which it owns, and probes whether a port
 * answers. Public register calls take `mutex_` and pass to the Locked helpers, which expect it to
 * be held.
 */
#include "lptio/LptPortConnection.h"

namespace rzk {

TLptPortConnection::TLptPortConnection(std::unique_ptr<PortBackend> backend) : backend_(std::move(backend)) {}

TLptPortConnection::~TLptPortConnection() = default;

bool TLptPortConnection::IsOpen() const { return backend_->IsOpen(); }

int TLptPortConnection::LastErrorCode() const { return backend_->LastErrorCode(); }

std::string TLptPortConnection::ErrorText() const { return backend_->ErrorText(); }

std::string TLptPortConnection::Description() const { return backend_->Description(); }

std::uint8_t TLptPortConnection::ReadRegister(std::uint8_t port_code, std::uint8_t reg) {
  MutexLock lock(mutex_);
  return ReadLocked(port_code, reg);
}

bool TLptPortConnection::WriteRegister(std::uint8_t port_code, std::uint8_t reg, std::uint8_t value) {
  MutexLock lock(mutex_);
  return WriteLocked(port_code, reg, value);
}

std::uint8_t TLptPortConnection::ReadLocked(std::uint8_t port_code, std::uint8_t reg) {
  // A closed back-end and a failed read both give 0, which a caller can't tell from a register
  // holding 0.
  if (!backend_->IsOpen()) return 0;
  RegisterEntry entry{static_cast<std::uint8_t>(port_code | reg), 0};
  if (!backend_->ReadRegisters(&entry, 1)) return 0;
  return entry.value;
}

bool TLptPortConnection::WriteLocked(std::uint8_t port_code, std::uint8_t reg, std::uint8_t value) {
  if (!backend_->IsOpen()) return false;
  RegisterEntry entry{static_cast<std::uint8_t>(port_code | reg), value};
  return backend_->WriteRegisters(&entry, 1);
}

bool TLptPortConnection::PortPresent(std::uint8_t port_code) {
  // Held for the whole probe, so no other register call through this connection sees a test
  // pattern or writes before the old data byte is back.
  MutexLock lock(mutex_);
  const std::uint8_t saved = ReadLocked(port_code, RegData);
  WriteLocked(port_code, RegData, 0x00);
  bool ok = ReadLocked(port_code, RegData) == 0x00;
  // Every pattern is written even after a failed read-back: the port sees the same sequence either way.
  for (const std::uint8_t pattern : {std::uint8_t{0x55}, std::uint8_t{0xAA}}) {
    WriteLocked(port_code, RegData, pattern);
    if (ok) ok = ReadLocked(port_code, RegData) == pattern;
  }
  WriteLocked(port_code, RegData, saved);
  if (ok) return true;
  // Data that doesn't read back is not final: a control or status value other than 0x00 and 0xFF
  // still counts as a port. With a closed back-end every read is 0, so 0x55 fails, both registers
  // give 0x00 and the answer is false.
  const std::uint8_t control = ReadLocked(port_code, RegControl);
  if (control != 0x00 && control != 0xFF) return true;
  const std::uint8_t status = ReadLocked(port_code, RegStatus);
  return status != 0x00 && status != 0xFF;
}

}  // namespace rzk
