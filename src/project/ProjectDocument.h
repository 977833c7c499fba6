#pragma once
// ProjectDocument: the project file in memory, a tree of elements with attributes and nothing else (a project
// file has no text content). Generation builds one and hands it to WriteProjectFile; ReadProjectFile fills one
// from any well-formed file; project loading and the matrix choice walk it.
//
// Why a tree of our own and not the XML library's: a project of 1000 x 1000 elements has a million `colx`
// nodes with three attributes each. A general DOM spends about 180 bytes on such a node; here a node is 24
// bytes, an attribute 20, names are stored once, values sit in a shared arena, and storage grows in fixed
// blocks instead of doubling: a document of a million elements takes about 2.5 times the size of its file.
//
// Not thread-safe for writers; concurrent readers of a document that nobody changes are fine. Ids stay valid
// for the life of the document. Texts are UTF-8; the file's code page is the reader's and writer's business.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    for (std::uint32_t a = NodeAt(node).first_attribute; a != kNone; a = AttributeAt(a).next) {
      const AttributeRecord& record = AttributeAt(a);
      visit(std::string_view(names_[record.name]), ValueOf(record));
    }
  }

  std::size_t NodeCount() const { return node_count_; }
  // Bytes held by the document, for the benchmark and for memory checks.
  std::size_t MemoryUsed() const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct NodeRecord {
    std::uint32_t name;
    std::uint32_t first_child;
    std::uint32_t last_child;
    std::uint32_t next_sibling;
    std::uint32_t first_attribute;
    std::uint32_t child_count;
  };
  struct AttributeRecord {
    std::uint32_t name;
    std::uint32_t next;
    std::uint32_t chunk;   // block of `text_chunks_`
    std::uint32_t offset;  // within the block
    std::uint32_t size;
  };
  // Fixed blocks so that growth never copies what is already there (and never doubles the footprint).
  static constexpr std::uint32_t kBlockShift = 14;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;
  static constexpr std::size_t kTextChunkSize = 1u << 20;
  static constexpr std::size_t kScannedNames = 32;
  // Elements of a project carry a handful of attributes, which a scan of the list finds fastest; an element
  // with more is indexed by name, so that a file with a hundred thousand attributes on one element still
  // loads in linear time.
  static constexpr std::size_t kScannedAttributes = 8;
  struct WideNode {
    std::uint32_t last_attribute = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> by_name;  // name id -> attribute id
  };

  struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  NodeRecord& NodeAt(NodeId id) { return node_blocks_[id >> kBlockShift][id & (kBlockSize - 1)]; }
  const NodeRecord& NodeAt(NodeId id) const { return node_blocks_[id >> kBlockShift][id & (kBlockSize - 1)]; }
  AttributeRecord& AttributeAt(std::uint32_t id) { return attribute_blocks_[id >> kBlockShift][id & (kBlockSize - 1)]; }
  const AttributeRecord& AttributeAt(std::uint32_t id) const {
    return attribute_blocks_[id >> kBlockShift][id & (kBlockSize - 1)];
  }
  const NodeRecord& CheckedNode(NodeId id) const;
  std::string_view ValueOf(const AttributeRecord& record) const {
    return {text_chunks_[record.chunk].get() + record.offset, record.size};
  }
  std::uint32_t Intern(std::string_view name);
  std::optional<std::uint32_t> FindName(std::string_view name) const;
  void StoreText(std::string_view text, AttributeRecord& record);
  NodeId NewNode(std::uint32_t name);

  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t, TransparentHash, std::equal_to<>> name_ids_;
  std::vector<std::unique_ptr<NodeRecord[]>> node_blocks_;
  std::size_t node_count_ = 0;
  std::vector<std::unique_ptr<AttributeRecord[]>> attribute_blocks_;
  std::size_t attribute_count_ = 0;
  std::vector<std::unique_ptr<char[]>> text_chunks_;
  std::vector<std::size_t> text_chunk_sizes_;
  std::size_t text_used_ = 0;                        // bytes used in the last chunk
  std::unordered_map<NodeId, WideNode> wide_nodes_;  // the nodes with more than kScannedAttributes attributes
};

}  // namespace rzk
