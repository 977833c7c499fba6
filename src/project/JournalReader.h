#pragma once
// Reading a run journal (project/JournalFormat.h): what it says about its last run, and which lines it could
// not read. A power cut may leave a torn last line: reading ignores it and says so. A damaged line before the
// last one is skipped and listed; what it may have hidden makes the last run untrusted, nothing is guessed.
//
// Thread-safety: the functions are pure or touch only the files they name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/JournalFormat.h"

namespace rzk {

// What a journal says about its last run.
struct JournalReading {
  bool has_run = false;
  ProjectBinding binding;  // of the last run
  RunSettings settings;
  bool finished = false;  // the last run has its `end` line
  // The latest stand of every element the run touched, by element index (index, portal, stand).
  struct Element {
    int index = 0;
    int portal = 0;
    ElementStand stand = ElementStand::Taken;
    bool operator==(const Element&) const = default;
  };
  std::vector<Element> elements;  // in ascending index order
  // Line number (from 1) of a torn last line that was ignored, 0 when the file ends cleanly.
  int torn_line = 0;
  // Lines before the last one that do not read (a checksum that does not hold, a field that makes no sense, a
  // record before any run): skipped, every other line is read. Only the first kDamageKept are kept with their
  // reason, so that a journal of damaged lines costs no more than its own size; the count has them all.
  struct Damage {
    int line = 0;
    std::string what;
  };
  static constexpr std::size_t kDamageKept = 5;
  std::vector<Damage> damaged;
  long long damaged_count = 0;
  int last_damaged_line = 0;
  // The last run cannot be trusted where it ends: a damaged line lies after its last element record (it may
  // have told of a tile put down later), or element records after a damaged line go back to an earlier
  // element or name another matrix (the damaged line may have begun another run).
  bool last_run_untrusted = false;
};

// Reads journal text. Throws Error naming the line when the journal is of a version this program does not
// write; damaged lines are skipped and listed.
JournalReading ReadJournalText(std::string_view text);
// The same for a file; a missing file reads as a journal without a run. Throws Error when it cannot be read
// or is not a regular file.
JournalReading ReadJournalFile(const std::string& path);

// What the operator is told of a damaged journal: "" when nothing is damaged.
std::string DamageNotice(const JournalReading& reading);

}  // namespace rzk
