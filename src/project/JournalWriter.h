#pragma once
// Writing a run journal (project/JournalFormat.h): appending its records, one writer at a time, and putting
// them on the disk on a thread of its own.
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
// One writer at a time holds a journal (an flock on it), so the records of two runs of one project never
// interleave; only a regular file is taken for a journal.
//
// Thread-safety: JournalWriter may be called from any thread (the work thread writes elements, the thread
// that owns the run writes the rest).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "base/Mutex.h"
#include "project/JournalFormat.h"

namespace rzk {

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
