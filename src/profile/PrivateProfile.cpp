/*
 * Holds an INI file as its original lines, grouped by section, with indexes from folded names to
 * positions. Parse decodes the bytes to UTF-8, cuts them into lines and hands each to AddLine,
 * which files it under the section opened last. Lookups go through the section index, then the
 * section's key index, and split the stored line again to get the value. WriteString changes or
 * adds one line and leaves the rest alone, so Serialize can give back the untouched lines in their
 * old order. Positions stay valid because lines and sections are only appended or rewritten in
 * place, never removed.
 */
#include "profile/PrivateProfile.h"

#include <algorithm>
#include <iterator>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

// Parse strips this mark so that it does not become part of the first line, where it would hide a
// leading "[". Serialize puts it back.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Names compare without regard to ASCII case; the profile's names are all ASCII.
std::string Fold(std::string_view name) {
  // Only the bytes A to Z change, so the bytes of multi-byte UTF-8 characters pass through intact.
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Runs after trimming, so quotes are what preserves outer blanks: "' 1'" in the file gives " 1".
// The size test keeps a lone quote character from being taken for both ends of a pair.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return std::string(value);
}

// The key name and the value of a key line, both trimmed; nothing for a line that holds no key.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};
// The result holds views into `raw`, so it must not outlive that text. Only the first "=" splits:
// "a = b=c" gives key "a" and value "b=c", while "=5" has no name and is no key line.
std::optional<KeyLine> SplitKeyLine(std::string_view raw) {
  const std::string_view trimmed = Trim(raw);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(trimmed.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, Trim(trimmed.substr(equals + 1))};
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

PrivateProfile PrivateProfile::Parse(std::string_view bytes) {
  PrivateProfile profile;
  std::string text;
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    profile.encoding_ = Encoding::kUtf8WithBom;
    text = bytes.substr(kUtf8Bom.size());
  } else {
    // Windows-1251 bytes are often valid UTF-8 as well; only the mark tells the two apart.
    text = Cp1251ToUtf8(bytes);
  }
  std::size_t start = 0;
  // Text that ends in a line break adds no empty last line, because `start` then equals the size.
  // A document that is loaded and saved repeatedly therefore does not grow.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      profile.AddLine(std::string_view(text).substr(start));
      break;
    }
    profile.AddLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // CR LF counts as one break; without this step each such line would be followed by a false
    // blank one.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return profile;
}

PrivateProfile PrivateProfile::FromFile(const std::string& path) {
  return Parse(ReadWholeFile(path, FileKind::kProfile));
}

void PrivateProfile::AddLine(std::string_view raw) {
  const std::string_view trimmed = Trim(raw);
  if (!trimmed.empty() && trimmed.front() == '[') {
    std::string_view name = trimmed.substr(1);
    // The last "]" closes the name, so "[a]b]" opens section "a]b".
    if (const std::size_t close = name.rfind(']'); close != std::string_view::npos) name = name.substr(0, close);
    Section section;
    section.name = std::string(Trim(name));
    // Kept as read: a header is rewritten only when the document adds it.
    section.lines.push_back(Line{std::string(raw)});
    // try_emplace leaves an earlier section of the same name in the index. The later one is still
    // stored, so its lines are written back, but lookups do not reach it.
    index_.try_emplace(Fold(section.name), sections_.size());
    sections_.push_back(std::move(section));
    return;
  }
  // There is always a last section: element 0 exists from construction and takes the lines before
  // the first header. It has no entry in index_.
  Section& section = sections_.back();
  if (trimmed.empty()) {
    // Compared untrimmed, so an empty line and a line of blanks stay separate entries and come
    // back exactly as read.
    if (!section.trailing.empty() && section.trailing.back().text == raw)
      ++section.trailing.back().repeat;
    else
      section.trailing.push_back(Line{std::string(raw)});
    return;
  }
  // A non-blank line: the blank lines before it are no longer at the end of the section.
  std::move(section.trailing.begin(), section.trailing.end(), std::back_inserter(section.lines));
  section.trailing.clear();
  // The position is taken before the line is pushed, so it is the index the line is about to get.
  // A repeated key keeps its first position.
  if (const std::optional<KeyLine> key = SplitKeyLine(raw))
    section.keys.try_emplace(Fold(key->key), section.lines.size());
  section.lines.push_back(Line{std::string(raw)});
}

const PrivateProfile::Section* PrivateProfile::FindSection(std::string_view name) const {
  const auto it = index_.find(Fold(name));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

PrivateProfile::Section* PrivateProfile::FindSection(std::string_view name) {
  const auto it = index_.find(Fold(name));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

bool PrivateProfile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::optional<std::string> PrivateProfile::Find(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (!found) return std::nullopt;
  const auto it = found->keys.find(Fold(key));
  if (it == found->keys.end()) return std::nullopt;
  // The split result is used unchecked because `keys` refers only to lines entered as key lines.
  return Unquote(SplitKeyLine(found->lines[it->second].text)->value);
}

std::string PrivateProfile::ReadString(std::string_view section, std::string_view key,
                                       std::string_view fallback) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *std::move(value) : std::string(fallback);
}

int PrivateProfile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = Find(section, key);
  return value ? StrToIntDef(*value, fallback) : fallback;
}

// Both checks on the value come before the first change, which is what leaves the document
// unchanged on an Error.
void PrivateProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(value))
    throw Error(Tr("Значение ключа \"%1\" содержит перевод строки, а строка профиля его не вмещает", {key}));
  if (encoding_ == Encoding::kCp1251) {
    bool lossless = true;
    Utf8ToCp1251(value, &lossless);
    if (!lossless)
      throw Error(Tr("Значение \"%1\" ключа \"%2\" содержит символы, которых нет в кодировке профиля Windows-1251",
                     {value, key}));
  }
  Section* target = FindSection(section);
  if (!target) {
    Section added;
    added.name = std::string(section);
    added.lines.push_back(Line{"[" + added.name + "]"});
    index_.try_emplace(Fold(section), sections_.size());
    sections_.push_back(std::move(added));
    // Taken after push_back, which may move the sections to new storage.
    target = &sections_.back();
  }
  if (const auto it = target->keys.find(Fold(key)); it != target->keys.end()) {
    Line& line = target->lines[it->second];
    // The new text is complete before it replaces the old one, into which the split key points.
    // Indentation, blanks around "=" and quotes are not carried over: "  Step = '5'" set to 7
    // becomes "Step=7".
    line.text = std::string(SplitKeyLine(line.text)->key) + "=" + std::string(value);
    return;
  }
  // After the last non-blank line, so blank lines that part the section from the next one stay there.
  target->keys.emplace(Fold(key), target->lines.size());
  target->lines.push_back(Line{std::string(key) + "=" + std::string(value)});
}

void PrivateProfile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, IntToStr(value));
}

// Visits the lines in file order, each section's trailing blanks after its other lines, and
// expands a repeated blank line into as many visits as it stands for.
template <typename Visit>
void PrivateProfile::ForEachLine(Visit visit) const {
  const auto visit_all = [&](const std::vector<Line>& lines) {
    for (const Line& line : lines)
      for (std::size_t i = 0; i < line.repeat; ++i) visit(line.text);
  };
  for (const Section& section : sections_) {
    visit_all(section.lines);
    visit_all(section.trailing);
  }
}

std::vector<std::string> PrivateProfile::Lines() const {
  std::vector<std::string> lines;
  ForEachLine([&](const std::string& text) { lines.push_back(text); });
  return lines;
}

// Joins everything as UTF-8 first and converts once at the end. A last line that had no line end
// in the file gains one.
std::string PrivateProfile::Serialize() const {
  std::string text;
  ForEachLine([&](const std::string& line) {
    text += line;
    text += "\r\n";
  });
  switch (encoding_) {
    case Encoding::kCp1251:
      return Utf8ToCp1251(text);
    case Encoding::kUtf8WithBom:
      return std::string(kUtf8Bom) + text;
  }
  return text;
}

}  // namespace rzk
