/*
 * Keeps the data and control registers of one port in memory and passes traffic on to an attached
 * device. Batches of reads and writes go entry by entry through ReadOne and WriteOne, which decode
 * the address and expect the lock to be held already.
 */
#include "sim/SimulatedPortBackend.h"

namespace rzk {

namespace {
// A read of a port that is not there floats high.
constexpr std::uint8_t kAbsentPortValue = 0xFF;
}  // namespace

// The device is called under this same lock, so once this returns no batch is still using the
// previous one.
void SimulatedPortBackend::AttachDevice(PortDevice* device) {
  MutexLock lock(mutex_);
  device_ = device;
}

std::uint8_t SimulatedPortBackend::Register(std::uint8_t reg) const {
  MutexLock lock(mutex_);
  return ReadOne(static_cast<std::uint8_t>(PortCodeLpt2 | reg));
}

void SimulatedPortBackend::SetStatus(std::uint8_t value) {
  MutexLock lock(mutex_);
  status_ = value;
}

bool SimulatedPortBackend::ReadRegisters(RegisterEntry* entries, std::size_t count) {
  MutexLock lock(mutex_);
  for (std::size_t i = 0; i < count; ++i) entries[i].value = ReadOne(entries[i].address_code);
  return true;
}

bool SimulatedPortBackend::WriteRegisters(RegisterEntry* entries, std::size_t count) {
  MutexLock lock(mutex_);
  // Entries are applied in order under one lock, so the device sees each write separately and no
  // other caller gets in between.
  for (std::size_t i = 0; i < count; ++i) WriteOne(entries[i].address_code, entries[i].value);
  return true;
}

std::uint8_t SimulatedPortBackend::ReadOne(std::uint8_t address_code) const {
  if (PortBaseAddress(address_code) != 0x378) return kAbsentPortValue;
  switch (address_code & 7) {
    case RegData:
      return data_;
    case RegStatus:
      return device_ ? device_->StatusRegister() : status_;
    case RegControl:
      return control_;
    default:  // the ECP/EPP registers above base + 2 are not modelled
      return kAbsentPortValue;
  }
}

void SimulatedPortBackend::WriteOne(std::uint8_t address_code, std::uint8_t value) {
  if (PortBaseAddress(address_code) != 0x378) return;
  switch (address_code & 7) {
    case RegData:
      data_ = value;
      break;
    case RegControl:
      control_ = value;
      break;
    default:  // the status register is driven by the inputs, not by the program
      return;
  }
  // Called after the store, with both registers whichever was written: writing 5 to control passes
  // RegControl, the old data and 5.
  if (device_) device_->OnOutputsWritten(static_cast<std::uint8_t>(address_code & 7), data_, control_);
}

}  // namespace rzk
