/*
 * Appends sealed records to a locked journal and has a background thread flush them to the disk.
 * The public calls take mutex_, keep track of the element being fetched, and pass their text to
 * Append, which writes it at once and, depending on Flush, wakes the flusher or also waits for it.
 * The two threads meet in written_ and flushed_ under flush_mutex_: the first is what must reach
 * the disk, the second what has. Where both mutexes are held, mutex_ is taken first. BeginRun or
 * Resume has to come before element records, which carry the matrix number set there.
 */
#include "project/JournalWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"
#include "project/JournalLocation.h"

namespace rzk {

namespace {

using journal_format::Hex;
using journal_format::kVersion;
using journal_format::TimeNow;
using journal_format::Unsealed;

std::string PlaceText(const std::optional<MatrixPlace>& place) {
  return place ? IntToStr(place->row) + "," + IntToStr(place->column) : "-";
}

// Writes the forms SettingsOf reads back: "all", "none" or a list such as "1,3,4".
std::string PortalsText(const RunSettings& settings) {
  if (!settings.only_selected) return "all";
  if (settings.portals.empty()) return "none";
  std::string text;
  for (const int p : settings.portals) text += (text.empty() ? "" : ",") + IntToStr(p);
  return text;
}

}  // namespace

JournalWriter::JournalWriter(const std::string& path, DiskFlush flush)
    : path_(path), flush_(flush ? std::move(flush) : [](int fd) { return ::fdatasync(fd) == 0; }) {
  // Not blocking on the open itself: a FIFO put at the journal's path would wait there for a reader.
  RefuseIrregularJournal(path);
  // O_CLOEXEC keeps the descriptor, and with it the flock, from passing to a program started by
  // exec; O_APPEND puts each write at the current end, also after the cut below.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) throw Error(Tr("Не удалось открыть журнал работы \"%1\": %2", {path, SystemErrorText(errno)}));
  const auto refuse = [this](const std::string& text) {
    ::close(fd_);
    throw Error(text);
  };
  struct stat status {};
  // Checked again on the open descriptor, as the path may have come to name something else since
  // the first check.
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
    refuse(Tr("Журнал работы \"%1\" не обычный файл: работа по нему не ведётся", {path}));
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // Locked before the text is read and cut, so the cut cannot hit a line another writer is still
  // appending. An flock belongs to one open of the file, so a second writer in this same process
  // is refused too.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      refuse(
          Tr("Журнал работы \"%1\" занят: по этому проекту уже идёт работа (в этом окне, другом окне или "
             "rzk-cli); две работы одного проекта сразу не ведутся",
             {path}));
    refuse(Tr("Не удалось закрепить журнал работы \"%1\": %2", {path, SystemErrorText(errno)}));
  }
  // A torn last line is cut off, or the next record would be glued to it.
  const std::string text = ReadWholeFile(path);
  std::size_t keep = text.size();
  if (!text.empty()) {
    const std::size_t before = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    const std::size_t start = before == std::string::npos ? 0 : before + 1;
    const bool closed = text.back() == '\n';
    const std::string_view line = std::string_view(text).substr(start, text.size() - start - (closed ? 1 : 0));
    if (!closed || !Unsealed(line)) {
      keep = start;
      torn_cut_ =
          static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n')) + 1;
    }
  }
  if (keep != text.size() && ::ftruncate(fd_, static_cast<off_t>(keep)) != 0) {
    const int saved = errno;
    ::close(fd_);
    throw Error(Tr("Не удалось обрезать оборванную строку журнала \"%1\": %2", {path, SystemErrorText(saved)}));
  }
  // Started last, when nothing further in the constructor can throw: destroying a std::thread that
  // still runs would end the program.
  flusher_ = std::thread([this] { FlushInTheBackground(); });
}

JournalWriter::~JournalWriter() {
  {
    MutexLock lock(flush_mutex_);
    closing_ = true;
  }
  flush_changed_.notify_all();
  // The flusher leaves only once written_ equals flushed_, so a requested flush is finished before
  // the descriptor is closed.
  flusher_.join();
  ::close(fd_);
}

void JournalWriter::FlushInTheBackground() {
  MutexLock lock(flush_mutex_);
  for (;;) {
    lock.Wait(flush_changed_, [this]() REQUIRES(flush_mutex_) { return written_ > flushed_ || closing_; });
    if (written_ == flushed_ && closing_) return;
    // Fixed before the lock is released: if written_ goes from 5 to 7 during the flush, only 5 is
    // known to be on the disk, and the loop flushes again.
    const std::uint64_t target = written_;
    lock.Unlock();
    // One flush covers every record written before it; the work thread goes on appending meanwhile.
    const bool flushed = flush_(fd_);
    // Taken before the lock is acquired again, which could change errno.
    const int saved = errno;
    lock.Lock();
    if (flushed) {
      flushed_ = target;
    } else {
      // The first failure is the one told; nobody may wait for a flush that will not come, after it either.
      if (flush_error_.empty())
        flush_error_ = Tr("Не удалось записать журнал работы на диск \"%1\": %2", {path_, SystemErrorText(saved)});
      flushed_ = written_;
    }
    flush_changed_.notify_all();
  }
}

void JournalWriter::AwaitDurable() {
  const auto begin = std::chrono::steady_clock::now();
  MutexLock lock(flush_mutex_);
  // Later records do not hold this caller up: it waits for the count as it stands now, not for an
  // idle flusher.
  const std::uint64_t target = written_;
  lock.Wait(flush_changed_, [&]() REQUIRES(flush_mutex_) { return flushed_ >= target; });
  waited_ns_.fetch_add(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count(),
      std::memory_order_relaxed);
  // flush_error_ is never cleared, so after one failed flush every later wait throws as well.
  if (!flush_error_.empty()) throw Error(flush_error_);
}

void JournalWriter::Append(const std::string& record, Flush flush) {
  const std::string line = SealedJournalLine(std::string(kVersion) + " " + record + " time=" + TimeNow());
  std::size_t done = 0;
  // write may take only part of the line, so the rest is sent on; an interrupted call is repeated.
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error(Tr("Не удалось записать журнал работы \"%1\": %2", {path_, SystemErrorText(errno)}));
    done += static_cast<std::size_t>(n);
  }
  // A Later record leaves the counters alone: it wakes nobody, and AwaitDurable does not wait for
  // it until a Background or Now record follows.
  if (flush == Flush::Later) return;
  {
    MutexLock lock(flush_mutex_);
    written_ = ++appended_;
  }
  flush_changed_.notify_all();
  if (flush == Flush::Now) AwaitDurable();
}

void JournalWriter::BeginRun(const ProjectBinding& binding, const RunSettings& settings) {
  MutexLock lock(mutex_);
  matrix_ = settings.matrix;
  // Forgotten here, or a Fetching for the same index in the new run would pass for a repeat and
  // write nothing.
  fetching_ = {};
  Append("run size=" + IntToStr(static_cast<long long>(binding.size)) + " hash=" + Hex(binding.hash, 16) +
             " matrix=" + IntToStr(settings.matrix) + " kind=" + (settings.kind == RunKind::Laying ? "lay" : "burn") +
             " portals=" + PortalsText(settings) + " from=" + PlaceText(settings.from) +
             " to=" + PlaceText(settings.to) + " first=" + IntToStr(settings.first) +
             " elements=" + IntToStr(settings.elements) + " row=" + IntToStr(settings.row_length) +
             (settings.profile.empty() ? "" : " profile=" + settings.profile),
         Flush::Now);
}

void JournalWriter::Resume(int matrix, int from) {
  MutexLock lock(mutex_);
  matrix_ = matrix;
  fetching_ = {};
  Append("resume from=" + IntToStr(from), Flush::Now);
}

void JournalWriter::ElementRecord(int index, int portal, const char* taken, const char* down, Flush flush) {
  Append("element matrix=" + IntToStr(matrix_) + " index=" + IntToStr(index) + " portal=" + IntToStr(portal) +
             " taken=" + taken + " down=" + down,
         flush);
}

// The record taken=0 down=0 reads back as PutBack. An element already gripped gets no record here,
// so its Taken stands.
void JournalWriter::SettleFetching() {
  if (fetching_.index >= 0 && !fetching_.taken)
    ElementRecord(fetching_.index, fetching_.portal, "0", "0", Flush::Later);
  fetching_ = {};
}

// The one flush per tile starts as the head sets off for it, and carries the previous tile's `down` record:
// it has the whole trip to the portal and on to the place to reach the disk before the gripper opens.
void JournalWriter::Fetching(int index, int portal) {
  MutexLock lock(mutex_);
  if (fetching_.index == index) return;
  fetching_ = {index, portal, false};
  ElementRecord(index, portal, "?", "0", Flush::Background);
}

void JournalWriter::Taken(int index, int portal) {
  MutexLock lock(mutex_);
  // Marks the element as gripped, so that SettleFetching does not later overrule the Taken record.
  if (fetching_.index == index) fetching_.taken = true;
  ElementRecord(index, portal, "1", "0", Flush::Later);
}

void JournalWriter::PutDown(int index, int portal) {
  MutexLock lock(mutex_);
  fetching_ = {};
  ElementRecord(index, portal, "1", "1", Flush::Later);
}

void JournalWriter::Burnt(int index, int portal) {
  MutexLock lock(mutex_);
  // Written as taken=1 down=1, so the reader sees a burnt hole as Down, like a laid tile.
  ElementRecord(index, portal, "1", "1", Flush::Background);
}

void JournalWriter::PutBack(int index, int portal) {
  MutexLock lock(mutex_);
  fetching_ = {};
  ElementRecord(index, portal, "0", "0", Flush::Later);
}

void JournalWriter::InHandUnknown(int index, int portal) {
  MutexLock lock(mutex_);
  // Cleared so that a following Stopped cannot settle the element as not taken and hide the
  // unknown stand.
  fetching_ = {};
  ElementRecord(index, portal, "1", "?", Flush::Now);
}

// `reason` must hold no spaces: Split cuts at them, and a second word without '=' would make the
// line read as damaged.
void JournalWriter::Stopped(int at, const std::string& reason) {
  MutexLock lock(mutex_);
  SettleFetching();
  Append("stop at=" + IntToStr(at) + " reason=" + reason, Flush::Now);
}

void JournalWriter::Finished() {
  MutexLock lock(mutex_);
  // Settled before `end` is appended, so the Now flush of that record carries the settling record
  // to the disk too.
  SettleFetching();
  Append("end", Flush::Now);
}

}  // namespace rzk
