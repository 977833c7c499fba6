#include "sim/SimulatedTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/SystemError.h"

namespace rzk {

namespace {

std::string StepsText(const StepPosition& p) {
  return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

bool ReadSteps(std::istringstream& in, StepPosition& p) { return static_cast<bool>(in >> p.x >> p.y >> p.z); }

}  // namespace

SimulatedTable ReadSimulatedTable(const std::string& path) {
  SimulatedTable table;
  if (!FileExists(path)) return table;
  const std::string text = ReadWholeFile(path);
  std::size_t begin = 0;
  int number = 0;
  while (begin < text.size()) {
    ++number;
    const std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) break;  // torn by a kill in the middle of a write
    std::istringstream in(text.substr(begin, end - begin));
    begin = end + 1;
    std::string tag, kind;
    in >> tag >> kind;
    bool good = tag == "RZKS1";
    if (good && kind == "put") {
      PutDown put;
      int held = 0;
      good = ReadSteps(in, put.at) && (in >> held) && ReadSteps(in, put.picked_at);
      put.tile_held = held != 0;
      if (good) table.put_downs.push_back(put);
      if (good) table.head = put.at;
    } else if (good && kind == "at") {
      good = ReadSteps(in, table.head);
    } else {
      good = false;
    }
    if (!good)
      throw Error(Tr("Файл состояния имитатора \"%1\" не читается: строка %2", {path, std::to_string(number)}));
  }
  return table;
}

SimulatedTableFile::SimulatedTableFile(const std::string& path, SimulatedMachine& machine)
    : machine_(machine), before_(ReadSimulatedTable(path)) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd_ < 0)
    throw Error(Tr("Не удалось открыть файл состояния имитатора \"%1\": %2", {path, SystemErrorText(errno)}));
  // A torn last line is cut off, or the next line would be glued to it.
  const std::string text = ReadWholeFile(path);
  const std::size_t keep =
      text.empty() || text.back() == '\n' ? text.size() : text.rfind('\n') + 1;  // 0 when no line is whole
  if (keep != text.size() && ::ftruncate(fd_, static_cast<off_t>(keep)) != 0) {
    const int saved = errno;
    ::close(fd_);
    throw Error(Tr("Не удалось исправить файл состояния имитатора \"%1\": %2", {path, SystemErrorText(saved)}));
  }
  machine_.SetPosition(before_.head);
  machine_.SetPutDownListener([this](const PutDown& put) {
    Append("RZKS1 put " + StepsText(put.at) + " " + (put.tile_held ? "1 " : "0 ") + StepsText(put.picked_at) + "\n");
  });
}

SimulatedTableFile::~SimulatedTableFile() {
  machine_.SetPutDownListener(nullptr);
  Append("RZKS1 at " + StepsText(machine_.Position()) + "\n");
  ::close(fd_);
}

void SimulatedTableFile::Append(const std::string& line) {
  // A line that cannot be written is lost: the file is the simulator's aid, not the run's record (that is the
  // journal), and the listener runs under the machine's lock, where nothing may throw.
  [[maybe_unused]] const ssize_t n = ::write(fd_, line.data(), line.size());
}

}  // namespace rzk
