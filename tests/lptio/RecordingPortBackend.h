#pragma once
// A port back-end for tests: registers by address code, scripted answers, and a log of every write. Shared by
// the lptio and machine tests.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lptio/PortBackend.h"

namespace rzk::testing {

class RecordingPortBackend : public PortBackend {
 public:
  struct Write {
    std::uint8_t address_code;
    std::uint8_t value;
    bool operator==(const Write&) const = default;
  };

  // Registers that keep what is written unless `stuck` gives a fixed answer.
  std::map<std::uint8_t, std::uint8_t> registers;
  std::map<std::uint8_t, std::uint8_t> stuck;
  std::vector<Write> writes;
  int reads = 0;
  bool open = true;
  bool fail_reads = false;

  bool IsOpen() const override { return open; }
  bool ReadRegisters(RegisterEntry* entries, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      ++reads;
      const std::uint8_t code = entries[i].address_code;
      if (fail_reads) return false;
      const auto fixed = stuck.find(code);
      entries[i].value = fixed != stuck.end() ? fixed->second : registers[code];
    }
    return true;
  }
  bool WriteRegisters(RegisterEntry* entries, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      writes.push_back({entries[i].address_code, entries[i].value});
      registers[entries[i].address_code] = entries[i].value;
    }
    return true;
  }
  int LastErrorCode() const override { return open ? 0 : 2; }
  std::string ErrorText() const override { return open ? "" : "not open"; }
  std::string Description() const override { return "recording"; }
};

}  // namespace rzk::testing
