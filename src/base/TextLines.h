#pragma once
// Lines of text (the event log, a tab's report) appended by any thread, read by the view.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Mutex.h"
#include "base/Observable.h"

namespace rzk {

class TextLines : public Observable {
 public:
  TextLines() = default;
  explicit TextLines(std::vector<std::string> initial) : lines_(std::move(initial)) {}

  void Add(std::string line);
  // Appends every line of `lines` with one notification: a view redraws once for a long list.
  void AddLines(std::vector<std::string> lines);
  void Clear();
  void SetLines(std::vector<std::string> lines);
  std::vector<std::string> Lines() const;
  std::size_t Count() const;
  // Line `index`, or "" beyond the end.
  std::string Line(std::size_t index) const;
  // The last line, or "" when empty.
  std::string Last() const;
  // All lines joined with CR LF, as the toolkit's Text property gives them.
  std::string Text() const;

  // A view's read of what came since it last read: at most `most` lines from line `first`, provided no Clear
  // or SetLines came after `edition` (the edition its last read gave). Otherwise it starts again: the lines
  // from 0, with `restarted` set. `more` says whether lines are left beyond those returned.
  struct Tail {
    std::uint64_t edition = 0;
    bool restarted = false;
    bool more = false;
    std::vector<std::string> lines;
  };
  Tail Read(std::uint64_t edition, std::size_t first, std::size_t most) const;

 private:
  mutable Mutex mutex_;
  std::vector<std::string> lines_ GUARDED_BY(mutex_);
  std::uint64_t edition_ GUARDED_BY(mutex_) = 0;  // counts the changes that were no appends
};

}  // namespace rzk
