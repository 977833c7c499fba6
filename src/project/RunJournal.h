#pragma once
// The run journal: an append-only account, kept beside the project, of which tiles a run has taken and put
// down, so that a run cut short by a crash, a power cut or a killed program can go on from the first element
// that is not down, and not lay a tile twice.
//
// The file is text, one record per line, each line closed by a CRC-32 of its own bytes (lines shortened):
// clang-format off
//   RZKJ1 run size=10240 hash=8f3a...e1 matrix=1 kind=lay portals=all from=- to=- elements=400 row=20 profile=5c...
//             time=... *1a2b3c4d
//   RZKJ1 element matrix=1 index=17 portal=3 taken=? down=0 time=... *...
//   RZKJ1 element matrix=1 index=17 portal=3 taken=1 down=0 time=... *...
//   RZKJ1 element matrix=1 index=17 portal=3 taken=1 down=1 time=... *...
//   RZKJ1 resume from=18 time=... *...
//   RZKJ1 stop at=18 reason=signal time=... *...
//   RZKJ1 end time=... *...
// clang-format on
// A `run` line opens a run and binds it to the project file by its size and a 64-bit FNV-1a hash of its
// bytes, and names the machine profile it was started with (`profile`, which older journals lack); the records after
// it, up to the next `run`, belong to that run, and the latest record of an element says where it stands: on its way
// (taken=?, the head set off to take it), taken (the gripper closed at its portal), down (released at its place), put
// back or never taken (taken=0), or unknown (down=?, the program was stopped at once with the tile in hand). A run is
// finished by its `end` line; one without it is unfinished and may be resumed.
//
// Durability: each record is one write(2) of a whole line to a file opened for appending, so a killed program
// leaves every record it wrote. For a power cut, one
// flush to the disk (fdatasync) per tile, on the writer's own thread: it starts as the head sets off to take a tile
// (the `fetching` record, taken=?, and the previous tile's `down` record with it) and runs while the head travels to
// the portal, grips, climbs and travels to the place; the cycle waits for it (AwaitDurable) only before it opens the
// gripper over the place, and by then it is, as a rule, long done. After a power cut the journal therefore knows of
// every tile that may be down: the last one is in doubt at worst and is asked about, never laid twice. The `taken`
// record (the gripper closed) is written with the next record, so that no write meets the flush in flight. Opening,
// resuming, stopping and ending a run, and a tile in hand left unknown, are flushed before the call returns; an orderly
// stop or end first records a tile set off for but never gripped as not taken, so that nothing is asked about it. A
// power cut may leave a torn last line: reading ignores it and says so; the next writer cuts it off before it appends
// (and says which line it cut, for whoever did not read first).
// A damaged line before the last one makes the journal unreadable: nothing is guessed.
// One writer at a time holds a journal (an flock on it), so the records of two runs of one project never
// interleave; only a regular file is taken for a journal.
//
// Thread-safety: JournalWriter may be called from any thread (the work thread writes elements, the thread
// that owns the run writes the rest); the free functions are pure or touch only the files they name.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Mutex.h"

namespace rzk {

enum class RunKind { Laying, Burning };

// The project file a run belongs to.
struct ProjectBinding {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const ProjectBinding&) const = default;
};
ProjectBinding BindingOfBytes(std::string_view bytes);
// The text by which a run's journal names its machine profile: 16 hex digits of the same hash of
// `profile_text` (profile/MachineProfile.h ComparableProfileText).
std::string ProfileFingerprint(std::string_view profile_text);
// Throws Error when the file cannot be read.
ProjectBinding BindingOfFile(const std::string& path);

// A row and a column of a matrix, both counted from 1.
struct MatrixPlace {
  int row = 0;
  int column = 0;
  bool operator==(const MatrixPlace&) const = default;
};

// How a run was started: what a resume sets again.
struct RunSettings {
  int matrix = 0;  // from 1, the MatrixList item + 1
  RunKind kind = RunKind::Laying;
  bool only_selected = false;       // WorkOnlySelected
  std::vector<int> portals;         // XMLSP at the start, when only_selected
  std::optional<MatrixPlace> from;  // workFromPos: the start and stop positions
  std::optional<MatrixPlace> to;
  int first = 0;       // ElementIndex when the run began: where it goes on while nothing is down
  int elements = 0;    // work elements of the matrix
  int row_length = 0;  // KXS
  // The machine profile the run was started with (ProfileFingerprint), "" when unknown: journals written
  // before it was recorded, or a run control that was not told.
  std::string profile;
  bool operator==(const RunSettings&) const = default;
};

// Element index of a place with rows of `row_length`: (row - 1) * row_length + column - 1, held to the range
// of int (a place far beyond any matrix gives INT_MAX, one before it INT_MIN).
int ElementAt(const MatrixPlace& place, int row_length);
// The place of element `index`: row index / row_length + 1, column index % row_length + 1.
MatrixPlace PlaceOf(int index, int row_length);

// Fetching: the head set off to take its tile, which may be in hand by now; Taken: the gripper closed at the
// portal; PutBack: back in its portal, or never taken.
enum class ElementStand { Fetching, Taken, Down, PutBack, Unknown };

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

// `record` closed by its checksum and an end of line, as the journal stores it.
std::string SealedJournalLine(std::string_view record);

// Reads journal text. Throws Error naming the line when the journal is of a version this program does not
// write; damaged lines are skipped and listed.
JournalReading ReadJournalText(std::string_view text);
// The same for a file; a missing file reads as a journal without a run. Throws Error when it cannot be read
// or is not a regular file.
JournalReading ReadJournalFile(const std::string& path);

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

// What the operator is told of a damaged journal: "" when nothing is damaged.
std::string DamageNotice(const JournalReading& reading);

// Moves the journal at `path` aside, kept whole: renamed to "<path>.damaged-<UTC time>" (with "-2", "-3", ...
// when that name is taken). Returns the new path. Throws Error, with the file where it was, when it cannot.
std::string SetJournalAside(const std::string& path);

// "Продолжить с элемента N (ряд R, колонка C)", N counted from 1.
std::string ResumeCaption(int index, int row_length);

// Where the journal of `project_path` lives: "<project>.journal" beside it when its folder is writable,
// otherwise "<state>/rzk/<name>.<hash of the folder>.journal" with <state> $XDG_STATE_HOME or
// ~/.local/state (the folder is made when needed). `beside` tells which one was chosen.
struct JournalLocation {
  std::string path;
  bool beside = true;
};
JournalLocation JournalLocationFor(const std::string& project_path);

// Appends records to one journal file.
class JournalWriter {
 public:
  // Puts what was written to `fd` on the disk; false, with errno set, when it could not.
  using DiskFlush = std::function<bool(int fd)>;
  // Opens (creating) `path` for appending and locks it (flock) for as long as the writer lives, so that two
  // runs of one project never write one journal; a torn last line is cut off first (TornLineCut says which).
  // Throws Error naming the path when it cannot be opened, is not a regular file (a FIFO would hang the run),
  // or another writer, in this process or another, holds it. `flush` stands in for fdatasync (a test that
  // watches what is on the disk when).
  explicit JournalWriter(const std::string& path, DiskFlush flush = {});
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  const std::string& Path() const { return path_; }
  // The line number (from 1) of the torn last line cut off on opening, 0 when there was none.
  int TornLineCut() const { return torn_cut_; }

  // Each throws Error when the record cannot be written (the disk is full, the file went away).
  void BeginRun(const ProjectBinding& binding, const RunSettings& settings);
  // A resumed run of matrix `matrix` goes on from element `from`.
  void Resume(int matrix, int from);
  // The head sets off to take the tile of element `index`; its flush to the disk starts now (AwaitDurable
  // waits for it). Called again for the same element, it writes nothing.
  void Fetching(int index, int portal);
  // The gripper closed at element `index`'s portal; it reaches the disk with the next flush.
  void Taken(int index, int portal);
  // The tile of element `index` is down; it reaches the disk with the next flush.
  void PutDown(int index, int portal);
  // The hole of element `index` is burnt to its depth; its flush to the disk starts now (burning takes no
  // tile that would carry it).
  void Burnt(int index, int portal);
  // The tile was taken back to its portal before it reached its place.
  void PutBack(int index, int portal);
  // The program stopped at once with element `index` in hand: nobody knows whether its tile is down.
  void InHandUnknown(int index, int portal);
  void Stopped(int at, const std::string& reason);
  void Finished();
  // Returns once every record written so far is on the disk. Throws Error when a flush failed.
  void AwaitDurable();
  // How long the callers of AwaitDurable (and of the records flushed before returning) have waited, in all.
  std::chrono::nanoseconds Waited() const { return std::chrono::nanoseconds(waited_ns_.load()); }

 private:
  // Later: with the next flush; Background: the writer's thread starts one now; Now: done before the call
  // returns.
  enum class Flush { Later, Background, Now };
  void Append(const std::string& record, Flush flush) REQUIRES(mutex_);
  void ElementRecord(int index, int portal, const char* taken, const char* down, Flush flush) REQUIRES(mutex_);
  // An element set off for and never gripped is recorded as not taken (before an orderly stop or end).
  void SettleFetching() REQUIRES(mutex_);
  void FlushInTheBackground();

  std::string path_;
  DiskFlush flush_;
  int fd_ = -1;
  int torn_cut_ = 0;
  Mutex mutex_;                                    // the order of appends
  int matrix_ GUARDED_BY(mutex_) = 0;              // of the run being written
  std::uint64_t appended_ GUARDED_BY(mutex_) = 0;  // records written, flushed or not
  struct Fetched {
    int index = -1;  // the element set off for last in this run, -1 for none since the last tile was dealt with
    int portal = 0;
    bool taken = false;
  };
  Fetched fetching_ GUARDED_BY(mutex_);

  Mutex flush_mutex_;
  std::condition_variable flush_changed_;
  std::uint64_t written_ GUARDED_BY(flush_mutex_) = 0;  // records written that a flush must cover
  std::uint64_t flushed_ GUARDED_BY(flush_mutex_) = 0;  // records known to be on the disk
  std::string flush_error_ GUARDED_BY(flush_mutex_);
  bool closing_ GUARDED_BY(flush_mutex_) = false;
  std::thread flusher_;
  std::atomic<std::int64_t> waited_ns_{0};
};

}  // namespace rzk
