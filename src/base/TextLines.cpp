/*
 * Keeps the lines under one mutex and notifies after releasing it. Appending leaves earlier line
 * numbers valid, while SetLines and a Clear that removes something raise the edition, by which
 * Read can tell whether a view may go on from where it stopped.
 */
#include "base/TextLines.h"

#include <algorithm>
#include <iterator>

namespace rzk {

void TextLines::Add(std::string line) {
  {
    MutexLock lock(mutex_);
    lines_.push_back(std::move(line));
  }
  Notify();
}

void TextLines::AddLines(std::vector<std::string> lines) {
  if (lines.empty()) return;
  {
    MutexLock lock(mutex_);
    lines_.insert(lines_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  }
  Notify();
}

void TextLines::Clear() {
  {
    MutexLock lock(mutex_);
    if (lines_.empty()) return;
    lines_.clear();
    ++edition_;
  }
  Notify();
}

void TextLines::SetLines(std::vector<std::string> lines) {
  {
    MutexLock lock(mutex_);
    lines_ = std::move(lines);
    // Raised even when the new lines equal the old: nothing is compared.
    ++edition_;
  }
  Notify();
}

std::vector<std::string> TextLines::Lines() const {
  MutexLock lock(mutex_);
  return lines_;
}

TextLines::Tail TextLines::Read(std::uint64_t edition, std::size_t first, std::size_t most) const {
  MutexLock lock(mutex_);
  Tail tail;
  tail.edition = edition_;
  // `first` equal to the count is valid and yields an empty tail.
  if (edition != edition_ || first > lines_.size()) {
    tail.restarted = true;
    first = 0;
  }
  // The minimum is taken before adding, so a huge `most` cannot overflow: with 100 lines, first 90
  // and most 50, end is 100 and `more` stays false.
  const std::size_t end = first + std::min(most, lines_.size() - first);
  tail.lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                    lines_.begin() + static_cast<std::ptrdiff_t>(end));
  tail.more = end < lines_.size();
  return tail;
}

std::size_t TextLines::Count() const {
  MutexLock lock(mutex_);
  return lines_.size();
}

std::string TextLines::Line(std::size_t index) const {
  MutexLock lock(mutex_);
  return index < lines_.size() ? lines_[index] : std::string();
}

std::string TextLines::Last() const {
  MutexLock lock(mutex_);
  return lines_.empty() ? std::string() : lines_.back();
}

std::string TextLines::Text() const {
  MutexLock lock(mutex_);
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) text += "\r\n";
    text += lines_[i];
  }
  return text;
}

}  // namespace rzk
