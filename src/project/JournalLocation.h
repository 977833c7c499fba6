#pragma once
// Where a run journal lives, and what may stand at its path: only a regular file is taken for a journal.
//
// Thread-safety: the functions touch only the files and folders they name.
#include <string>

namespace rzk {

// Where the journal of `project_path` lives: "<project>.journal" beside it when its folder is writable,
// otherwise "<state>/rzk/<name>.<hash of the folder>.journal" with <state> $XDG_STATE_HOME or
// ~/.local/state (the folder is made when needed). `beside` tells which one was chosen.
struct JournalLocation {
  std::string path;
  bool beside = true;
};
JournalLocation JournalLocationFor(const std::string& project_path);

// Moves the journal at `path` aside, kept whole: renamed to "<path>.damaged-<UTC time>" (with "-2", "-3", ...
// when that name is taken). Returns the new path. Throws Error, with the file where it was, when it cannot.
std::string SetJournalAside(const std::string& path);

// Throws Error when `path` holds something other than a regular file (a FIFO, a device, a folder): such a
// path is never read or written, as reading a FIFO would wait for a writer, writing one for a reader.
void RefuseIrregularJournal(const std::string& path);

}  // namespace rzk
