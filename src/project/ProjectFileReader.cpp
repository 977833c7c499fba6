#include "project/ProjectFileReader.h"

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"

namespace rzk {
namespace {

enum class TextEncoding { kUtf8, kCp1251, kLatin1, kDetectByMark };

std::string Lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of encoding="..." in the declaration at the very start of the text, "" when there is none.
std::string DeclaredEncoding(std::string_view text) {
  if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !IsXmlSpace(text[5])) return "";
  const std::size_t end = text.find("?>");
  const std::string_view declaration = text.substr(0, end == std::string_view::npos ? text.size() : end);
  std::size_t found = 0;
  while ((found = declaration.find("encoding", found)) != std::string_view::npos) {
    const bool starts_word = found > 0 && IsXmlSpace(declaration[found - 1]);
    std::size_t i = found + 8;
    found = i;
    if (!starts_word) continue;
    while (i < declaration.size() && IsXmlSpace(declaration[i])) ++i;
    if (i >= declaration.size() || declaration[i] != '=') continue;
    ++i;
    while (i < declaration.size() && IsXmlSpace(declaration[i])) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
    const char quote = declaration[i++];
    const std::size_t close = declaration.find(quote, i);
    if (close == std::string_view::npos) return "";
    return std::string(declaration.substr(i, close - i));
  }
  return "";
}

TextEncoding EncodingOf(std::string_view bytes, const std::string& source) {
  const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
  // Byte-order marks and the zero bytes of UTF-16/32 text without a mark: the XML library knows those.
  if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) || byte(0) == 0 || byte(1) == 0)
    return TextEncoding::kDetectByMark;
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return TextEncoding::kUtf8;
  const std::string declared = DeclaredEncoding(bytes);
  const std::string name = Lowercase(declared);
  if (name.empty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
    return TextEncoding::kUtf8;
  if (name == "windows-1251" || name == "cp1251" || name == "x-cp1251") return TextEncoding::kCp1251;
  if (name == "iso-8859-1" || name == "latin1" || name == "latin-1" || name == "iso8859-1")
    return TextEncoding::kLatin1;
  throw Error(Tr("Файл проекта \"%1\": кодировка \"%2\" не поддерживается", {source, declared}));
}

// "строка L, позиция C" of a byte offset, the column counted in characters.
std::string PlaceOf(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return Tr("строка %1, позиция %2", {std::to_string(line), std::to_string(column)});
}

// Offset of the first byte that is not part of a valid UTF-8 sequence, or npos.
std::size_t FirstInvalidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string_view::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size() || !IsValidUtf8(text.substr(i, length))) return i;
    i += length;
  }
  return std::string_view::npos;
}

// Where the first byte beyond ASCII is, from `i` on; the text's size when there is none. Eight bytes at a time.
std::size_t NextHighByte(std::string_view bytes, std::size_t i) {
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// A project file is ASCII but for a few names and labels: ASCII runs are copied whole and only the other
// bytes go through the code page table.
void AppendCp1251AsUtf8(std::string_view bytes, std::string& out) {
  std::size_t run = 0;
  for (std::size_t i = NextHighByte(bytes, 0); i < bytes.size(); i = NextHighByte(bytes, run)) {
    out.append(bytes.substr(run, i - run));
    out += Cp1251ToUtf8(bytes.substr(i, 1));
    run = i + 1;
  }
  out.append(bytes.substr(run));
}

std::string Cp1251TextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp1251AsUtf8(bytes, out);
  return out;
}

// Copies the element tree into `document`, freeing the library's nodes as it goes, so that the two trees
// are never both whole in memory.
void CopyElements(pugi::xml_node source_root, ProjectDocument& document) {
  struct Frame {
    pugi::xml_node source;
    ProjectDocument::NodeId target;
  };
  auto copy_attributes = [&](pugi::xml_node source, ProjectDocument::NodeId target) {
    for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
      document.SetAttribute(target, a.name(), a.value());
  };
  copy_attributes(source_root, document.Root());
  std::vector<Frame> open{{source_root, document.Root()}};
  while (!open.empty()) {
    pugi::xml_node parent = open.back().source;
    pugi::xml_node child = parent.first_child();
    while (child && child.type() != pugi::node_element) {
      const pugi::xml_node next = child.next_sibling();
      parent.remove_child(child);
      child = next;
    }
    if (!child) {
      open.pop_back();
      if (!open.empty()) open.back().source.remove_child(parent);
      continue;
    }
    const ProjectDocument::NodeId target = document.AppendChild(open.back().target, child.name());
    copy_attributes(child, target);
    open.push_back({child, target});
  }
}

// The general reading: the whole text in memory, parsed by the XML library. It takes what the plain reading
// leaves to it, and it says where a file that is no XML goes wrong.
ProjectDocument ReadGeneral(std::string bytes, const std::string& source) {
  const TextEncoding encoding = EncodingOf(bytes, source);
  std::string text;
  if (encoding == TextEncoding::kCp1251) {
    text = Cp1251TextToUtf8(bytes);
    std::string().swap(bytes);
  } else if (encoding == TextEncoding::kUtf8) {
    text = std::move(bytes);
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (const std::size_t bad = FirstInvalidUtf8(text); bad != std::string::npos)
      throw Error(Tr("Файл проекта \"%1\": текст не в кодировке UTF-8 (%2)", {source, PlaceOf(text, bad)}));
  } else {
    text = std::move(bytes);
  }

  pugi::xml_document parsed;
  pugi::xml_parse_result result;
  const unsigned options = pugi::parse_default;
  if (encoding == TextEncoding::kUtf8 || encoding == TextEncoding::kCp1251) {
    // Parsed in place: the library's nodes point into `text` instead of copying it.
    result = parsed.load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_utf8);
  } else {
    result = parsed.load_buffer(text.data(), text.size(), options,
                                encoding == TextEncoding::kLatin1 ? pugi::encoding_latin1 : pugi::encoding_auto);
  }
  if (!result) {
    const std::string place = encoding == TextEncoding::kDetectByMark
                                  ? Tr("позиция %1", {std::to_string(result.offset)})
                                  : PlaceOf(text, static_cast<std::size_t>(result.offset));
    throw Error(Tr("Файл проекта \"%1\" не является правильным XML: %2 (%3)", {source, result.description(), place}));
  }
  const pugi::xml_node root = parsed.document_element();
  if (!root) throw Error(Tr("Файл проекта \"%1\" не содержит ни одного элемента", {source}));
  ProjectDocument document(root.name());
  CopyElements(root, document);
  return document;
}

// The plain reading: a project file as we and any XML writer write it, read piece by piece straight into the
// document. It takes elements, attributes, blanks, text, comments and processing instructions (the XML
// declaration), the five entities and character references, in UTF-8 or Windows-1251; on anything else (a
// DOCTYPE, CDATA, other encodings, a fault of any kind) it gives up and the general reading reads the file
// from the start, so both readings always take the same files and give the same documents and messages.
struct LeftToGeneralReading {};
[[noreturn]] void LeaveIt() { throw LeftToGeneralReading{}; }

// Characters of names: letters, '_', ':' and every byte of a multi-byte character start one; digits, '-' and
// '.' may follow.
enum : std::uint8_t { kNameStart = 1, kNameRest = 2, kBlank = 4, kValueSpecial = 8 };
constexpr std::array<std::uint8_t, 256> kCharClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
    if (letter) table[c] |= kNameStart | kNameRest;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') table[c] |= kNameRest;
  }
  for (const char c : {' ', '\t', '\r', '\n'}) table[static_cast<std::uint8_t>(c)] |= kBlank;
  for (const char c : {'&', '\t', '\r', '\n'}) table[static_cast<std::uint8_t>(c)] |= kValueSpecial;
  return table;
}();
bool Is(char c, std::uint8_t what) { return (kCharClass[static_cast<std::uint8_t>(c)] & what) != 0; }

constexpr std::size_t kPiece = std::size_t{1} << 18;

// Reads up to `count` bytes, fewer only at the end of the text.
using ByteSource = std::function<std::size_t(char*, std::size_t)>;
std::size_t ReadFull(const ByteSource& source, char* out, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = source(out + got, count - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// Where a UTF-8 piece can be cut: before a sequence that the piece does not hold whole.
std::size_t WholeSequencesEnd(const char* text, std::size_t size) {
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<std::uint8_t>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

// A character reference's UTF-8 in place of its text, or nothing: the general reading judges the rest.
char* PutCharacter(std::uint32_t code, char* out) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) LeaveIt();
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The entity at `from` (just after its '&', before `end`), written at `out`; returns where the text goes on.
char* PutEntity(char* from, const char* end, char*& out) {
  const std::string_view rest(from, static_cast<std::size_t>(end - from));
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
  for (const auto& [name, c] : kNamed) {
    if (rest.starts_with(name)) {
      *out++ = c;
      return from + name.size();
    }
  }
  if (rest.empty() || rest[0] != '#') LeaveIt();
  const bool hex = rest.size() > 1 && rest[1] == 'x';
  std::size_t i = hex ? 2 : 1;
  std::uint32_t code = 0;
  const std::size_t first = i;
  for (; i < rest.size() && i - first < 7; ++i) {
    const char c = rest[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  if (i == first || i >= rest.size() || rest[i] != ';') LeaveIt();
  out = PutCharacter(code, out);
  return from + i + 1;
}

class PlainReading {
 public:
  PlainReading(TextEncoding encoding, ByteSource source) : encoding_(encoding), source_(std::move(source)) {}

  // Takes the first bytes of the text (read already, to learn the encoding).
  void Start(std::string_view first) {
    if (encoding_ == TextEncoding::kUtf8 && first.starts_with("\xEF\xBB\xBF")) first.remove_prefix(3);
    Append(first);
  }

  ProjectDocument Read() {
    for (;;) {
      const char* text = buffer_.data();
      const void* lt = std::memchr(text + pos_, '<', end_ - pos_);
      const std::size_t stop = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - text) : end_;
      // Text is dropped; outside the root element there may be none but blanks.
      if (open_.empty()) {
        for (std::size_t i = pos_; i < stop; ++i)
          if (!Is(text[i], kBlank)) LeaveIt();
      }
      pos_ = stop;
      if (!lt) {
        if (!More()) break;
        continue;
      }
      while (!Markup()) {
        if (!More()) LeaveIt();
      }
    }
    if (!document_ || !open_.empty()) LeaveIt();
    return std::move(*document_);
  }

 private:
  // The markup at pos_ ('<'), consumed whole; false when the buffer does not hold all of it yet.
  bool Markup() {
    char* text = buffer_.data();
    const char* at = text + pos_;
    const char* end = text + end_;
    if (end - at < 2) return false;
    const char kind = at[1];
    if (kind == '/') return EndTag(at, end);
    if (kind == '?') {
      const char* p = at + 2;
      if (p == end) return false;
      if (!Is(*p, kNameStart)) LeaveIt();
      while (p < end && Is(*p, kNameRest)) ++p;
      if (p == end || end - p < 2) return false;
      if (!Is(*p, kBlank) && !(p[0] == '?' && p[1] == '>')) LeaveIt();
      return SkipPast(p, end, "?>");
    }
    if (kind == '!') {
      if (end - at < 4) return false;
      if (at[2] != '-' || at[3] != '-') LeaveIt();  // a DOCTYPE or CDATA
      return SkipPast(at + 4, end, "-->");
    }
    if (!Is(kind, kNameStart) || after_root_) LeaveIt();
    return StartTag(text + pos_, end);
  }

  bool SkipPast(const char* from, const char* end, std::string_view mark) {
    const std::string_view rest(from, static_cast<std::size_t>(end - from));
    const std::size_t found = rest.find(mark);
    if (found == std::string_view::npos) return false;
    pos_ = static_cast<std::size_t>(from + found + mark.size() - buffer_.data());
    return true;
  }

  bool EndTag(const char* at, const char* end) {
    const void* gt = std::memchr(at + 2, '>', static_cast<std::size_t>(end - at - 2));
    if (!gt) return false;
    if (open_.empty()) LeaveIt();
    const char* close = static_cast<const char*>(gt);
    const char* p = at + 2;
    while (p < close && Is(*p, kNameRest)) ++p;
    if (std::string_view(at + 2, static_cast<std::size_t>(p - at - 2)) != document_->Name(open_.back())) LeaveIt();
    for (; p < close; ++p)
      if (!Is(*p, kBlank)) LeaveIt();
    open_.pop_back();
    after_root_ = open_.empty();
    pos_ = static_cast<std::size_t>(close + 1 - buffer_.data());
    return true;
  }

  bool StartTag(char* at, const char* end) {
    // The tag must be whole in the buffer before anything of it goes into the document: its '>' is the
    // first one outside quotes.
    const char* close = at + 1;
    for (;;) {
      while (close < end && *close != '>' && *close != '"' && *close != '\'') ++close;
      if (close == end) return false;
      if (*close == '>') break;
      const void* quote = std::memchr(close + 1, *close, static_cast<std::size_t>(end - close - 1));
      if (!quote) return false;
      close = static_cast<const char*>(quote) + 1;
    }
    char* p = at + 1;
    while (Is(*p, kNameRest)) ++p;
    const std::string_view name(at + 1, static_cast<std::size_t>(p - at - 1));
    attributes_.clear();
    bool empty = false;
    for (;;) {
      char* blank = p;
      while (Is(*p, kBlank)) ++p;
      if (p == close) break;
      if (*p == '/') {
        if (p + 1 != close) LeaveIt();
        empty = true;
        break;
      }
      if (p == blank || !Is(*p, kNameStart)) LeaveIt();
      char* attribute = p;
      while (Is(*p, kNameRest)) ++p;
      const std::string_view attribute_name(attribute, static_cast<std::size_t>(p - attribute));
      while (Is(*p, kBlank)) ++p;
      if (*p != '=') LeaveIt();
      ++p;
      while (Is(*p, kBlank)) ++p;
      if (*p != '"' && *p != '\'') LeaveIt();
      const char quote = *p++;
      char* value_end = static_cast<char*>(std::memchr(p, quote, static_cast<std::size_t>(close - p)));
      if (!value_end) LeaveIt();
      attributes_.push_back({attribute_name, Value(p, value_end)});
      p = value_end + 1;
    }
    ProjectDocument::NodeId node;
    if (!document_) {
      document_.emplace(name);
      node = document_->Root();
      for (const auto& attribute : attributes_) document_->SetAttribute(node, attribute.name, attribute.value);
    } else {
      node = document_->AppendChild(open_.back(), name, attributes_);
    }
    if (!empty) open_.push_back(node);
    pos_ = static_cast<std::size_t>(close + 1 - buffer_.data());
    after_root_ = open_.empty();
    return true;
  }

  // An attribute's text with its entities expanded and its blanks made spaces (a CR LF one space), as XML
  // reads it; written over its own bytes, which it never outgrows.
  std::string_view Value(char* from, char* end) {
    char* p = from;
    while (p < end && !Is(*p, kValueSpecial)) ++p;
    if (p == end) return {from, static_cast<std::size_t>(end - from)};
    char* out = p;
    while (p < end) {
      const char c = *p;
      if (c == '&') {
        p = PutEntity(p + 1, end, out);
      } else if (Is(c, kBlank)) {
        *out++ = ' ';
        ++p;
        if (c == '\r' && p < end && *p == '\n') ++p;
      } else {
        *out++ = c;
        ++p;
      }
    }
    return {from, static_cast<std::size_t>(out - from)};
  }

  // Keeps the unread text, reads another piece after it; false at the end of the text.
  bool More() {
    buffer_.erase(0, pos_);
    end_ -= pos_;
    pos_ = 0;
    raw_.resize(kPiece);
    const std::size_t n = ReadFull(source_, raw_.data(), kPiece);
    if (n == 0) {
      if (buffer_.size() != end_) LeaveIt();  // a character cut off at the end
      return false;
    }
    Append(std::string_view(raw_.data(), n));
    return true;
  }

  void Append(std::string_view bytes) {
    if (std::memchr(bytes.data(), 0, bytes.size())) LeaveIt();
    if (encoding_ == TextEncoding::kCp1251) {
      buffer_.resize(end_);
      AppendCp1251AsUtf8(bytes, buffer_);
      end_ = buffer_.size();
      return;
    }
    buffer_ += bytes;
    const std::size_t whole = WholeSequencesEnd(buffer_.data(), buffer_.size());
    if (whole < end_ || !IsValidUtf8(std::string_view(buffer_).substr(end_, whole - end_))) LeaveIt();
    end_ = whole;
  }

  TextEncoding encoding_;
  ByteSource source_;
  // UTF-8 text: [pos_, end_) is still to be read; after end_ come the first bytes of a cut character.
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::string raw_;
  std::optional<ProjectDocument> document_;
  std::vector<ProjectDocument::NodeId> open_;
  bool after_root_ = false;
  std::vector<ProjectDocument::AttributeText> attributes_;
};

// The document by the plain reading, or nothing when the file is left to the general one.
std::optional<ProjectDocument> ReadPlain(const ByteSource& source, const std::string& name) {
  std::string first(kPiece, '\0');
  first.resize(ReadFull(source, first.data(), kPiece));
  const TextEncoding encoding = EncodingOf(first, name);
  if (encoding != TextEncoding::kUtf8 && encoding != TextEncoding::kCp1251) return std::nullopt;
  // A declaration must end within the first piece for its encoding to be known.
  if (first.starts_with("<?xml") && first.find("?>") == std::string::npos) return std::nullopt;
  try {
    PlainReading reading(encoding, source);
    reading.Start(first);
    return reading.Read();
  } catch (const LeftToGeneralReading&) {
    return std::nullopt;
  }
}

}  // namespace

ProjectDocument ParseProjectText(std::string bytes, const std::string& source) {
  std::size_t at = 0;
  const ByteSource from_memory = [&](char* out, std::size_t count) {
    const std::size_t n = std::min(count, bytes.size() - at);
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return n;
  };
  if (std::optional<ProjectDocument> document = ReadPlain(from_memory, source)) return std::move(*document);
  return ReadGeneral(std::move(bytes), source);
}

ProjectDocument ReadProjectFile(const std::string& path) {
  {
    FilePieces file(path, FileKind::kProject);
    const ByteSource from_file = [&](char* out, std::size_t count) { return file.Read(out, count); };
    if (std::optional<ProjectDocument> document = ReadPlain(from_file, path)) return std::move(*document);
  }
  return ReadGeneral(ReadWholeFile(path, FileKind::kProject), path);
}

}  // namespace rzk
