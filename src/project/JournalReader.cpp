/*
 * Turns journal text into the state of its last run. Each line must first pass its checksum in
 * Unsealed; Split then cuts it into a type and fields, and ReadJournalText applies it to the
 * reading built so far. Each `run` record starts that state afresh, while the damage list covers
 * the whole text. Helpers report a bad field by throwing LineError, which the reading loop turns
 * into a damage entry, or into an Error when the line is of another version. ReadJournalFile adds
 * the file checks, and DamageNotice words the damage for the operator.
 */
#include "project/JournalReader.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/JournalLocation.h"

namespace rzk {

namespace {

using journal_format::kMagic;
using journal_format::kVersion;
using journal_format::ParseHex;
using journal_format::Unsealed;

// The fields of one record: its type and key=value pairs.
struct Record {
  std::string type;
  // The transparent comparison lets Field look up a plain C string without building a std::string
  // for it.
  std::map<std::string, std::string, std::less<>> fields;
};

// Kept apart from Error on purpose: the reading loop catches this type for each line and goes on,
// while an Error leaves ReadJournalText.
class LineError {
 public:
  explicit LineError(std::string reason, bool of_another_version = false)
      : what(std::move(reason)), other_version(of_another_version) {}
  std::string what;
  bool other_version;  // not damage: a journal that this program does not read at all
};

// The reference points into `record`, so it is good only as long as the record lives.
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

// "-" means that no position was set, which differs from a missing field, an error. "3,7" gives
// row 3, column 7.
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

RunSettings SettingsOf(const Record& record) {
  RunSettings settings;
  settings.matrix = IntField(record, "matrix");
  const std::string& kind = Field(record, "kind");
  if (kind != "lay" && kind != "burn") throw LineError(Tr("вид работы '%1' неизвестен", {kind}));
  settings.kind = kind == "lay" ? RunKind::Laying : RunKind::Burning;
  const std::string& portals = Field(record, "portals");
  // "all" leaves only_selected off; "none" sets it with an empty list, so a selection of nothing
  // is not mistaken for work on every portal.
  settings.only_selected = portals != "all";
  if (settings.only_selected && portals != "none") {
    // For "3,12" the first pass finds the comma at 1 and reads "3"; the second begins at 2, finds
    // no comma, reads "12" and leaves the loop.
    std::size_t begin = 0;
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

Record Split(std::string_view record) {
  Record out;
  std::size_t begin = 0;
  int n = 0;
  // With `<=` an empty record still yields one empty token and is refused as no journal line. Two
  // spaces in a row, or one at the end, also yield an empty token, which fails for want of '='.
  while (begin <= record.size()) {
    std::size_t end = record.find(' ', begin);
    if (end == std::string_view::npos) end = record.size();
    const std::string_view token = record.substr(begin, end - begin);
    if (n == 0) {
      // The version is judged before any field, as another version may lay out its fields
      // differently: "RZKJ2" would stop the whole reading, while a word without the magic is
      // damage to this line alone.
      if (token != kVersion) {
        if (token.substr(0, kMagic.size()) == kMagic)
          throw LineError(Tr("журнал другой версии программы (%1)", {token}), true);
        throw LineError(Tr("это не строка журнала"));
      }
    } else if (n == 1) {
      out.type = token;
    } else {
      const std::size_t eq = token.find('=');
      if (eq == std::string_view::npos) throw LineError(Tr("поле без значения"));
      // The token is cut at its first '=', so a value may hold more of them; of two fields with
      // one key, emplace keeps the first.
      out.fields.emplace(std::string(token.substr(0, eq)), std::string(token.substr(eq + 1)));
    }
    ++n;
    begin = end + 1;
  }
  if (n < 2) throw LineError(Tr("нет вида записи"));
  return out;
}

ElementStand StandOf(const Record& record) {
  const std::string& taken = Field(record, "taken");
  const std::string& down = Field(record, "down");
  // `down` decides before `taken` is looked at, so taken tells stands apart only while down=0: 1
  // is Taken, 0 is PutBack, ? is Fetching.
  if (down == "1") return ElementStand::Down;
  if (down == "?") return ElementStand::Unknown;
  if (down != "0") throw LineError(Tr("поле down не 0, 1 или ?"));
  if (taken == "1") return ElementStand::Taken;
  if (taken == "0") return ElementStand::PutBack;
  if (taken == "?") return ElementStand::Fetching;
  throw LineError(Tr("поле taken не 0, 1 или ?"));
}

}  // namespace

JournalReading ReadJournalText(std::string_view text) {
  JournalReading reading;
  // Keyed by element index: a later record replaces an earlier one, and the final copy comes out
  // in ascending order.
  std::map<int, JournalReading::Element> elements;
  // Of the last run: the line of its last element record, its first damaged line, the highest element
  // recorded before that, and whether a record after it went back or named another matrix.
  int last_element_line = 0;
  // Zero stands for no damage in this run, which works because line numbers start from 1.
  int first_damage = 0;
  int highest_before_damage = -1;
  bool went_back = false;
  int line_number = 0;
  std::size_t begin = 0;
  const auto damage = [&](std::string what) {
    if (reading.damaged.size() < JournalReading::kDamageKept) reading.damaged.push_back({line_number, std::move(what)});
    ++reading.damaged_count;
    reading.last_damaged_line = line_number;
    if (!first_damage) first_damage = line_number;
  };
  while (begin < text.size()) {
    ++line_number;
    const std::size_t newline = text.find('\n', begin);
    // True for the final line whether or not it is closed by '\n'. An unclosed final line counts
    // as torn even if its checksum holds, the same rule by which JournalWriter cuts it off.
    const bool last = newline == std::string_view::npos || newline + 1 == text.size();
    const std::string_view line =
        text.substr(begin, newline == std::string_view::npos ? std::string_view::npos : newline - begin);
    begin = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::optional<std::string_view> record = Unsealed(line);
    // A line cut short by a power cut (no end of line, or blocks that never reached the disk) is only
    // possible at the end; anywhere else it is damage.
    if (!record || newline == std::string_view::npos) {
      if (last) {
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
        // Every field is parsed before `reading` is touched, so a `run` record that makes no sense
        // leaves the earlier run's state whole and is listed as damage.
        const RunSettings settings = SettingsOf(r);
        reading.has_run = true;
        reading.finished = false;
        reading.binding = {static_cast<std::uint64_t>(size), hash};
        reading.settings = settings;
        elements.clear();
        last_element_line = first_damage = 0;
        highest_before_damage = -1;
        went_back = false;
      } else if (!reading.has_run) {
        throw LineError(Tr("запись до начала работы"));
      } else if (r.type == "element") {
        // All the fields are read before the map changes, so a bad record cannot leave an element
        // half updated.
        const JournalReading::Element element{IntField(r, "index"), IntField(r, "portal"), StandOf(r)};
        const int matrix = IntField(r, "matrix");
        if (!first_damage)
          highest_before_damage = std::max(highest_before_damage, element.index);
        else if (element.index < highest_before_damage || matrix != reading.settings.matrix)
          went_back = true;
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
  // Damage followed by later elements in order is tolerated: elements 4 and 5, a damaged line,
  // then element 6 stays trusted. Had element 2 followed, it would lie below the highest index, 5,
  // and the run would be untrusted. A torn last line is not counted as damage here.
  for (const auto& [index, element] : elements) reading.elements.push_back(element);
  reading.last_run_untrusted =
      reading.has_run && first_damage && (went_back || reading.last_damaged_line > last_element_line);
  return reading;
}

std::string DamageNotice(const JournalReading& reading) {
  if (reading.damaged.empty()) return "";
  std::string lines;
  for (std::size_t k = 0; k < reading.damaged.size(); ++k)
    lines += (k ? ", " : "") + IntToStr(reading.damaged[k].line) + " (" + reading.damaged[k].what + ")";
  // With seven damaged lines, five are listed with their reasons and the remaining two only as a
  // number.
  if (reading.damaged_count > static_cast<long long>(reading.damaged.size()))
    lines += Tr(" и ещё %1", {IntToStr(reading.damaged_count - static_cast<long long>(reading.damaged.size()))});
  return reading.damaged_count == 1 ? Tr("Журнал работы повреждён: строка %1 не читается и не учтена", {lines})
                                    : Tr("Журнал работы повреждён: строки %1 не читаются и не учтены", {lines});
}

JournalReading ReadJournalFile(const std::string& path) {
  if (!FileExists(path)) return {};
  // Done before the reading, since opening a FIFO to read could wait without end.
  RefuseIrregularJournal(path);
  try {
    return ReadJournalText(ReadWholeFile(path));
  } catch (const Error& e) {
    // ReadJournalText knows no file name, so the path is added to its message here.
    throw Error(std::string(e.what()) + " (" + path + ")");
  }
}

}  // namespace rzk
