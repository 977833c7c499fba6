/*
 * Turns register writes of a simulated machine into text lines held in memory and hands them to
 * the file in one go at the end. The machine calls the recorder under its lock, and detaching it
 * takes the same lock, so after Stop no line can still arrive while Finish reads the chunks.
 */
#include "sim/EdgeLog.h"

#include <charconv>
#include <string_view>

#include "base/FileIO.h"
#include "lptio/PortCodes.h"

namespace rzk {

namespace {

// Lines are gathered in pieces of about this size, so a long run's log grows without being copied.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

void AppendLine(std::string& out, std::int64_t t_ns, std::uint8_t reg, std::uint8_t value) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars has room.
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, t_ns).ptr;
  out.append(number, end);
  out += reg == RegControl ? " control 0x" : " data 0x";
  constexpr char kHex[] = "0123456789abcdef";
  out += kHex[value >> 4];
  out += kHex[value & 15];
}

}  // namespace

std::string EdgeLogLine(std::int64_t t_ns, std::uint8_t reg, std::uint8_t value) {
  std::string line;
  AppendLine(line, t_ns, reg, value);
  return line;
}

EdgeLogFile::EdgeLogFile(std::string path, SimulatedMachine& machine) : path_(std::move(path)), machine_(machine) {
  // Checked before the recorder is set: a throw here leaves the machine holding no callback into
  // an object that was never constructed.
  CheckFileCanBeWritten(path_);
  chunks_.emplace_back().reserve(kChunkBytes);
  machine_.SetWriteRecorder([this](std::int64_t t_ns, std::uint8_t reg, std::uint8_t value) {
    // The size is tested before the append, so a chunk may pass the limit by one line of at most
    // 34 bytes; the extra 64 leave room for it.
    if (chunks_.back().size() >= kChunkBytes) chunks_.emplace_back().reserve(kChunkBytes + 64);
    std::string& chunk = chunks_.back();
    AppendLine(chunk, t_ns, reg, value);
    chunk += '\n';
  });
}

EdgeLogFile::~EdgeLogFile() { Stop(); }

void EdgeLogFile::Stop() {
  // After Finish the destructor comes here again; the flag keeps it from removing a recorder set
  // by someone else since.
  if (!recording_) return;
  machine_.SetWriteRecorder(nullptr);
  recording_ = false;
}

void EdgeLogFile::Finish() {
  Stop();
  const std::vector<std::string_view> pieces(chunks_.begin(), chunks_.end());
  WriteFileAtomically(path_, pieces);
}

}  // namespace rzk
