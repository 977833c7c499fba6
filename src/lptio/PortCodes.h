#pragma once
// Port codes, register numbers and the two-byte request entry that every port back-end understands.
//
// An address code names one register of one of the three standard parallel ports: the port code in the high
// nibble, the register number in the low three bits ($21 is the status register of the port at $378).
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rzk {

inline constexpr std::uint8_t PortCodeLpt1 = 0x10;  // base $3BC
inline constexpr std::uint8_t PortCodeLpt2 = 0x20;  // base $378
inline constexpr std::uint8_t PortCodeLpt3 = 0x30;  // base $278

inline constexpr std::uint8_t RegData = 0;     // base + 0: pins 2-9
inline constexpr std::uint8_t RegStatus = 1;   // base + 1: input pins 10-13, 15
inline constexpr std::uint8_t RegControl = 2;  // base + 2: pins 1, 14, 16, 17

// One register access as the LPT driver takes it: the same buffer carries the request and the answer.
struct RegisterEntry {
  std::uint8_t address_code;  // port code | register number
  std::uint8_t value;         // read: filled in by the back-end; write: the value to write
};
static_assert(sizeof(RegisterEntry) == 2, "the driver expects 2-byte entries");

// The I/O base of the port named by the high nibble of an address code: $3BC for 1, $378 for 2, and $278
// for every other value (0, 3 and 4 to 15 alike).
constexpr std::uint16_t PortBaseAddress(std::uint8_t address_code) {
  switch (address_code >> 4) {
    case 1:
      return 0x3BC;
    case 2:
      return 0x378;
    default:
      return 0x278;
  }
}

// The I/O address of the register named by an address code: base + (code AND 7). $32 gives $27A.
constexpr std::uint16_t PortIoAddress(std::uint8_t address_code) {
  return static_cast<std::uint16_t>(PortBaseAddress(address_code) + (address_code & 7));
}

// The port code whose base is `base`, or 0 when `base` is none of the three standard ports.
constexpr std::uint8_t PortCodeForBase(unsigned base) {
  switch (base) {
    case 0x3BC:
      return PortCodeLpt1;
    case 0x378:
      return PortCodeLpt2;
    case 0x278:
      return PortCodeLpt3;
    default:
      return 0;
  }
}

// `value` in upper-case hexadecimal digits without a prefix, at least `width` of them: "D010", "3BC", "0";
// "08" for 8 at width 2.
inline std::string HexText(unsigned value, std::size_t width = 1) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  std::string text(digits, end);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace rzk
