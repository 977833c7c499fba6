/*
 * Serialises a ProjectDocument as windows-1251 XML through one templated emitter, EmitDocument,
 * which knows its output only as a sink with Append and Tabs. ProjectFileText runs the emitter
 * twice, first to count bytes and then to fill a string reserved to that size. WriteProjectFile
 * runs it once, through a one-megabyte block that goes to the atomic file writer piece by piece.
 * Names pass through NameBytes and values through EmitValue, so the sinks receive finished bytes
 * and do no encoding.
 */
#include "project/ProjectFileWriter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"

namespace rzk {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// ProjectFileText produces the text twice, once into a counter and once into the reserved buffer, so that a
// file of tens of megabytes is built without a single reallocation.
struct CountingSink {
  std::size_t size = 0;
  void Append(std::string_view text) { size += text.size(); }
  void Append(char) { ++size; }
  void Tabs(std::size_t count) { size += count; }
};

struct BufferSink {
  std::string& out;
  void Append(std::string_view text) { out.append(text); }
  void Append(char c) { out.push_back(c); }
  void Tabs(std::size_t count) { out.append(count, '\t'); }
};

// The file goes out through one block of a fixed size, handed to the file's writer whenever it is full.
class BlockSink {
 public:
  // Keeps only a reference, so the writer must outlive the sink; WriteProjectFile creates the sink
  // inside the callback for that reason.
  explicit BlockSink(const PieceWriter& write) : write_(write) {}
  void Append(std::string_view text) {
    // Fills what is left of the block, flushes and goes on with the rest: with 10 bytes free, a
    // text of 25 leaves 10 in the old block and 15 in the new one. A text that fits exactly stays
    // unflushed until more bytes arrive.
    while (text.size() > static_cast<std::size_t>(end_ - at_)) {
      const auto part = static_cast<std::size_t>(end_ - at_);
      std::memcpy(at_, text.data(), part);
      at_ = end_;
      text.remove_prefix(part);
      Flush();
    }
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Append(char c) {
    // A full block is flushed just before the next byte is stored, so nothing is written at end_.
    if (at_ == end_) Flush();
    *at_++ = c;
  }
  void Tabs(std::size_t count) {
    for (; count > 0; --count) Append('\t');
  }
  // Must be called once more after the last Append, or the tail of the file stays in the block.
  // Append flushes only when it has more bytes to store, so that last call finds the block
  // non-empty.
  void Flush() {
    const std::string_view piece(block_.get(), static_cast<std::size_t>(at_ - block_.get()));
    write_(std::span<const std::string_view>(&piece, 1));
    at_ = block_.get();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  const PieceWriter& write_;
  // The memory starts uninitialised, and Flush reads only the part before at_. The declaration
  // order matters: at_ is initialised from block_, and end_ from at_.
  std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(kBlock);
  char* at_ = block_.get();
  char* end_ = at_ + kBlock;
};

// Length of the UTF-8 sequence at text[i], 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF, so they
  // count as no sequence.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  // The lead byte only proposes a length; a sequence cut off by the end of the text or with wrong
  // continuation bytes also gives 0.
  if (length == 0 || i + length > text.size() || !IsValidUtf8(text.substr(i, length))) return 0;
  return length;
}

// Expects a sequence that Utf8SequenceAt accepted, hence 2 to 4 bytes, and checks nothing itself.
// For example, C3 A9 gives (3 << 6) | 0x29 = 233.
std::uint32_t DecodeUtf8(std::string_view sequence) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(sequence[k])); };
  switch (sequence.size()) {
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
}

template <class Sink>
void EmitValue(Sink& sink, std::string_view value) {
  std::size_t plain_from = 0;  // runs of plain ASCII go out in one piece
  auto flush = [&](std::size_t up_to) {
    if (up_to > plain_from) sink.Append(value.substr(plain_from, up_to - plain_from));
  };
  for (std::size_t i = 0; i < value.size();) {
    const char c = value[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      // A tab or line break written as it is would come back as a blank: XML readers fold them in values.
      const char* escape = c == '"'    ? "&quot;"
                           : c == '&'  ? "&amp;"
                           : c == '<'  ? "&lt;"
                           : c == '>'  ? "&gt;"
                           : c == '\t' ? "&#9;"
                           : c == '\n' ? "&#10;"
                           : c == '\r' ? "&#13;"
                                       : nullptr;
      if (escape) {
        flush(i);
        sink.Append(std::string_view(escape));
        plain_from = i + 1;
      }
      ++i;
      continue;
    }
    flush(i);
    const std::size_t length = Utf8SequenceAt(value, i);
    // Each undecodable byte becomes its own U+FFFD reference, and the scan resumes at the very
    // next byte, so a valid character after it survives.
    if (length == 0) {
      sink.Append(std::string_view("&#65533;"));
      ++i;
    } else {
      const std::string_view sequence = value.substr(i, length);
      bool lossless = false;
      // Converted one character at a time, so that a single character missing from the code page
      // becomes a reference without affecting its neighbours: é, U+00E9, goes out as &#233;.
      const std::string byte = Utf8ToCp1251(sequence, &lossless);
      if (lossless && byte.size() == 1)
        sink.Append(byte[0]);
      else
        sink.Append("&#" + std::to_string(DecodeUtf8(sequence)) + ";");
      i += length;
    }
    plain_from = i;
  }
  flush(value.size());
}

// Names are ASCII in every file we make; a name read from some other file may not be.
std::string_view NameBytes(const ProjectDocument& document, std::string_view name, std::string& storage) {
  if (document.NamesAreAscii()) return name;
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return name;
  bool lossless = false;
  storage = Utf8ToCp1251(name, &lossless);
  // XML allows character references in values but not in names, so here there is no fallback. The
  // result may be a view of `storage`, valid only until the next call that reuses it.
  if (!lossless) throw Error(Tr("Имя \"%1\" нельзя записать в кодировке windows-1251", {name}));
  return storage;
}

template <class Sink>
void EmitDocument(const ProjectDocument& document, Sink& sink) {
  using NodeId = ProjectDocument::NodeId;
  sink.Append(kDeclaration);
  std::string name_storage;
  // Depth-first without recursion: a frame is an element whose children are being written.
  struct Frame {
    NodeId node;
    NodeId next_child;
  };
  std::vector<Frame> open;
  auto start = [&](NodeId node) {
    sink.Append(std::string_view("\r\n"));
    // The number of open ancestors is the nesting level: 0 for the root, 1 for its children.
    sink.Tabs(open.size());
    sink.Append('<');
    sink.Append(NameBytes(document, document.Name(node), name_storage));
    document.ForEachAttribute(node, [&](std::string_view name, std::string_view value) {
      sink.Append(' ');
      sink.Append(NameBytes(document, name, name_storage));
      sink.Append(std::string_view("=\""));
      EmitValue(sink, value);
      sink.Append('"');
    });
    const NodeId first = document.FirstChild(node);
    if (first == ProjectDocument::kNoNode) {
      sink.Append(std::string_view("/>"));
    } else {
      sink.Append('>');
      open.push_back({node, first});
    }
  };
  start(document.Root());
  while (!open.empty()) {
    Frame& frame = open.back();
    if (frame.next_child != ProjectDocument::kNoNode) {
      const NodeId child = frame.next_child;
      // Advance before start(child): start may push a frame, and a reallocation of `open` would
      // leave `frame` dangling.
      frame.next_child = document.NextSibling(child);
      start(child);
      continue;
    }
    const NodeId node = frame.node;
    open.pop_back();
    sink.Append(std::string_view("\r\n"));
    // With its own frame popped, the size is again the element's level, so the closing tag lines
    // up with the opening one.
    sink.Tabs(open.size());
    sink.Append(std::string_view("</"));
    sink.Append(NameBytes(document, document.Name(node), name_storage));
    sink.Append('>');
  }
}

}  // namespace

std::string ProjectFileText(const ProjectDocument& document) {
  CountingSink counter;
  // Both passes run the same emitter over the same document, so the count equals the final length.
  EmitDocument(document, counter);
  std::string text;
  text.reserve(counter.size);
  BufferSink sink{text};
  EmitDocument(document, sink);
  return text;
}

void WriteProjectFile(const ProjectDocument& document, const std::string& path) {
  WriteFileAtomically(path, [&](const PieceWriter& write) {
    BlockSink sink(write);
    EmitDocument(document, sink);
    sink.Flush();
  });
}

}  // namespace rzk
