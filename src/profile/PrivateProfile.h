#pragma once
// A private-profile INI document: the machine profile's file format, with the reading and writing rules
// that INI files written on the shop PCs have always followed.
//
// Reading
//   - Lines end in CR, LF or CR LF; each line is trimmed of blanks and tabs before it is looked at.
//   - A line that begins with "[" opens a section; its name is the text between "[" and the last "]"
//     (to the end of the line when there is no "]"), trimmed.
//   - A line that contains "=" is a key line: the name is the text before the first "=", the value the
//     text after it, both trimmed. A key line before the first section belongs to no section. Lines that
//     begin with ";" are comments; other lines without "=" are kept but carry nothing.
//   - Section and key names match without regard to ASCII case; when a name occurs twice, the first wins.
//   - One pair of equal quotes (' or ") around a value of two or more characters is removed.
//   - An integer is the whole value converted by StrToInt ("12abc" gives the default, " 12" gives 12).
//   - The bytes are Windows-1251 text, also when they happen to be valid UTF-8 as well ("П№" is CF B9).
//     Only a file that starts with the UTF-8 byte-order mark is read as UTF-8. Inside the program every
//     text is UTF-8.
//
// Writing
//   - An existing key is replaced where it stands as "name=value" and keeps the spelling of its name.
//   - A new key goes after the last non-blank line of its section, so blank lines that part it from the
//     next section stay where they are. A new section is appended at the end of the document.
//   - Every other line (comments, unknown keys, keys nobody reads any more) is kept as it was, in order.
//   - Lines are written with CR LF, in the encoding the document was read in (Windows-1251 for a new one;
//     a UTF-8 document keeps its byte-order mark).
//
// Cost: reading, writing a key and serialising are linear in the size of the document; a run of equal
// blank lines is held as one entry, so a file of blank lines takes little memory.
//
// Not thread-safe: one document is used by one thread at a time.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rzk {

class PrivateProfile {
 public:
  enum class Encoding { kCp1251, kUtf8WithBom };

  // An empty document; written in Windows-1251.
  PrivateProfile() = default;

  // Never fails: any bytes are a document, possibly without sections.
  static PrivateProfile Parse(std::string_view bytes);
  // Reads and parses a file. Throws Error naming the file when it does not exist, cannot be read, is no
  // regular file or is larger than a profile can be (FileKind::kProfile).
  static PrivateProfile FromFile(const std::string& path);

  // The document as file bytes, every line ended by CR LF.
  std::string Serialize() const;
  Encoding encoding() const { return encoding_; }

  bool HasSection(std::string_view section) const;
  // The value of the first matching key of the first matching section, trimmed and unquoted.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // `fallback` when the key is missing; an empty value gives "".
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // `fallback` when the key is missing or its value is not an integer.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;

  // Sets a key by the writing rules above. Throws Error when the value holds a line break, which would
  // split the line, or a character that a Windows-1251 document cannot store; the document is then
  // unchanged. REQUIRES: `section` and `key` are non-empty names without "]", "=" or line breaks.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);

  // The lines as they will be written, without line ends. For tests and diagnostics.
  std::vector<std::string> Lines() const;

 private:
  struct Line {
    std::string text;        // as read, untrimmed, UTF-8; a key line's key and value are read from it
    std::size_t repeat = 1;  // a blank line: how many equal ones follow each other here
  };
  struct Section {
    std::string name;            // as spelt in its header; empty for the lines before the first header
    std::vector<Line> lines;     // the header, if any, up to the last non-blank line
    std::vector<Line> trailing;  // the blank lines after that; new keys go before them
    std::unordered_map<std::string, std::size_t> keys;  // folded name -> first line of `lines` with it
  };

  template <typename Visit>
  void ForEachLine(Visit visit) const;

  void AddLine(std::string_view raw);
  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);

  Encoding encoding_ = Encoding::kCp1251;
  std::vector<Section> sections_{Section{}};            // [0]: the lines before the first header
  std::unordered_map<std::string, std::size_t> index_;  // folded name -> first section with it
};

}  // namespace rzk
