/*
 * Keeps the course of a run as a text file of checksummed lines, so that a run cut off midway can
 * be picked up again. JournalWriter turns its calls into lines through Append, while a thread of
 * its own flushes them to disk. For reading, ReadJournalText replays the lines into the state of
 * the last run, and UnfinishedRun compares that state with the project and finds the next element.
 * Both directions share the seal and the key names, so a change on one side needs the same change
 * on the other. The writer takes mutex_ before flush_mutex_.
 */
#include "project/RunJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"

namespace rzk {

namespace {

// The part of the first token common to versions: Split uses it to tell a journal of another
// version from a line that is no journal line at all.
constexpr std::string_view kMagic = "RZKJ";
constexpr std::string_view kVersion = "RZKJ1";

// The common reflected CRC-32, taken a byte at a time through a table that is built on the first
// call. Its result stands in every sealed line, so another polynomial or start value would make
// existing journals fail their checksums.
std::uint32_t Crc32(std::string_view bytes) {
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

// The 64-bit FNV-1a hash; the multiplication wraps modulo 2^64 by design. Its values are stored in
// run lines and in names of journal files, so they must stay the same from one build to the next.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char ch : bytes) {
    // Without the cast a byte from 0x80 up could be sign-extended where char is signed, and would
    // then flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(ch);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// `digits` is a least width filled with zeros, not a limit: Hex(255, 8) gives "000000ff". The
// buffer holds the 16 digits of the largest value and the closing zero, so `digits` must not
// exceed 16. Letters are lower case, the form ParseHex accepts.
std::string Hex(std::uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

bool ParseHex(std::string_view text, std::uint64_t& value) {
  // Sixteen digits fill 64 bits exactly, so a longer text is refused before the shifts could lose
  // its upper digits.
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
    // Each digit moves the earlier ones up by four bits: "1f" gives 1, then 16 + 15 = 31. After a
    // failure `value` holds what was read so far and must not be used.
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

// UTC, so the stamps do not jump with the local clock's summer time. The fields have fixed widths,
// and SetJournalAside relies on that when it takes the first 19 characters.
std::string TimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// The record of `line` (without its '\n') when its checksum holds.
std::optional<std::string_view> Unsealed(std::string_view line) {
  // The search runs from the end, so a " *" inside the record itself does no harm. What follows
  // must be exactly 10 characters: space, star and the 8 digits that SealedJournalLine writes.
  const std::size_t star = line.rfind(" *");
  if (star == std::string_view::npos || line.size() - star != 10) return std::nullopt;
  std::uint64_t crc = 0;
  if (!ParseHex(line.substr(star + 2), crc)) return std::nullopt;
  const std::string_view record = line.substr(0, star);
  if (Crc32(record) != crc) return std::nullopt;
  return record;
}

// Written as "3,12" for row 3, column 12, and as "-" when no place is set; PlaceField reads both
// forms back.
std::string PlaceText(const std::optional<MatrixPlace>& place) {
  return place ? IntToStr(place->row) + "," + IntToStr(place->column) : "-";
}

// "none" is a selection that holds no portal, which differs from "all", where the selection is not
// applied. SettingsOf depends on the two words staying apart.
std::string PortalsText(const RunSettings& settings) {
  if (!settings.only_selected) return "all";
  if (settings.portals.empty()) return "none";
  std::string text;
  for (const int p : settings.portals) text += (text.empty() ? "" : ",") + IntToStr(p);
  return text;
}

// The fields of one record: its type and key=value pairs.
struct Record {
  std::string type;
  // The transparent comparison lets Field look up a plain C string without building a std::string
  // for it.
  std::map<std::string, std::string, std::less<>> fields;
};

// Thrown for one bad line and caught in ReadJournalText, which notes the damage and reads on. Only
// with other_version set does it end the reading with an Error.
class LineError {
 public:
  explicit LineError(std::string what, bool other_version = false)
      : what(std::move(what)), other_version(other_version) {}
  std::string what;
  bool other_version;  // not damage: a journal that this program does not read at all
};

// The reference points into `record`, so it is valid as long as the record is.
const std::string& Field(const Record& record, const char* key) {
  const auto it = record.fields.find(key);
  if (it == record.fields.end()) throw LineError(Tr("нет поля %1", {key}));
  return it->second;
}

int IntField(const Record& record, const char* key) {
  int value = 0;
  if (!TryStrToInt(Field(record, key), value)) throw LineError(Tr("поле %1 не число", {key}));
  return value;
}

std::optional<MatrixPlace> PlaceField(const Record& record, const char* key) {
  const std::string& text = Field(record, key);
  if (text == "-") return std::nullopt;
  const std::size_t comma = text.find(',');
  MatrixPlace place;
  if (comma == std::string::npos || !TryStrToInt(text.substr(0, comma), place.row) ||
      !TryStrToInt(text.substr(comma + 1), place.column))
    throw LineError(Tr("поле %1 не позиция", {key}));
  return place;
}

// Reads back the keys that BeginRun writes. A missing or malformed field throws LineError before
// the caller has changed anything, so a run line is taken whole or not at all.
RunSettings SettingsOf(const Record& record) {
  RunSettings settings;
  settings.matrix = IntField(record, "matrix");
  const std::string& kind = Field(record, "kind");
  if (kind != "lay" && kind != "burn") throw LineError(Tr("вид работы '%1' неизвестен", {kind}));
  settings.kind = kind == "lay" ? RunKind::Laying : RunKind::Burning;
  const std::string& portals = Field(record, "portals");
  settings.only_selected = portals != "all";
  if (settings.only_selected && portals != "none") {
    std::size_t begin = 0;
    // Cuts the list at its commas: for "1,4" the first pass takes "1" and moves begin to 2, the
    // second finds no comma, takes the rest, "4", and stops.
    for (;;) {
      const std::size_t comma = portals.find(',', begin);
      int p = 0;
      if (!TryStrToInt(portals.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin), p))
        throw LineError(Tr("поле portals не список порталов"));
      settings.portals.push_back(p);
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
  }
  settings.from = PlaceField(record, "from");
  settings.to = PlaceField(record, "to");
  settings.first = IntField(record, "first");
  settings.elements = IntField(record, "elements");
  settings.row_length = IntField(record, "row");
  // Recorded since the profile was bound to its runs: older journals have none.
  if (const auto it = record.fields.find("profile"); it != record.fields.end()) settings.profile = it->second;
  return settings;
}

// Cuts a record at single spaces: the version, then the type, then key=value pairs. Values
// therefore cannot contain a space; two spaces in a row give an empty token, which is refused as a
// field without a value.
Record Split(std::string_view record) {
  Record out;
  std::size_t begin = 0;
  int n = 0;
  // After the last token begin becomes size + 1, which ends the loop. An empty record still makes
  // one pass, so it fails on the version check.
  while (begin <= record.size()) {
    std::size_t end = record.find(' ', begin);
    if (end == std::string_view::npos) end = record.size();
    const std::string_view token = record.substr(begin, end - begin);
    if (n == 0) {
      if (token != kVersion) {
        if (token.substr(0, kMagic.size()) == kMagic)
          throw LineError(Tr("журнал другой версии программы (%1)", {token}), true);
        throw LineError(Tr("это не строка журнала"));
      }
    } else if (n == 1) {
      out.type = token;
    } else {
      // The first '=' divides the token, so a value may contain more of them. If a key is
      // repeated, emplace keeps its first value.
      const std::size_t eq = token.find('=');
      if (eq == std::string_view::npos) throw LineError(Tr("поле без значения"));
      out.fields.emplace(std::string(token.substr(0, eq)), std::string(token.substr(eq + 1)));
    }
    ++n;
    begin = end + 1;
  }
  if (n < 2) throw LineError(Tr("нет вида записи"));
  return out;
}

// Reads the pair of marks that ElementRecord writes. `down` is looked at first and settles the
// matter unless it is "0"; then taken=1 is a tile in hand, taken=0 one returned, and taken=? one
// the head had set off for. So "1" with "?" gives Unknown, not Taken.
ElementStand StandOf(const Record& record) {
  const std::string& taken = Field(record, "taken");
  const std::string& down = Field(record, "down");
  if (down == "1") return ElementStand::Down;
  if (down == "?") return ElementStand::Unknown;
  if (down != "0") throw LineError(Tr("поле down не 0, 1 или ?"));
  if (taken == "1") return ElementStand::Taken;
  if (taken == "0") return ElementStand::PutBack;
  if (taken == "?") return ElementStand::Fetching;
  throw LineError(Tr("поле taken не 0, 1 или ?"));
}

// A journal path that holds something other than a regular file (a FIFO, a device, a folder) is never read
// or written: reading a FIFO would wait for a writer, writing one for a reader.
void RefuseIrregularJournal(const std::string& path) {
  struct stat status {};
  // A path that stat cannot reach passes, since a journal that does not exist yet is an ordinary
  // case.
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw Error(Tr("Журнал работы \"%1\" не обычный файл: работа по нему не ведётся", {path}));
}

// "a.rzk" gives "." and "/a.rzk" gives "/", so the result is never empty and can go straight to
// access and realpath.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void MakeFolders(const std::string& folder) {
  // Starts at position 1 to pass over a leading slash, then makes each parent before its child:
  // "/home/u/state" gives "/home", "/home/u" and the whole path. On the last pass slash is npos
  // and substr returns the full text.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    // A folder that is already there is no error, also when another process made it a moment ago.
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      throw Error(Tr("Не удалось создать папку \"%1\": %2", {part, SystemErrorText(errno)}));
    if (slash == std::string::npos) return;
  }
}

}  // namespace

std::string SealedJournalLine(std::string_view record) {
  return std::string(record) + " *" + Hex(Crc32(record), 8) + "\n";
}

ProjectBinding BindingOfBytes(std::string_view bytes) { return {bytes.size(), Fnv1a(bytes)}; }

std::string ProfileFingerprint(std::string_view profile_text) { return Hex(Fnv1a(profile_text), 16); }

// Hashes the bytes of the file, not its meaning, so a project saved again with other spacing no
// longer matches its journal.
ProjectBinding BindingOfFile(const std::string& path) { return BindingOfBytes(ReadWholeFile(path)); }

// Places count from 1 and elements from 0: row 3, column 2 in rows of 10 is 2 * 10 + 2 - 1 = 21.
// The sum is made in long long and clamped, so that extreme numbers from a journal cannot overflow
// int.
int ElementAt(const MatrixPlace& place, int row_length) {
  const long long index = (static_cast<long long>(place.row) - 1) * row_length + place.column - 1;
  return static_cast<int>(
      std::clamp<long long>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The reverse of ElementAt: 21 in rows of 10 gives row 3, column 2. The check on row_length
// prevents a division by zero.
MatrixPlace PlaceOf(int index, int row_length) {
  if (row_length <= 0) return {};
  return {index / row_length + 1, index % row_length + 1};
}

// Replays the journal from its first line, keeping the state of the latest run. A bad line in the
// middle is noted and skipped; what it may have hidden is judged at the end, in
// last_run_untrusted.
JournalReading ReadJournalText(std::string_view text) {
  JournalReading reading;
  std::map<int, JournalReading::Element> elements;
  // Of the last run: the line of its last element record, its first damaged line, the highest element
  // recorded before that, and whether a record after it went back or named another matrix.
  int last_element_line = 0;
  // Lines count from 1, so 0 stands for no damage in the current run.
  int first_damage = 0;
  int highest_before_damage = -1;
  bool went_back = false;
  int line_number = 0;
  std::size_t begin = 0;
  const auto damage = [&](std::string what) {
    // The list stops growing at kDamageKept while the count goes on, which is how DamageNotice
    // knows how many lines it leaves out.
    if (reading.damaged.size() < JournalReading::kDamageKept) reading.damaged.push_back({line_number, std::move(what)});
    ++reading.damaged_count;
    reading.last_damaged_line = line_number;
    if (!first_damage) first_damage = line_number;
  };
  while (begin < text.size()) {
    ++line_number;
    const std::size_t newline = text.find('\n', begin);
    // True for a line without an end and for one whose '\n' is the final byte of the text. Both
    // can be the remains of an interrupted write.
    const bool last = newline == std::string_view::npos || newline + 1 == text.size();
    const std::string_view line =
        text.substr(begin, newline == std::string_view::npos ? std::string_view::npos : newline - begin);
    begin = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::optional<std::string_view> record = Unsealed(line);
    // A line cut short by a power cut (no end of line, or blocks that never reached the disk) is only
    // possible at the end; anywhere else it is damage.
    if (!record || newline == std::string_view::npos) {
      if (last) {
        // A torn line is not counted as damage, and JournalWriter cuts the same line off when it
        // opens the file. A last line with a valid seal but bad content is damage instead.
        reading.torn_line = line_number;
        break;
      }
      damage(Tr("не сходится с контрольной суммой"));
      continue;
    }
    try {
      const Record r = Split(*record);
      if (r.type == "run") {
        std::uint64_t hash = 0;
        if (!ParseHex(Field(r, "hash"), hash)) throw LineError(Tr("поле hash не число"));
        int size = IntField(r, "size");
        if (size < 0) throw LineError(Tr("поле size меньше нуля"));
        // Parsed before `reading` is touched: if a field is bad, the throw leaves the previous
        // run's state whole.
        const RunSettings settings = SettingsOf(r);
        reading.has_run = true;
        reading.finished = false;
        reading.binding = {static_cast<std::uint64_t>(size), hash};
        reading.settings = settings;
        // A new run starts with a fresh table, so earlier elements and damage found before this
        // line no longer bear on whether it can be resumed. The list of damaged lines is kept for
        // the notice.
        elements.clear();
        last_element_line = first_damage = 0;
        highest_before_damage = -1;
        went_back = false;
      } else if (!reading.has_run) {
        throw LineError(Tr("запись до начала работы"));
      } else if (r.type == "element") {
        const JournalReading::Element element{IntField(r, "index"), IntField(r, "portal"), StandOf(r)};
        const int matrix = IntField(r, "matrix");
        // A damaged line may have been the start of another run, whose elements would then be
        // added to this one. An index below the highest seen before the damage, or another matrix,
        // gives that away: after 0 to 40 and a bad line, element 5 sets went_back.
        if (!first_damage)
          highest_before_damage = std::max(highest_before_damage, element.index);
        else if (element.index < highest_before_damage || matrix != reading.settings.matrix)
          went_back = true;
        // A later record of the same element replaces the earlier one, so a tile's passage from
        // fetching through taken to down ends as its last state.
        elements[element.index] = element;
        last_element_line = line_number;
      } else if (r.type == "end") {
        reading.finished = true;
      } else if (r.type != "resume" && r.type != "stop") {
        throw LineError(Tr("вид записи '%1' неизвестен", {r.type}));
      }
    } catch (const LineError& e) {
      if (e.other_version) throw Error(Tr("Журнал не читается: строка %1: %2", {IntToStr(line_number), e.what}));
      damage(e.what);
    }
  }
  // The map yields the elements by rising index, whatever order they were recorded in.
  for (const auto& [index, element] : elements) reading.elements.push_back(element);
  // Damage after the last element record may have hidden further elements, so the stopping point
  // is unknown. Damage followed by an element that goes on in order is tolerated, as the later
  // record shows how far the run had got.
  reading.last_run_untrusted =
      reading.has_run && first_damage && (went_back || reading.last_damaged_line > last_element_line);
  return reading;
}

std::string DamageNotice(const JournalReading& reading) {
  if (reading.damaged.empty()) return "";
  std::string lines;
  for (std::size_t k = 0; k < reading.damaged.size(); ++k)
    lines += (k ? ", " : "") + IntToStr(reading.damaged[k].line) + " (" + reading.damaged[k].what + ")";
  if (reading.damaged_count > static_cast<long long>(reading.damaged.size()))
    lines += Tr(" и ещё %1", {IntToStr(reading.damaged_count - static_cast<long long>(reading.damaged.size()))});
  return reading.damaged_count == 1 ? Tr("Журнал работы повреждён: строка %1 не читается и не учтена", {lines})
                                    : Tr("Журнал работы повреждён: строки %1 не читаются и не учтены", {lines});
}

std::string SetJournalAside(const std::string& path) {
  const std::string stamp = TimeNow();  // 2026-12-24T12:34:56.789Z
  std::string compact;
  // The first 19 characters leave out the milliseconds, and colons and dashes are dropped:
  // 2026-12-24T12:34:56 becomes 20261224T123456. Journals set aside within the same second get
  // "-2", "-3" and so on.
  for (const char ch : stamp.substr(0, 19))
    if (ch != '-' && ch != ':') compact += ch;
  const std::string base = path + ".damaged-" + compact;
  for (int n = 1;; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + IntToStr(n);
    // Never over another file: the link fails when the name is taken, and the old name goes only once the new
    // one holds the journal.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        // Saved because the unlink that takes the new name back may change errno.
        const int saved = errno;
        ::unlink(aside.c_str());
        throw Error(Tr("Не удалось отложить журнал \"%1\": %2", {path, SystemErrorText(saved)}));
      }
      return aside;
    }
    if (errno == EPERM || errno == EOPNOTSUPP) {
      // A file system without links: renamed, when the name is free.
      if (FileExists(aside)) continue;
      if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    }
    if (errno != EEXIST) throw Error(Tr("Не удалось отложить журнал \"%1\": %2", {path, SystemErrorText(errno)}));
  }
}

JournalReading ReadJournalFile(const std::string& path) {
  // No journal reads as an empty one, without a run, so callers need no case of their own for a
  // first start.
  if (!FileExists(path)) return {};
  RefuseIrregularJournal(path);
  try {
    // The path is added to errors of reading and parsing here. The check for a regular file stays
    // outside the try because its message names the path already.
    return ReadJournalText(ReadWholeFile(path));
  } catch (const Error& e) {
    throw Error(std::string(e.what()) + " (" + path + ")");
  }
}

// Returns nullopt when there is nothing to continue and throws when there is but the journal
// cannot be relied on for it. The order matters: a finished run is let go before the binding is
// compared, so a project edited after its run ended raises no error.
std::optional<ResumePoint> UnfinishedRun(const JournalReading& reading, const ProjectBinding& project,
                                         const std::vector<int>& element_portals, int row_length) {
  if (!reading.has_run || reading.finished) return std::nullopt;
  if (!(reading.binding == project))
    throw Error(
        Tr("Журнал работы относится к другой версии проекта: файл проекта изменён после начала работы, продолжить "
           "по этому журналу нельзя"));
  if (reading.last_run_untrusted)
    throw Error(
        Tr("%1; по нему не узнать, на каком элементе остановилась работа: отложите журнал (кнопка «Отложить "
           "журнал» или rzk-cli run … --set-journal-aside) и задайте начало вручную",
           {DamageNotice(reading)}));
  const RunSettings& settings = reading.settings;
  // From here on element_portals has settings.elements entries, which the indexing below relies
  // on.
  if (static_cast<int>(element_portals.size()) != settings.elements)
    throw Error(Tr("Журнал работы говорит о %1 элементах матрицы %2, а в проекте их %3",
                   {IntToStr(settings.elements), IntToStr(settings.matrix),
                    IntToStr(static_cast<long long>(element_portals.size()))}));
  // The journal's header line is sealed like any other: a run line of another matrix shape, or with places
  // outside it, is refused rather than worked out into elements that do not exist.
  if (settings.row_length != row_length)
    throw Error(Tr("Журнал работы говорит о рядах по %1 элементов в матрице %2, а в проекте ряды по %3",
                   {IntToStr(settings.row_length), IntToStr(settings.matrix), IntToStr(row_length)}));
  // Rounded up so that a short last row counts: 25 elements in rows of 10 give (25 + 9) / 10 = 3
  // rows.
  const int rows = row_length > 0 ? (settings.elements + row_length - 1) / row_length : 0;
  for (const auto& [place, option] : {std::pair{settings.from, "from"}, std::pair{settings.to, "to"}})
    if (place && (place->row < 1 || place->row > rows || place->column < 1 || place->column > row_length))
      throw Error(Tr("Журнал работы называет позицию %1 (ряд %2, колонка %3), которой нет в матрице %4 (%5 x %6)",
                     {option, IntToStr(place->row), IntToStr(place->column), IntToStr(settings.matrix), IntToStr(rows),
                      IntToStr(row_length)}));
  ResumePoint point;
  bool on_table = false;  // a tile was taken or laid: the run left something that a new one would lay over
  point.settings = settings;
  int last = -1;
  for (const JournalReading::Element& element : reading.elements) {
    // Checked before the index is used on element_portals in the next test.
    if (element.index < 0 || element.index >= settings.elements)
      throw Error(Tr("Журнал работы называет элемент %1, которого нет в матрице", {IntToStr(element.index)}));
    if (const int p = element_portals[static_cast<std::size_t>(element.index)]; element.portal != p)
      throw Error(Tr("Журнал работы называет для элемента %1 портал %2, а в проекте у него портал %3",
                     {IntToStr(element.index + 1), IntToStr(element.portal), IntToStr(p)}));
    on_table = on_table || element.stand != ElementStand::PutBack;
    if (element.stand == ElementStand::Down) point.down.push_back(element.index);
    // These three states leave open where the tile is, so the element is handed back as
    // unconfirmed and not added to `down`. unconfirmed_taken is false only for Fetching, where no
    // record says that the gripper closed on the tile.
    if (element.stand == ElementStand::Fetching || element.stand == ElementStand::Taken ||
        element.stand == ElementStand::Unknown) {
      // Only one tile is ever in hand; two in doubt would mean a journal written by something else.
      if (point.unconfirmed)
        throw Error(
            Tr("Журнал работы не читается: под вопросом два элемента, %1 и %2; отложите журнал (кнопка «Отложить "
               "журнал» или rzk-cli run … --set-journal-aside) и задайте начало вручную",
               {IntToStr(*point.unconfirmed + 1), IntToStr(element.index + 1)}));
      point.unconfirmed = element.index;
      point.unconfirmed_taken = element.stand != ElementStand::Fetching;
    }
    // An element put back does not move the end of the work forward, so the search below can offer
    // it again when nothing later was touched.
    if (element.stand != ElementStand::PutBack) last = std::max(last, element.index);
  }
  // A place in the empty part of a short last row can pass the row and column checks; the minimum
  // keeps the loop inside element_portals.
  const int stop =
      settings.to ? std::min(ElementAt(*settings.to, settings.row_length), settings.elements) : settings.elements;
  // Nothing taken or laid: the table is as the run found it, and a new run is the same as going on.
  if (!on_table) return std::nullopt;
  // Equal to the number of elements, this means that none is left to lay. It stays so when the
  // loop finds no element of a selected portal.
  point.next = settings.elements;
  for (int k = last + 1; k < stop; ++k) {
    const int p = element_portals[static_cast<std::size_t>(k)];
    if (!settings.only_selected ||
        std::find(settings.portals.begin(), settings.portals.end(), p) != settings.portals.end()) {
      point.next = k;
      break;
    }
  }
  // With no element left a run can still need an answer about its unconfirmed tile, so the point
  // is returned for that alone.
  if (point.next >= settings.elements && !point.unconfirmed) return std::nullopt;
  return point;
}

std::string ResumeCaption(int index, int row_length) {
  const MatrixPlace place = PlaceOf(index, row_length);
  return Tr("Продолжить с элемента %1 (ряд %2, колонка %3)",
            {IntToStr(index + 1), IntToStr(place.row), IntToStr(place.column)});
}

// Puts the journal next to the project when its folder can be written to, and otherwise in a state
// folder of the user. The flag in the result tells the two cases apart.
JournalLocation JournalLocationFor(const std::string& project_path) {
  const std::string folder = FolderOf(project_path);
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return {project_path + ".journal", true};
  std::string state;
  // A relative XDG_STATE_HOME is passed over, since it would mean another folder for each working
  // directory.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
    state = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    state = std::string(home) + "/.local/state";
  } else {
    state = "/tmp";
  }
  state += "/rzk";
  MakeFolders(state);
  // The resolved folder is hashed, so one project reached through a symbolic link or a relative
  // path finds the same journal. If realpath fails, the folder is hashed as it was given.
  char* absolute = ::realpath(folder.c_str(), nullptr);
  const std::string where = absolute ? absolute : folder;
  std::free(absolute);
  const std::size_t slash = project_path.rfind('/');
  const std::string name = slash == std::string::npos ? project_path : project_path.substr(slash + 1);
  // Two projects of one name in different folders keep journals of their own.
  return {state + "/" + name + "." + Hex(Fnv1a(where), 16).substr(0, 8) + ".journal", false};
}

// Opens the journal, locks it and removes a torn end before the first record can be written. An
// empty `flush` selects fdatasync; a replacement must likewise return false on failure and leave
// the reason in errno.
JournalWriter::JournalWriter(const std::string& path, DiskFlush flush)
    : path_(path), flush_(flush ? std::move(flush) : [](int fd) { return ::fdatasync(fd) == 0; }) {
  // Not blocking on the open itself: a FIFO put at the journal's path would wait there for a reader.
  RefuseIrregularJournal(path);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) throw Error(Tr("Не удалось открыть журнал работы \"%1\": %2", {path, SystemErrorText(errno)}));
  // The destructor does not run when a constructor throws, so the descriptor has to be closed
  // here.
  const auto refuse = [this](const std::string& text) {
    ::close(fd_);
    throw Error(text);
  };
  struct stat status {};
  // Asked again of the open descriptor, because the path may have come to name something else
  // since the check before the open.
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
    refuse(Tr("Журнал работы \"%1\" не обычный файл: работа по нему не ведётся", {path}));
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // The lock lasts until the descriptor is closed, so it covers the writer's whole life. It is
  // taken before the file is read: otherwise a line that another writer was halfway through would
  // look torn and be cut off.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      refuse(
          Tr("Журнал работы \"%1\" занят: по этому проекту уже идёт работа (в этом окне, другом окне или "
             "rzk-cli); две работы одного проекта сразу не ведутся",
             {path}));
    refuse(Tr("Не удалось закрепить журнал работы \"%1\": %2", {path, SystemErrorText(errno)}));
  }
  // A torn last line is cut off, or the next record would be glued to it.
  const std::string text = ReadWholeFile(path);
  std::size_t keep = text.size();
  if (!text.empty()) {
    // Searches from the last character but one, to pass over the newline that closes the last
    // line. For "a\nbb\n" it finds position 1, so the last line starts at 2 and is "bb".
    const std::size_t before = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    const bool closed = text.back() == '\n';
    const std::string_view line = std::string_view(text).substr(start, text.size() - start - (closed ? 1 : 0));
    if (!closed || !Unsealed(line)) {
      keep = start;
      torn_cut_ =
          static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n')) + 1;
    }
  }
  // The file is open for appending, so the next write goes to the new end.
  if (keep != text.size() && ::ftruncate(fd_, static_cast<off_t>(keep)) != 0) {
    const int saved = errno;
    ::close(fd_);
    throw Error(Tr("Не удалось обрезать оборванную строку журнала \"%1\": %2", {path, SystemErrorText(saved)}));
  }
  // Started last, when the descriptor is ready and nothing after it can throw: destroying a
  // std::thread that is still joinable would end the program.
  flusher_ = std::thread([this] { FlushInTheBackground(); });
}

JournalWriter::~JournalWriter() {
  {
    // closing_ is set under the mutex so that the thread cannot miss it between testing its
    // condition and going to sleep. The join comes before the close because the thread may still
    // be flushing this descriptor.
    MutexLock lock(flush_mutex_);
    closing_ = true;
  }
  flush_changed_.notify_all();
  flusher_.join();
  ::close(fd_);
}

void JournalWriter::FlushInTheBackground() {
  MutexLock lock(flush_mutex_);
  for (;;) {
    lock.Wait(flush_changed_, [this]() REQUIRES(flush_mutex_) { return written_ > flushed_ || closing_; });
    // When the writer closes with counted records still waiting, the loop flushes them first and
    // leaves on the next pass.
    if (written_ == flushed_ && closing_) return;
    // The target is fixed before the flush: a record appended while it runs may not be covered, so
    // it must not be counted as flushed.
    const std::uint64_t target = written_;
    lock.Unlock();
    // One flush covers every record written before it; the work thread goes on appending meanwhile.
    const bool flushed = flush_(fd_);
    // Taken before the mutex is locked again, which could change errno.
    const int saved = errno;
    lock.Lock();
    if (flushed) {
      flushed_ = target;
    } else {
      // The first failure is the one told; nobody may wait for a flush that will not come, after it either.
      if (flush_error_.empty())
        flush_error_ = Tr("Не удалось записать журнал работы на диск \"%1\": %2", {path_, SystemErrorText(saved)});
      // Counts as flushed only to wake the waiters; flush_error_ is not cleared, so this and each
      // later AwaitDurable throws instead of reporting success.
      flushed_ = written_;
    }
    flush_changed_.notify_all();
  }
}

void JournalWriter::AwaitDurable() {
  const auto begin = std::chrono::steady_clock::now();
  MutexLock lock(flush_mutex_);
  // Waits for the records counted up to this moment and not for later ones, so steady appending by
  // others cannot hold the caller here.
  const std::uint64_t target = written_;
  lock.Wait(flush_changed_, [&]() REQUIRES(flush_mutex_) { return flushed_ >= target; });
  waited_ns_.fetch_add(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count(),
      std::memory_order_relaxed);
  if (!flush_error_.empty()) throw Error(flush_error_);
}

// Adds the version, the time and the seal and writes the line. The callers hold mutex_, which
// keeps two lines from mixing when a write needs several calls.
void JournalWriter::Append(const std::string& record, Flush flush) {
  const std::string line = SealedJournalLine(std::string(kVersion) + " " + record + " time=" + TimeNow());
  std::size_t done = 0;
  while (done < line.size()) {
    // A write may take part of the line, so the loop goes on from where it stopped; an interrupted
    // call is repeated.
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error(Tr("Не удалось записать журнал работы \"%1\": %2", {path_, SystemErrorText(errno)}));
    done += static_cast<std::size_t>(n);
  }
  // The line is in the file but not counted, so it wakes nobody. It reaches the disk with the next
  // flush, which covers the whole file.
  if (flush == Flush::Later) return;
  {
    MutexLock lock(flush_mutex_);
    written_ = ++appended_;
  }
  flush_changed_.notify_all();
  if (flush == Flush::Now) AwaitDurable();
}

// Returns after the run line has been flushed, or throws, so a run does not go on without its
// settings on disk. The keys must match those in SettingsOf; an empty profile is left out, and a
// given one must have no spaces, since Split cuts there.
void JournalWriter::BeginRun(const ProjectBinding& binding, const RunSettings& settings) {
  MutexLock lock(mutex_);
  matrix_ = settings.matrix;
  fetching_ = {};
  Append("run size=" + IntToStr(static_cast<long long>(binding.size)) + " hash=" + Hex(binding.hash, 16) +
             " matrix=" + IntToStr(settings.matrix) + " kind=" + (settings.kind == RunKind::Laying ? "lay" : "burn") +
             " portals=" + PortalsText(settings) + " from=" + PlaceText(settings.from) +
             " to=" + PlaceText(settings.to) + " first=" + IntToStr(settings.first) +
             " elements=" + IntToStr(settings.elements) + " row=" + IntToStr(settings.row_length) +
             (settings.profile.empty() ? "" : " profile=" + settings.profile),
         Flush::Now);
}

// Sets the matrix number that later element records carry. A resume line does not reset the
// reader's elements, so the records before and after it count as one run.
void JournalWriter::Resume(int matrix, int from) {
  MutexLock lock(mutex_);
  matrix_ = matrix;
  fetching_ = {};
  Append("resume from=" + IntToStr(from), Flush::Now);
}

void JournalWriter::ElementRecord(int index, int portal, const char* taken, const char* down, Flush flush) {
  Append("element matrix=" + IntToStr(matrix_) + " index=" + IntToStr(index) + " portal=" + IntToStr(portal) +
             " taken=" + taken + " down=" + down,
         flush);
}

// Closes a trip that ended without a tile: the element is recorded as put back and will not come
// up as unconfirmed. A tile already taken gets no such record, so its last state stays "in hand"
// and has to be asked about.
void JournalWriter::SettleFetching() {
  if (fetching_.index >= 0 && !fetching_.taken)
    ElementRecord(fetching_.index, fetching_.portal, "0", "0", Flush::Later);
  fetching_ = {};
}

// The one flush per tile starts as the head sets off for it, and carries the previous tile's `down` record:
// it has the whole trip to the portal and on to the place to reach the disk before the gripper opens.
void JournalWriter::Fetching(int index, int portal) {
  MutexLock lock(mutex_);
  // A repeated call for the same element adds no second record and starts no second flush.
  if (fetching_.index == index) return;
  fetching_ = {index, portal, false};
  ElementRecord(index, portal, "?", "0", Flush::Background);
}

void JournalWriter::Taken(int index, int portal) {
  MutexLock lock(mutex_);
  // Tells SettleFetching that the gripper holds the tile, so that a stop does not record it as
  // returned.
  if (fetching_.index == index) fetching_.taken = true;
  ElementRecord(index, portal, "1", "0", Flush::Later);
}

// Not flushed by itself: if the power fails first, the disk may still show the tile as fetched,
// and resuming then asks about it.
void JournalWriter::PutDown(int index, int portal) {
  MutexLock lock(mutex_);
  fetching_ = {};
  ElementRecord(index, portal, "1", "1", Flush::Later);
}

// Burning has no trip to a portal whose flush could carry this record along, so it starts one of
// its own, without waiting for it.
void JournalWriter::Burnt(int index, int portal) {
  MutexLock lock(mutex_);
  ElementRecord(index, portal, "1", "1", Flush::Background);
}

// Replaces the element's earlier state with taken=0, down=0, which UnfinishedRun treats as an
// element not laid.
void JournalWriter::PutBack(int index, int portal) {
  MutexLock lock(mutex_);
  fetching_ = {};
  ElementRecord(index, portal, "0", "0", Flush::Later);
}

// Flushed before it returns, as this doubt about the tile has to outlast a power cut that follows.
void JournalWriter::InHandUnknown(int index, int portal) {
  MutexLock lock(mutex_);
  fetching_ = {};
  ElementRecord(index, portal, "1", "?", Flush::Now);
}

void JournalWriter::Stopped(int at, const std::string& reason) {
  MutexLock lock(mutex_);
  // Settled before the stop line, and flushed together with it by the one flush below.
  SettleFetching();
  Append("stop at=" + IntToStr(at) + " reason=" + reason, Flush::Now);
}

void JournalWriter::Finished() {
  MutexLock lock(mutex_);
  SettleFetching();
  // The reader takes this line as the end of the run, after which UnfinishedRun offers nothing to
  // continue.
  Append("end", Flush::Now);
}

}  // namespace rzk
