/*
 * Stores a tree of named nodes with text attributes as compact records that refer to each other by
 * 32-bit ids. Names are interned, so searches compare numbers; children and attributes are linked
 * lists in order of insertion, and values are packed into shared text chunks. A node with many
 * attributes also gets an index in wide_nodes_, which SetAttribute keeps up to date and
 * FindAttribute depends on.
 */
#include "project/ProjectDocument.h"

#include <cstring>
#include <limits>

#include "base/Error.h"
#include "base/Messages.h"

namespace rzk {

ProjectDocument::ProjectDocument(std::string_view root_name) { NewNode(Intern(root_name)); }

ProjectDocument::ProjectDocument(ProjectDocument&&) noexcept = default;
ProjectDocument& ProjectDocument::operator=(ProjectDocument&&) noexcept = default;
ProjectDocument::~ProjectDocument() = default;

std::uint32_t ProjectDocument::Intern(std::string_view name) {
  // A project has a couple of dozen names; comparing them is cheaper than hashing one.
  if (names_.size() <= kScannedNames) {
    for (std::uint32_t id = 0; id < names_.size(); ++id)
      if (names_[id] == name) return id;
  } else if (auto found = name_ids_.find(name); found != name_ids_.end()) {
    return found->second;
  }
  const auto id = static_cast<std::uint32_t>(names_.size());
  names_.emplace_back(name);
  // Filled from the first name on, even while the scan above does not need it, so the map is
  // complete once the names outgrow kScannedNames.
  name_ids_.emplace(std::string(name), id);
  return id;
}

// Unlike Intern it adds nothing: a name without an id is carried by no node or attribute, and
// lookups can stop there.
std::optional<std::uint32_t> ProjectDocument::FindName(std::string_view name) const {
  if (names_.size() <= kScannedNames) {
    for (std::uint32_t id = 0; id < names_.size(); ++id)
      if (names_[id] == name) return id;
    return std::nullopt;
  }
  if (auto found = name_ids_.find(name); found != name_ids_.end()) return found->second;
  return std::nullopt;
}

ProjectDocument::NodeId ProjectDocument::NewNode(std::uint32_t name) {
  if (node_count_ >= kNoNode) throw Error(Tr("Документ проекта слишком велик"));
  // A new block is due when the count is a multiple of kBlockSize; the mask finds that only if the
  // size is a power of two. With blocks of 4, a count of 8 gives 8 & 3 = 0 and starts the third.
  // Earlier blocks stay where they are.
  if ((node_count_ & (kBlockSize - 1)) == 0) node_blocks_.push_back(std::make_unique<NodeRecord[]>(kBlockSize));
  const auto id = static_cast<NodeId>(node_count_++);
  NodeAt(id) = NodeRecord{name, kNone, kNone, kNone, kNone, 0};
  return id;
}

const ProjectDocument::NodeRecord& ProjectDocument::CheckedNode(NodeId id) const {
  if (id >= node_count_) throw Error(Tr("Нет такого элемента документа (%1)", {std::to_string(id)}));
  return NodeAt(id);
}

ProjectDocument::NodeId ProjectDocument::AppendChild(NodeId parent, std::string_view name) {
  // Checked before NewNode, so a bad parent leaves no stray node behind.
  CheckedNode(parent);
  const NodeId child = NewNode(Intern(name));
  NodeRecord& parent_record = NodeAt(parent);
  // Keeping last_child lets a child be appended without walking its siblings.
  if (parent_record.last_child == kNone)
    parent_record.first_child = child;
  else
    NodeAt(parent_record.last_child).next_sibling = child;
  parent_record.last_child = child;
  ++parent_record.child_count;
  return child;
}

void ProjectDocument::StoreText(std::string_view text, AttributeRecord& record) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw Error(Tr("Значение атрибута слишком длинное"));
  // Only the last chunk is filled. With 10 bytes left, a text of 20 opens a new chunk and the 10
  // stay unused; a text above kTextChunkSize gets a chunk of its own size.
  const bool fits = !text_chunks_.empty() && text_chunk_sizes_.back() - text_used_ >= text.size();
  if (!fits) {
    const std::size_t size = text.size() > kTextChunkSize ? text.size() : kTextChunkSize;
    text_chunks_.push_back(std::make_unique<char[]>(size));
    text_chunk_sizes_.push_back(size);
    text_used_ = 0;
  }
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(text_chunks_.back().get() + text_used_, text.data(), text.size());
  record.chunk = static_cast<std::uint32_t>(text_chunks_.size() - 1);
  record.offset = static_cast<std::uint32_t>(text_used_);
  record.size = static_cast<std::uint32_t>(text.size());
  text_used_ += text.size();
}

void ProjectDocument::SetAttribute(NodeId node, std::string_view name, std::string_view value) {
  CheckedNode(node);
  const std::uint32_t name_id = Intern(name);
  std::uint32_t last = kNone;
  std::size_t seen = 0;
  std::uint32_t a = NodeAt(node).first_attribute;
  // Stops at a match, at the end of the list (a is kNone), or after kScannedAttributes records
  // with more to come, which is the case the index answers.
  for (; a != kNone && seen < kScannedAttributes; a = AttributeAt(a).next, ++seen) {
    if (AttributeAt(a).name == name_id) {
      // The record is pointed at newly stored text; the old bytes stay in their chunk, so repeated
      // overwriting grows the document.
      StoreText(value, AttributeAt(a));
      return;
    }
    last = a;
  }
  WideNode* wide = nullptr;
  if (a != kNone) {
    // A node has an entry here exactly when it holds more than kScannedAttributes attributes, so
    // at() finds it.
    wide = &wide_nodes_.at(node);
    if (const auto found = wide->by_name.find(name_id); found != wide->by_name.end()) {
      StoreText(value, AttributeAt(found->second));
      return;
    }
    // The scan ended short of the tail, so the record to link after comes from the index.
    last = wide->last_attribute;
  }
  if (attribute_count_ >= kNone) throw Error(Tr("Документ проекта слишком велик"));
  if ((attribute_count_ & (kBlockSize - 1)) == 0)
    attribute_blocks_.push_back(std::make_unique<AttributeRecord[]>(kBlockSize));
  const auto id = static_cast<std::uint32_t>(attribute_count_++);
  AttributeRecord& record = AttributeAt(id);
  record.name = name_id;
  record.next = kNone;
  StoreText(value, record);
  // Linked only once the value is stored, so a value that StoreText refuses leaves the node's list
  // as it was.
  if (last == kNone)
    NodeAt(node).first_attribute = id;
  else
    AttributeAt(last).next = id;
  if (wide) {
    wide->by_name.emplace(name_id, id);
    wide->last_attribute = id;
  } else if (seen == kScannedAttributes) {
    // The node has just grown past the scanned few: index all of them once.
    WideNode& added = wide_nodes_[node];
    // The new attribute is already linked, so this walk indexes it as well. Were the limit 4, the
    // fifth attribute would bring the node here.
    for (std::uint32_t b = NodeAt(node).first_attribute; b != kNone; b = AttributeAt(b).next)
      added.by_name.emplace(AttributeAt(b).name, b);
    added.last_attribute = id;
  }
}

void ProjectDocument::SetIntAttribute(NodeId node, std::string_view name, long long value) {
  SetAttribute(node, name, std::to_string(value));
}

std::string_view ProjectDocument::Name(NodeId node) const { return names_[CheckedNode(node).name]; }

std::size_t ProjectDocument::ChildCount(NodeId node) const { return CheckedNode(node).child_count; }

// The stored kNone goes out unchanged while callers compare with kNoNode, so the two must stay
// equal.
ProjectDocument::NodeId ProjectDocument::FirstChild(NodeId node) const { return CheckedNode(node).first_child; }

ProjectDocument::NodeId ProjectDocument::NextSibling(NodeId node) const { return CheckedNode(node).next_sibling; }

ProjectDocument::NodeId ProjectDocument::Child(NodeId node, std::size_t index) const {
  const NodeRecord& record = CheckedNode(node);
  if (index >= record.child_count) throw Error("List index out of bounds (" + std::to_string(index) + ")");
  NodeId child = record.first_child;
  // Walks from the first child each time; to visit all children, follow NextSibling instead.
  for (std::size_t i = 0; i < index; ++i) child = NodeAt(child).next_sibling;
  return child;
}

ProjectDocument::NodeId ProjectDocument::FindChild(NodeId node, std::string_view name) const {
  const NodeRecord& record = CheckedNode(node);
  const auto name_id = FindName(name);
  if (!name_id) return kNoNode;
  for (NodeId child = record.first_child; child != kNone; child = NodeAt(child).next_sibling)
    if (NodeAt(child).name == *name_id) return child;
  return kNoNode;
}

std::optional<std::string_view> ProjectDocument::FindAttribute(NodeId node, std::string_view name) const {
  const NodeRecord& record = CheckedNode(node);
  const auto name_id = FindName(name);
  if (!name_id) return std::nullopt;
  std::size_t seen = 0;
  std::uint32_t a = record.first_attribute;
  for (; a != kNone && seen < kScannedAttributes; a = AttributeAt(a).next, ++seen)
    if (AttributeAt(a).name == *name_id) return ValueOf(AttributeAt(a));
  // The list ended within the scan, so there is no index to ask.
  if (a == kNone) return std::nullopt;
  const WideNode& wide = wide_nodes_.at(node);
  const auto found = wide.by_name.find(*name_id);
  if (found == wide.by_name.end()) return std::nullopt;
  return ValueOf(AttributeAt(found->second));
}

std::string_view ProjectDocument::Attribute(NodeId node, std::string_view name) const {
  // A missing attribute and an empty one look alike here; FindAttribute tells them apart.
  return FindAttribute(node, name).value_or(std::string_view());
}

std::size_t ProjectDocument::MemoryUsed() const {
  std::size_t bytes = node_blocks_.size() * kBlockSize * sizeof(NodeRecord) +
                      attribute_blocks_.size() * kBlockSize * sizeof(AttributeRecord);
  for (std::size_t size : text_chunk_sizes_) bytes += size;
  // Doubled because each name is held in names_ and again as a key of name_ids_. The wide_nodes_
  // indexes are not counted.
  for (const std::string& name : names_) bytes += name.capacity() * 2;
  return bytes;
}

}  // namespace rzk
