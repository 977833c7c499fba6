/*
 * Text form of journal lines and the values stored in them. A record is sealed by appending " *"
 * and its CRC-32 as eight hex digits; Unsealed reverses this and yields the record only when the
 * checksum matches. Project files and profile texts are identified by a 64-bit FNV-1a hash, the
 * project also by its size. Element indexes, counted from 0, convert to and from rows and columns
 * counted from 1.
 */
#include "project/JournalFormat.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "base/FileIO.h"

namespace rzk {

namespace journal_format {

std::uint32_t Crc32(std::string_view bytes) {
  // Built once, on the first call; initialization of a local static is thread-safe.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // Without the cast a byte above 0x7F could be sign-extended and change the upper bits of the
  // hash.
  for (const char ch : bytes) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

bool ParseHex(std::string_view text, std::uint64_t& value) {
  // Sixteen digits fill 64 bits; one more would shift the first out. On a bad character further
  // on, value is left partly built.
  if (text.empty() || text.size() > 16) return false;
  value = 0;
  for (const char ch : text) {
    int digit = 0;
    if (ch >= '0' && ch <= '9')
      digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      digit = ch - 'a' + 10;
    else
      return false;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

std::optional<std::string_view> Unsealed(std::string_view line) {
  // The last " *" is taken, so the record may itself contain one. The length of 10 is the mark
  // plus eight digits, so the newline must already be removed.
  const std::size_t star = line.rfind(" *");
  if (star == std::string_view::npos || line.size() - star != 10) return std::nullopt;
  std::uint64_t crc = 0;
  if (!ParseHex(line.substr(star + 2), crc)) return std::nullopt;
  const std::string_view record = line.substr(0, star);
  if (Crc32(record) != crc) return std::nullopt;
  return record;
}

std::string TimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same reading as the seconds, so both parts belong to one moment.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace journal_format

std::string SealedJournalLine(std::string_view record) {
  return std::string(record) + " *" + journal_format::Hex(journal_format::Crc32(record), 8) + "\n";
}

ProjectBinding BindingOfBytes(std::string_view bytes) { return {bytes.size(), journal_format::Fnv1a(bytes)}; }

std::string ProfileFingerprint(std::string_view profile_text) {
  return journal_format::Hex(journal_format::Fnv1a(profile_text), 16);
}

ProjectBinding BindingOfFile(const std::string& path) { return BindingOfBytes(ReadWholeFile(path)); }

int ElementAt(const MatrixPlace& place, int row_length) {
  // Widened before multiplying, as row times row_length can exceed an int; the result is then
  // clamped, not wrapped.
  const long long index = (static_cast<long long>(place.row) - 1) * row_length + place.column - 1;
  return static_cast<int>(
      std::clamp<long long>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

MatrixPlace PlaceOf(int index, int row_length) {
  if (row_length <= 0) return {};
  // With rows of 5, index 7 is row 2, column 3, and ElementAt gives (2 - 1) * 5 + 3 - 1 = 7 back.
  return {index / row_length + 1, index % row_length + 1};
}

}  // namespace rzk
