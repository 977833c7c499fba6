#include "base/Interruption.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "base/Messages.h"
#include "base/Mutex.h"

namespace rzk {
namespace {

struct TemporaryFile {
  std::string temp, target;
  bool folder = false;
};

struct InterruptionBooks {
  Mutex mutex;
  std::string program GUARDED_BY(mutex) = "rzk";
  std::vector<std::string> safe_point_work GUARDED_BY(mutex);               // innermost last
  std::vector<std::function<void()>> safe_point_at_once GUARDED_BY(mutex);  // one per entry of safe_point_work
  std::map<int, TemporaryFile> in_flight GUARDED_BY(mutex);
  int next_slot GUARDED_BY(mutex) = 0;
  std::vector<std::string> kept GUARDED_BY(mutex);  // targets written whole, in order, each once
  std::atomic<int> stop_signal{0};
  bool installed GUARDED_BY(mutex) = false;  // the window never stops this way: it keeps no list of what it wrote
};

InterruptionBooks& Books() {
  static InterruptionBooks books;
  return books;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "";
  }
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

void NoteKept(InterruptionBooks& books, const std::string& target) REQUIRES(books.mutex) {
  if (books.installed && std::find(books.kept.begin(), books.kept.end(), target) == books.kept.end())
    books.kept.push_back(target);
}

// Removes a temporary folder while the work that fills it goes on in another thread: the folder is moved out
// of the work's way first, so that nothing new is made in it, then swept until it is gone (a file whose
// making had begun before the move may land after a sweep). False when there was no folder: it had been
// renamed into place already.
bool RemoveFolderInTheMaking(const std::string& temp) {
  const std::string doomed = temp + ".removing";
  std::error_code error;
  std::filesystem::rename(temp, doomed, error);
  if (error == std::errc::no_such_file_or_directory) return false;
  const std::string& path = error ? temp : doomed;
  for (int sweep = 0; sweep < 1000 && std::filesystem::exists(path, error); ++sweep)
    std::filesystem::remove_all(path, error);
  return true;
}

// With the books locked: removes every temporary file in the making and says the line.
std::string StopNow(InterruptionBooks& books, int signal, bool remove) REQUIRES(books.mutex) {
  // Each clause is a sentence of its own, in the language of the messages, joined by "; ".
  std::string line =
      books.safe_point_work.empty()
          ? Tr("%1: остановлено сигналом %2", {books.program, SignalName(signal)})
          : Tr("%1: остановлено сигналом %2 (%3)", {books.program, SignalName(signal), books.safe_point_work.back()});
  std::vector<const TemporaryFile*> broken_off;
  for (const auto& [slot, file] : books.in_flight) {
    // A temporary file already renamed is gone: that target was written whole.
    bool removed = !remove;
    if (remove && file.folder) {
      removed = RemoveFolderInTheMaking(file.temp);
      // What was written whole inside it is gone with it. (clang 14 cannot capture a structured binding.)
      std::erase_if(books.kept,
                    [&temp = file.temp](const std::string& kept) { return kept.rfind(temp + "/", 0) == 0; });
    } else if (remove) {
      removed = ::unlink(file.temp.c_str()) == 0 || errno != ENOENT;
    }
    if (removed)
      broken_off.push_back(&file);
    else
      NoteKept(books, file.target);
  }
  for (const TemporaryFile* file : broken_off)
    line +=
        "; " +
        (file->folder
             ? Tr("прервана запись папки %1: временная папка удалена, папка осталась прежней", {Quoted(file->target)})
             : Tr("прервана запись %1: временный файл удалён, файл остался прежним", {Quoted(file->target)}));
  if (books.kept.empty()) return line + "; " + Tr("записанных файлов нет");
  std::string kept;
  for (std::size_t i = 0; i < books.kept.size(); ++i) kept += (i ? "; " : "") + Quoted(books.kept[i]);
  return line + "; " + Tr("записаны целиком: %1", {kept});
}

// Written by the handler, one byte per signal, and read by the waiting thread. A handler that runs in whatever
// thread the signal finds takes each signal at once, so a second Ctrl-C right after the first is never merged
// into it while the waiting thread is not yet scheduled, as a signal left pending would be.
int g_signal_pipe[2] = {-1, -1};

extern "C" void NoteSignal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  const ssize_t ignored = ::write(g_signal_pipe[1], &byte, 1);
  (void)ignored;
  errno = saved;
}

void WaitForSignals() {
  InterruptionBooks& books = Books();
  for (;;) {
    unsigned char byte = 0;
    const ssize_t n = ::read(g_signal_pipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return;
    const int signal = byte;
    MutexLock lock(books.mutex);
    if (!books.safe_point_work.empty() && books.stop_signal.load() == 0) {
      books.stop_signal.store(signal);
      continue;
    }
    books.stop_signal.store(signal);
    if (!books.safe_point_at_once.empty() && books.safe_point_at_once.back()) books.safe_point_at_once.back()();
    const std::string line = StopNow(books, signal, true) + "\n";
    // Nothing after this may wait for another thread: the books stay locked until the process is gone.
    for (std::size_t done = 0; done < line.size();) {
      const ssize_t written = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    // Straight to the kernel: nothing of this process may run any more, not even a checker's exit hook that
    // would wait for or report the threads still working.
    ::syscall(SYS_exit_group, 128 + signal);
  }
}

}  // namespace

void InstallInterruption(const std::string& program) {
  SetInterruptedProgram(program);
  {
    InterruptionBooks& books = Books();
    MutexLock lock(books.mutex);
    books.installed = true;
  }
  if (::pipe2(g_signal_pipe, O_CLOEXEC) != 0) return;  // then the signals keep their default action
  ::fcntl(g_signal_pipe[1], F_SETFL, O_NONBLOCK);      // the handler never waits
  std::thread(WaitForSignals).detach();
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

void SetInterruptedProgram(const std::string& program) {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  books.program = program;
}

bool StopRequested() { return Books().stop_signal.load() != 0; }
int StopSignal() { return Books().stop_signal.load(); }

StopAtSafePoint::StopAtSafePoint(const std::string& what, std::function<void()> at_once) {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  books.safe_point_work.push_back(what);
  books.safe_point_at_once.push_back(std::move(at_once));
}

StopAtSafePoint::~StopAtSafePoint() {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  books.safe_point_work.pop_back();
  books.safe_point_at_once.pop_back();
}

TemporaryFileGuard::TemporaryFileGuard(std::string temp, std::string target, bool folder) {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  slot_ = books.next_slot++;
  books.in_flight.emplace(slot_, TemporaryFile{std::move(temp), std::move(target), folder});
}

TemporaryFileGuard::~TemporaryFileGuard() {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  books.in_flight.erase(slot_);
}

void TemporaryFileGuard::Completed() {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  const auto it = books.in_flight.find(slot_);
  if (it == books.in_flight.end()) return;
  NoteKept(books, it->second.target);
  books.in_flight.erase(it);
}

std::string InterruptionLine(int signal) {
  InterruptionBooks& books = Books();
  MutexLock lock(books.mutex);
  return StopNow(books, signal, false);
}

}  // namespace rzk
