#pragma once
// ProjectDocument: the project file in memory, a tree of elements with attributes and nothing else (a project
// file has no text content). Generation builds one and hands it to WriteProjectFile; ReadProjectFile fills one
// from any well-formed file; project loading and the matrix choice walk it.
//
// Why a tree of our own and not the XML library's: a project of 1000 x 1000 elements has a million `colx`
// nodes with three attributes each. A general DOM spends about 180 bytes on such a node and as much again on its
// attributes; here a node is 24 bytes and its attributes are one packed run of bytes (each a name number, a
// length and the text), about 20 bytes for a `colx`. Names are stored once, the runs sit in 1 MB blocks that are
// never moved, so a document of a million elements takes a little more than the size of its file.
//
// Not thread-safe for writers; concurrent readers of a document that nobody changes are fine. Ids stay valid
// for the life of the document. Texts are UTF-8; the file's code page is the reader's and writer's business.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rzk {

class ProjectDocument {
 public:
  using NodeId = std::uint32_t;
  static constexpr NodeId kNoNode = 0xFFFFFFFFu;

  // A document whose root element is `root_name`.
  explicit ProjectDocument(std::string_view root_name);
  ProjectDocument(ProjectDocument&&) noexcept;
  ProjectDocument& operator=(ProjectDocument&&) noexcept;
  ProjectDocument(const ProjectDocument&) = delete;
  ProjectDocument& operator=(const ProjectDocument&) = delete;
  ~ProjectDocument();

  NodeId Root() const { return 0; }
  // Appends an element at the end of `parent`'s children and returns it.
  NodeId AppendChild(NodeId parent, std::string_view name);
  struct AttributeText {
    std::string_view name;
    std::string_view value;
  };
  // Appends an element with these attributes, as AppendChild and then SetAttribute for each in turn would
  // (an attribute named twice keeps its first place and its last value), in one write.
  NodeId AppendChild(NodeId parent, std::string_view name, std::span<const AttributeText> attributes);
  // Sets or replaces an attribute. A new attribute goes after the element's existing ones; a replaced one
  // keeps its place, so the file keeps the order in which attributes were first set.
  void SetAttribute(NodeId node, std::string_view name, std::string_view value);
  // The integer in decimal, a minus sign before negative values.
  void SetIntAttribute(NodeId node, std::string_view name, long long value);

  std::string_view Name(NodeId node) const;
  std::size_t ChildCount(NodeId node) const;
  NodeId FirstChild(NodeId node) const;
  NodeId NextSibling(NodeId node) const;
  // The child at `index` (walks the children). Throws Error "List index out of bounds (<index>)" outside.
  NodeId Child(NodeId node, std::size_t index) const;
  // The first child element named `name`, or kNoNode.
  NodeId FindChild(NodeId node, std::string_view name) const;

  // The attribute's text, or nullopt when the element has none of that name. The view stays valid until the
  // attribute is set again or the document goes.
  std::optional<std::string_view> FindAttribute(NodeId node, std::string_view name) const;
  // The attribute's text; "" when it is missing.
  std::string_view Attribute(NodeId node, std::string_view name) const;

  // Attributes of an element, in order: visit(name, value) for each.
  template <class Visit>
  void ForEachAttribute(NodeId node, Visit&& visit) const {
    const std::uint32_t run = NodeAt(node).attributes;
    if (run == kNone) return;
    for (const char* p = RunAt(run);;) {
      const std::uint32_t name = ReadNumber(p);
      if (name == kEndOfRun) return;
      const std::uint32_t size = ReadNumber(p);
      visit(std::string_view(names_[name - 1]), std::string_view(p, size));
      p += size;
    }
  }

  std::size_t NodeCount() const { return node_count_; }
  // Bytes held by the document, for the benchmark and for memory checks.
  std::size_t MemoryUsed() const;
  // True when no element or attribute name has a byte beyond ASCII (every file we write), so that a writer
  // can put names out as they are.
  bool NamesAreAscii() const { return names_are_ascii_; }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct NodeRecord {
    std::uint32_t name;
    std::uint32_t first_child;
    std::uint32_t last_child;
    std::uint32_t next_sibling;
    std::uint32_t child_count;
    std::uint32_t attributes;  // where the node's run of attributes starts (see RunAt), kNone without any
  };
  // A run of attributes: for each, the name's number + 1 and the text's length as 7-bit groups (low group first,
  // high bit set on all but the last), then the text; a 0 ends the run.
  static constexpr std::uint32_t kEndOfRun = 0;
  static std::uint32_t ReadNumber(const char*& p) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<std::uint8_t>(*p++);
      value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if (byte < 0x80) return value;
    }
  }
  // A run's place is (block << kOffsetBits) | offset. Blocks are kRunBlockSize bytes; a run longer than
  // kOwnBlockRun gets a block of its own, where it starts at offset 0, so an offset always fits.
  static constexpr std::uint32_t kOffsetBits = 20;
  static constexpr std::size_t kRunBlockSize = std::size_t{1} << kOffsetBits;
  static constexpr std::size_t kOwnBlockRun = kRunBlockSize / 4;
  static constexpr std::size_t kMaxRunBlocks = std::size_t{1} << (32 - kOffsetBits);
  struct RunBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
    bool own;  // holds one run only, which may grow to its end
  };
  const char* RunAt(std::uint32_t place) const {
    return run_blocks_[place >> kOffsetBits].bytes.get() + (place & (kRunBlockSize - 1));
  }
  char* RunAt(std::uint32_t place) {
    return run_blocks_[place >> kOffsetBits].bytes.get() + (place & (kRunBlockSize - 1));
  }

  // Where a node's attribute sits in its run, as offsets from the run's start.
  struct Found {
    std::size_t entry = 0;  // start of the attribute, or the end of the run (its 0) when there is none
    std::size_t text = 0;
    std::size_t size = 0;
    std::size_t before = 0;  // attributes before it (or all of them), as far as the scan went
    bool found = false;
  };
  // Elements of a project carry a handful of attributes, which a scan of the run finds fastest; an element
  // with more is indexed by name, so that a file with a hundred thousand attributes on one element still
  // loads in linear time.
  static constexpr std::size_t kScannedAttributes = 8;
  struct WideNode {
    std::unordered_map<std::uint32_t, std::size_t> by_name;  // name id -> start of the attribute in the run
    std::size_t end = 0;                                     // offset of the run's closing 0
  };

  struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  // Fixed blocks so that growth never copies what is already there (and never doubles the footprint).
  static constexpr std::uint32_t kBlockShift = 14;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;
  NodeRecord& NodeAt(NodeId id) { return node_blocks_[id >> kBlockShift][id & (kBlockSize - 1)]; }
  const NodeRecord& NodeAt(NodeId id) const { return node_blocks_[id >> kBlockShift][id & (kBlockSize - 1)]; }
  const NodeRecord& CheckedNode(NodeId id) const;
  static void CheckTextSize(std::string_view value);
  [[noreturn]] static void ThrowTooLarge();
  std::uint32_t Intern(std::string_view name);
  std::optional<std::uint32_t> FindName(std::string_view name) const;
  static std::size_t NameSlot(std::string_view name);
  NodeId NewNode(std::uint32_t name);
  NodeId Link(NodeId parent, NodeId child);
  Found Locate(NodeId node, std::uint32_t name_id) const;
  // Room for a run of `size` bytes; returns its place. A long run gets a block of its own with room to
  // grow to twice its size.
  std::uint32_t Reserve(std::size_t size);
  // Offset of the closing 0 of the node's run, which has attributes.
  std::size_t RunEnd(NodeId node) const;
  // Writes `run` (a whole run, its closing 0 included) as the node's new run and indexes it when it is wide.
  void Store(NodeId node, std::string_view run);
  void Index(NodeId node, std::string_view run);
  // Whether `extra` bytes can be appended in place to a run whose closing 0 is at `end`.
  bool CanGrowInPlace(std::uint32_t place, std::size_t end, std::size_t extra) const;

  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t, TransparentHash, std::equal_to<>> name_ids_;
  // A name's likely id by its length and outer letters, checked against names_; misses go to name_ids_.
  static constexpr std::size_t kNameSlots = 256;
  std::uint32_t name_slots_[kNameSlots];
  bool names_are_ascii_ = true;
  std::vector<std::unique_ptr<NodeRecord[]>> node_blocks_;
  std::size_t node_count_ = 0;
  std::vector<RunBlock> run_blocks_;
  std::size_t open_block_ = kMaxRunBlocks;           // the block that new runs go into, kMaxRunBlocks before the first
  std::size_t open_used_ = 0;                        // bytes used in it
  std::unordered_map<NodeId, WideNode> wide_nodes_;  // the nodes with more than kScannedAttributes attributes
};

}  // namespace rzk
