/*
 * Turns the text after --port into a back-end, and a base address back into such text.
 * MakePortBackend tries the two direct forms first, then "driver", then a leading slash, and
 * throws for whatever is left. An address is parsed before the platform is looked at, so a
 * malformed one gives a PortSpecError even where port I/O does not exist.
 */
#include "lptio/PortBackendFactory.h"

#include <charconv>
#include <string>
#include <system_error>

#include "base/Error.h"
#include "lptio/DirectPortBackend.h"
#include "lptio/NtDriverBackend.h"
#include "lptio/PortCodes.h"
#include "lptio/PpdevPortBackend.h"

namespace rzk {

namespace {
constexpr std::string_view kDirect = "direct";
constexpr std::string_view kDirectAt = "direct:";
}  // namespace

unsigned DirectPortBase(std::string_view spec) {
  const std::string quoted = "--port '" + std::string(spec) + "': ";
  // The caller must have matched the "direct:" prefix: it is not checked here, and substr throws
  // std::out_of_range for a shorter spec.
  std::string_view digits = spec.substr(kDirectAt.size());
  // Hex only: "direct:378" would be taken for $378 by one operator and for 378 by another.
  if (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X") {
    digits.remove_prefix(2);
  } else if (digits.substr(0, 1) == "$") {
    digits.remove_prefix(1);
  } else {
    digits = {};
  }
  unsigned long base = 0;
  // from_chars takes no 0x prefix, hence the stripping above. It stops at the first character that
  // is no hex digit, so 0xD01G ends early and is refused by the next test.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), base, 16);
  if (digits.empty() || end != digits.data() + digits.size()) {
    throw PortSpecError(quoted + "expected the port's base address in hex, such as direct:0xD010");
  }
  // A number too large for unsigned long leaves base at 0, so the range test alone would let it
  // through.
  if (error != std::errc() || base > DirectPortBackend::kLastBase) {
    throw PortSpecError(quoted +
                        "the port's three registers must lie in the I/O space 0x0-0xFFFF: the base is at most 0x" +
                        HexText(DirectPortBackend::kLastBase));
  }
  return static_cast<unsigned>(base);
}

std::string DirectPortSpec(unsigned base) {
  if (PortCodeForBase(base) != 0) return std::string(kDirect);
  return std::string(kDirectAt) + "0x" + HexText(base);
}

std::unique_ptr<PortBackend> MakePortBackend(std::string_view spec) {
  const bool at_base = spec.substr(0, kDirectAt.size()) == kDirectAt;
  if (spec == kDirect || at_base) {
    const unsigned base = at_base ? DirectPortBase(spec) : 0;
    if (!DirectPortBackend::Supported())
      throw Error("--port " + std::string(spec) +
                  ": this system has no x86 port I/O; use --port /dev/parportN or --port sim");
    if (at_base) return std::make_unique<DirectPortBackend>(base);
    return std::make_unique<DirectPortBackend>();
  }
  if (spec == "driver") {
#ifdef _WIN32
    return std::make_unique<NtDriverBackend>(WindowsSystemCalls());
#else
    throw Error("--port driver: the LPT driver exists only on Windows; use --port /dev/parportN or --port sim");
#endif
  }
  if (!spec.empty() && spec.front() == '/') return std::make_unique<PpdevPortBackend>(std::string(spec));
  throw PortSpecError("--port '" + std::string(spec) +
                      "': expected sim, direct or a device path such as /dev/parport0");
}

}  // namespace rzk
