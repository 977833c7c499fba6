/*
 * Keeps a project tree in a few large blocks instead of one allocation per node or attribute.
 * Nodes are fixed-size records linked by number, names are interned to numbers, and a node's
 * attributes lie packed in one run of bytes that its record points to. Reading goes from name to
 * number to a scan of the run, or to an index for nodes with many attributes. Writing changes the
 * run in place where it can and otherwise writes a new one, so the run, the record's place and the
 * index must change together.
 */
#include "project/ProjectDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/Error.h"
#include "base/Messages.h"

namespace rzk {
namespace {

// Lengths are stored as 32-bit numbers, so a longer text would be cut by the casts below.
constexpr std::size_t kMaxTextSize = std::numeric_limits<std::uint32_t>::max();

// Must count exactly the bytes PutNumber writes, seven bits to a byte: 127 takes one, 128 takes
// two. Runs are reserved by this sum and then written without bounds checks.
std::size_t NumberSize(std::uint32_t value) {
  std::size_t size = 1;
  for (; value >= 0x80; value >>= 7) ++size;
  return size;
}

// Low seven bits first, with the high bit set on every byte but the last: 300 becomes 0xAC 0x02.
char* PutNumber(char* out, std::uint32_t value) {
  for (; value >= 0x80; value >>= 7) *out++ = static_cast<char>((value & 0x7F) | 0x80);
  *out++ = static_cast<char>(value);
  return out;
}

// One attribute as a run holds it: name number, length, text.
std::size_t EntrySize(std::uint32_t name_id, std::string_view value) {
  return NumberSize(name_id + 1) + NumberSize(static_cast<std::uint32_t>(value.size())) + value.size();
}

// The name goes in as its number plus one, so no entry begins with 0; readers take the one off
// again. An empty text skips memcpy because its data pointer may be null.
char* PutEntry(char* out, std::uint32_t name_id, std::string_view value) {
  out = PutNumber(out, name_id + 1);
  out = PutNumber(out, static_cast<std::uint32_t>(value.size()));
  if (!value.empty()) std::memcpy(out, value.data(), value.size());
  return out + value.size();
}

// Names are a few letters long: a loop compares them faster than a call of memcmp.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

void ProjectDocument::CheckTextSize(std::string_view value) {
  if (value.size() > kMaxTextSize) throw Error(Tr("Значение атрибута слишком длинное"));
}

void ProjectDocument::ThrowTooLarge() { throw Error(Tr("Документ проекта слишком велик")); }

ProjectDocument::ProjectDocument(std::string_view root_name) {
  // Intern reads a slot before anything is stored in it, so the slots must hold kNone before the
  // root's name is interned.
  std::fill(std::begin(name_slots_), std::end(name_slots_), kNone);
  NewNode(Intern(root_name));
}

ProjectDocument::ProjectDocument(ProjectDocument&&) noexcept = default;
ProjectDocument& ProjectDocument::operator=(ProjectDocument&&) noexcept = default;
ProjectDocument::~ProjectDocument() = default;

// A cheap hash of length, first and last character: "NP" gives 2 * 31 + 78 * 7 + 80 = 688, then
// the mask. The mask needs kNameSlots to be a power of two. Names may share a slot, so callers
// compare the name itself.
std::size_t ProjectDocument::NameSlot(std::string_view name) {
  if (name.empty()) return 0;
  return (name.size() * 31 + static_cast<std::uint8_t>(name.front()) * 7 + static_cast<std::uint8_t>(name.back())) &
         (kNameSlots - 1);
}

std::uint32_t ProjectDocument::Intern(std::string_view name) {
  // A project has a few dozen names, asked for millions of times: the slot answers nearly always.
  const std::size_t slot = NameSlot(name);
  const std::uint32_t guess = name_slots_[slot];
  if (guess != kNone && SameName(names_[guess], name)) return guess;
  if (const auto found = name_ids_.find(name); found != name_ids_.end()) {
    // Two names on one slot: the one asked for last takes it, so that the name of the millions wins.
    name_slots_[slot] = found->second;
    return found->second;
  }
  // A name's number is its index in names_ and never changes, since nodes and runs store it. The
  // check stops short of kNone, which marks an empty slot.
  const auto id = static_cast<std::uint32_t>(names_.size());
  if (id == kNone - 1) ThrowTooLarge();
  names_.emplace_back(name);
  name_ids_.emplace(std::string(name), id);
  if (guess == kNone) name_slots_[slot] = id;
  for (const char c : name) names_are_ascii_ = names_are_ascii_ && static_cast<std::uint8_t>(c) < 0x80;
  return id;
}

// Looks up without adding the name or claiming a slot, so asking for an unknown name leaves the
// document as it was.
std::optional<std::uint32_t> ProjectDocument::FindName(std::string_view name) const {
  const std::uint32_t guess = name_slots_[NameSlot(name)];
  if (guess != kNone && SameName(names_[guess], name)) return guess;
  if (const auto found = name_ids_.find(name); found != name_ids_.end()) return found->second;
  return std::nullopt;
}

ProjectDocument::NodeId ProjectDocument::NewNode(std::uint32_t name) {
  if (node_count_ >= kNoNode) ThrowTooLarge();
  // A new block is due whenever the count is a multiple of kBlockSize, which must be a power of
  // two for this mask. The block's memory is uninitialised, so the record is set in full below.
  if ((node_count_ & (kBlockSize - 1)) == 0)
    node_blocks_.push_back(std::make_unique_for_overwrite<NodeRecord[]>(kBlockSize));
  const auto id = static_cast<NodeId>(node_count_++);
  NodeAt(id) = NodeRecord{name, kNone, kNone, kNone, 0, kNone};
  return id;
}

const ProjectDocument::NodeRecord& ProjectDocument::CheckedNode(NodeId id) const {
  if (id >= node_count_) throw Error(Tr("Нет такого элемента документа (%1)", {std::to_string(id)}));
  return NodeAt(id);
}

// last_child lets a child be added without walking its siblings. The child must be new: its own
// next_sibling is not reset here.
ProjectDocument::NodeId ProjectDocument::Link(NodeId parent, NodeId child) {
  NodeRecord& parent_record = NodeAt(parent);
  if (parent_record.last_child == kNone)
    parent_record.first_child = child;
  else
    NodeAt(parent_record.last_child).next_sibling = child;
  parent_record.last_child = child;
  ++parent_record.child_count;
  return child;
}

ProjectDocument::NodeId ProjectDocument::AppendChild(NodeId parent, std::string_view name) {
  // Checked before the node is made, so a bad parent number leaves no unlinked node behind.
  CheckedNode(parent);
  return Link(parent, NewNode(Intern(name)));
}

std::uint32_t ProjectDocument::Reserve(std::size_t size) {
  // A large run gets a block to itself with as much room again for growth, and starts at offset 0.
  // The open shared block stays open for the small runs that follow.
  if (size > kOwnBlockRun) {
    if (run_blocks_.size() >= kMaxRunBlocks) ThrowTooLarge();
    const std::size_t capacity = size * 2;
    run_blocks_.push_back({std::make_unique_for_overwrite<char[]>(capacity), capacity, true});
    return static_cast<std::uint32_t>((run_blocks_.size() - 1) << kOffsetBits);
  }
  if (open_block_ == kMaxRunBlocks || open_used_ + size > kRunBlockSize) {
    if (run_blocks_.size() >= kMaxRunBlocks) ThrowTooLarge();
    run_blocks_.push_back({std::make_unique_for_overwrite<char[]>(kRunBlockSize), kRunBlockSize, false});
    open_block_ = run_blocks_.size() - 1;
    open_used_ = 0;
  }
  // A place packs the block number above the offset. The offset fits because the run, at least one
  // byte long, ends within kRunBlockSize.
  const auto place = static_cast<std::uint32_t>((open_block_ << kOffsetBits) | open_used_);
  open_used_ += size;
  return place;
}

bool ProjectDocument::CanGrowInPlace(std::uint32_t place, std::size_t end, std::size_t extra) const {
  const std::size_t block = place >> kOffsetBits;
  const std::size_t offset = place & (kRunBlockSize - 1);
  // Only the last run of the open block can grow. The one added is the end mark: a run at offset
  // 100 with its end mark at 20 fills up to 121, so open_used_ must be 121.
  if (block == open_block_) return offset + end + 1 == open_used_ && open_used_ + extra <= kRunBlockSize;
  return run_blocks_[block].own && end + 1 + extra <= run_blocks_[block].size;
}

void ProjectDocument::Index(NodeId node, std::string_view run) {
  // Few attributes need no index: count up to one past the scanned ones first.
  std::size_t count = 0;
  // ReadNumber moves p past the number it reads, and the right side of += is evaluated first, so
  // the length is added from the start of the text.
  for (const char* p = run.data(); count <= kScannedAttributes && ReadNumber(p) != kEndOfRun; ++count)
    p += ReadNumber(p);
  if (count <= kScannedAttributes) {
    if (!wide_nodes_.empty()) wide_nodes_.erase(node);
    return;
  }
  WideNode wide;
  const char* p = run.data();
  for (;;) {
    const auto entry = static_cast<std::size_t>(p - run.data());
    const std::uint32_t name = ReadNumber(p);
    if (name == kEndOfRun) {
      wide.end = entry;
      break;
    }
    p += ReadNumber(p);
    wide.by_name.emplace(name - 1, entry);
  }
  wide_nodes_[node] = std::move(wide);
}

void ProjectDocument::Store(NodeId node, std::string_view run) {
  // Reserving may add a block but moves no bytes of existing ones, so texts handed out earlier
  // stay readable.
  const std::uint32_t place = Reserve(run.size());
  std::memcpy(RunAt(place), run.data(), run.size());
  NodeAt(node).attributes = place;
  Index(node, run);
}

ProjectDocument::Found ProjectDocument::Locate(NodeId node, std::uint32_t name_id) const {
  const std::uint32_t place = NodeAt(node).attributes;
  if (place == kNone) return {};
  const char* run = RunAt(place);
  const char* p = run;
  Found result;
  // When the name is absent, entry is left at the end mark and before holds the number of
  // attributes; SetAttribute appends by these two values.
  for (; result.before < kScannedAttributes; ++result.before) {
    result.entry = static_cast<std::size_t>(p - run);
    const std::uint32_t name = ReadNumber(p);
    if (name == kEndOfRun) return result;
    result.size = ReadNumber(p);
    if (name - 1 == name_id) {
      result.text = static_cast<std::size_t>(p - run);
      result.found = true;
      return result;
    }
    p += result.size;
  }
  // More attributes than are scanned: this node is indexed.
  const char* rest = p;
  // A node with exactly kScannedAttributes attributes has no index, so the end mark must be tested
  // before wide_nodes_ is asked, as at() throws for a missing node.
  if (ReadNumber(rest) == kEndOfRun) return {static_cast<std::size_t>(p - run), 0, 0, result.before, false};
  const WideNode& wide = wide_nodes_.at(node);
  const auto found = wide.by_name.find(name_id);
  if (found == wide.by_name.end()) return {wide.end, 0, 0, wide.by_name.size(), false};
  p = run + found->second;
  ReadNumber(p);
  const std::uint32_t size = ReadNumber(p);
  return {found->second, static_cast<std::size_t>(p - run), size, 0, true};
}

// The node must already have a run; its place is used here without a test for kNone.
std::size_t ProjectDocument::RunEnd(NodeId node) const {
  if (!wide_nodes_.empty())
    if (const auto wide = wide_nodes_.find(node); wide != wide_nodes_.end()) return wide->second.end;
  const char* run = RunAt(NodeAt(node).attributes);
  const char* p = run;
  for (;;) {
    const char* entry = p;
    if (ReadNumber(p) == kEndOfRun) return static_cast<std::size_t>(entry - run);
    p += ReadNumber(p);
  }
}

ProjectDocument::NodeId ProjectDocument::AppendChild(NodeId parent, std::string_view name,
                                                     std::span<const AttributeText> attributes) {
  const NodeId node = AppendChild(parent, name);
  if (attributes.empty()) return node;
  // Each name once, in the place it first has, with the last text given for it.
  struct Pick {
    std::uint32_t name;
    std::string_view value;
  };
  Pick small[kScannedAttributes];
  std::vector<Pick> large;
  std::unordered_map<std::uint32_t, std::size_t> large_index;
  const bool few = attributes.size() <= kScannedAttributes;
  if (!few) large.reserve(attributes.size());
  std::size_t count = 0;
  for (const AttributeText& attribute : attributes) {
    CheckTextSize(attribute.value);
    const std::uint32_t id = Intern(attribute.name);
    if (few) {
      std::size_t k = 0;
      while (k < count && small[k].name != id) ++k;
      // k stops at the earlier pick of the same name or at count, so this line either replaces a
      // text or adds a pick.
      small[k] = {id, attribute.value};
      if (k == count) ++count;
    } else if (const auto [at, added] = large_index.emplace(id, large.size()); added) {
      large.push_back({id, attribute.value});
    } else {
      large[at->second].value = attribute.value;
    }
  }
  const std::span<const Pick> picks = few ? std::span<const Pick>(small, count) : std::span<const Pick>(large);
  // Starts at 1 for the end mark. The exact size is known before writing, so the run is reserved
  // once.
  std::size_t size = 1;
  for (const Pick& pick : picks) size += EntrySize(pick.name, pick.value);
  const std::uint32_t place = Reserve(size);
  char* out = RunAt(place);
  for (const Pick& pick : picks) out = PutEntry(out, pick.name, pick.value);
  *out = static_cast<char>(kEndOfRun);
  NodeAt(node).attributes = place;
  if (!few) Index(node, std::string_view(RunAt(place), size));
  return node;
}

void ProjectDocument::SetAttribute(NodeId node, std::string_view name, std::string_view value) {
  CheckedNode(node);
  CheckTextSize(value);
  const std::uint32_t name_id = Intern(name);
  const Found at = Locate(node, name_id);
  const std::uint32_t place = NodeAt(node).attributes;
  // With equal length no offset moves, so the index stays right. Views of this text handed out
  // earlier show the new bytes.
  if (at.found && at.size == value.size()) {
    if (!value.empty()) std::memcpy(RunAt(place) + at.text, value.data(), value.size());
    return;
  }
  const std::size_t entry_size = EntrySize(name_id, value);
  if (!at.found && place != kNone && CanGrowInPlace(place, at.entry, entry_size)) {
    // The run ends where new runs begin (or owns its block): the attribute goes on where the run ended.
    char* run = RunAt(place);
    *PutEntry(run + at.entry, name_id, value) = static_cast<char>(kEndOfRun);
    // Only the open block keeps a fill mark; a run in its own block is limited by that block's
    // size.
    if ((place >> kOffsetBits) == open_block_) open_used_ += entry_size;
    if (const auto wide = wide_nodes_.empty() ? wide_nodes_.end() : wide_nodes_.find(node); wide != wide_nodes_.end()) {
      wide->second.by_name.emplace(name_id, at.entry);
      wide->second.end = at.entry + entry_size;
    } else if (at.before + 1 > kScannedAttributes) {
      // This attribute takes the node past the scanned number, so its index is built now; Locate
      // relies on it from here on.
      Index(node, std::string_view(run, at.entry + entry_size + 1));
    }
    return;
  }
  // Anything else writes the node's run anew after the others; the old one stays, unread.
  std::string run;
  if (place == kNone) {
    run.resize(entry_size + 1);
    PutEntry(run.data(), name_id, value);
  } else {
    const char* old = RunAt(place);
    const std::size_t end = RunEnd(node);
    const std::size_t kept_to = at.entry;
    // A replaced attribute keeps its position: what lies before and after it is copied around the
    // new text. For a new name both offsets are the end, so nothing follows the added entry.
    const std::size_t rest_from = at.found ? at.text + at.size : end;
    run.resize(kept_to + entry_size + (end - rest_from) + 1);
    std::memcpy(run.data(), old, kept_to);
    char* out = PutEntry(run.data() + kept_to, name_id, value);
    std::memcpy(out, old + rest_from, end - rest_from);
  }
  run.back() = static_cast<char>(kEndOfRun);
  Store(node, run);
}

void ProjectDocument::SetIntAttribute(NodeId node, std::string_view name, long long value) {
  SetAttribute(node, name, std::to_string(value));
}

std::string_view ProjectDocument::Name(NodeId node) const { return names_[CheckedNode(node).name]; }

std::size_t ProjectDocument::ChildCount(NodeId node) const { return CheckedNode(node).child_count; }

ProjectDocument::NodeId ProjectDocument::FirstChild(NodeId node) const { return CheckedNode(node).first_child; }

ProjectDocument::NodeId ProjectDocument::NextSibling(NodeId node) const { return CheckedNode(node).next_sibling; }

ProjectDocument::NodeId ProjectDocument::Child(NodeId node, std::size_t index) const {
  const NodeRecord& record = CheckedNode(node);
  if (index >= record.child_count) throw Error("List index out of bounds (" + std::to_string(index) + ")");
  NodeId child = record.first_child;
  // Each call walks from the first child; to visit a whole row, go by FirstChild and NextSibling
  // instead.
  for (std::size_t i = 0; i < index; ++i) child = NodeAt(child).next_sibling;
  return child;
}

ProjectDocument::NodeId ProjectDocument::FindChild(NodeId node, std::string_view name) const {
  const NodeRecord& record = CheckedNode(node);
  const auto name_id = FindName(name);
  // A name never interned belongs to no node, so the children need not be walked.
  if (!name_id) return kNoNode;
  for (NodeId child = record.first_child; child != kNone; child = NodeAt(child).next_sibling)
    if (NodeAt(child).name == *name_id) return child;
  return kNoNode;
}

std::optional<std::string_view> ProjectDocument::FindAttribute(NodeId node, std::string_view name) const {
  CheckedNode(node);
  const auto name_id = FindName(name);
  if (!name_id) return std::nullopt;
  const Found at = Locate(node, *name_id);
  if (!at.found) return std::nullopt;
  return std::string_view(RunAt(NodeAt(node).attributes) + at.text, at.size);
}

std::string_view ProjectDocument::Attribute(NodeId node, std::string_view name) const {
  // A missing attribute and an empty one look the same here; FindAttribute tells them apart.
  return FindAttribute(node, name).value_or(std::string_view());
}

std::size_t ProjectDocument::MemoryUsed() const {
  std::size_t bytes = node_blocks_.size() * kBlockSize * sizeof(NodeRecord);
  for (const RunBlock& block : run_blocks_) bytes += block.size;
  // Each name is held twice, in names_ and as a key of name_ids_. Blocks count at full size,
  // including replaced runs and unused room; the attribute indexes are not counted.
  for (const std::string& name : names_) bytes += name.capacity() * 2;
  return bytes;
}

}  // namespace rzk
