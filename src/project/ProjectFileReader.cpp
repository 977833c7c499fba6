#include "project/ProjectFileReader.h"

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

// A project file is ASCII but for a few names and labels: ASCII runs are copied whole and only the other
// bytes go through the code page table, into a buffer sized exactly once.
std::string Cp1251TextToUtf8(std::string_view bytes) {
  std::size_t size = bytes.size();
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) size += 2;  // at most three bytes in UTF-8
  std::string out;
  out.reserve(size);
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
    out.append(bytes.substr(run, i - run));
    out += Cp1251ToUtf8(bytes.substr(i, 1));
    run = i + 1;
  }
  out.append(bytes.substr(run));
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

}  // namespace

ProjectDocument ParseProjectText(std::string bytes, const std::string& source) {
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

ProjectDocument ReadProjectFile(const std::string& path) {
  return ParseProjectText(ReadWholeFile(path, FileKind::kProject), path);
}

}  // namespace rzk
