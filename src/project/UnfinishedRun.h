#pragma once
// What a journal's reading says is left of its last run: the elements down, the one in doubt, and where a
// resume goes on.
//
// Thread-safety: the functions are pure.
#include <optional>
#include <string>
#include <vector>

#include "project/JournalFormat.h"
#include "project/JournalReader.h"

namespace rzk {

// Where an unfinished run stands, worked out against the element portals of its matrix.
struct ResumePoint {
  RunSettings settings;
  std::vector<int> down;           // elements already down, ascending
  std::optional<int> unconfirmed;  // taken (or in hand when the program was stopped) and not confirmed down
  bool unconfirmed_taken = true;   // false when the journal knows only that the head set off to take it
  // The element to go on with when the unconfirmed one, if any, counts as down: the first one after every
  // element the run has touched that the run would work (its portal is selected, when only selected portals
  // are worked) and that lies before the stop position. `settings.elements` when nothing is left.
  int next = 0;
  // The element to go on with when the unconfirmed one is laid again: `unconfirmed`, or `next` without one.
  int NextLayingAgain() const { return unconfirmed ? *unconfirmed : next; }
};

// The unfinished last run of `reading`, or nullopt when there is none, it is finished, or no tile of it was
// ever taken or laid (nothing on the table: a new run is the same). Throws Error when the run belongs to
// another version of the project (`project` differs), when the run's matrix does not match the project's:
// `element_portals` (the portal of each work element of the chosen matrix) in count and in the portal of
// every element record, `row_length` (elements of its rows), and start and stop positions within it; or when
// damage leaves the last run untrusted. Damaged lines elsewhere do not matter: the run goes on from the lines
// that read.
std::optional<ResumePoint> UnfinishedRun(const JournalReading& reading, const ProjectBinding& project,
                                         const std::vector<int>& element_portals, int row_length);

// "Продолжить с элемента N (ряд R, колонка C)", N counted from 1.
std::string ResumeCaption(int index, int row_length);

}  // namespace rzk
