/*
 * Chooses the path of a project's journal and guards what stands there. JournalLocationFor prefers
 * the project's own folder; failing that, it makes a state folder and names the journal after the
 * project and a hash of its folder. SetJournalAside frees a journal's path while keeping the file
 * under a new name. The functions share no state, and failures come out as Error.
 */
#include "project/JournalLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"
#include "project/JournalFormat.h"

namespace rzk {

// A path that stat cannot reach passes, so a journal not yet created is accepted. As stat follows
// links, a link to a regular file passes too.
void RefuseIrregularJournal(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw Error(Tr("Журнал работы \"%1\" не обычный файл: работа по нему не ведётся", {path}));
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void MakeFolders(const std::string& folder) {
  // The search starts at 1 to step over a leading slash: "/a/b" makes "/a", then "/a/b", and
  // returns. Folders that already exist are passed over.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      throw Error(Tr("Не удалось создать папку \"%1\": %2", {part, SystemErrorText(errno)}));
    if (slash == std::string::npos) return;
  }
}

}  // namespace

JournalLocation JournalLocationFor(const std::string& project_path) {
  const std::string folder = FolderOf(project_path);
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return {project_path + ".journal", true};
  std::string state;
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
    state = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    state = std::string(home) + "/.local/state";
  } else {
    state = "/tmp";
  }
  state += "/rzk";
  MakeFolders(state);
  // Hashing the resolved path gives one folder the same journal name however it was spelled; when
  // it cannot be resolved, the folder is hashed as given.
  char* absolute = ::realpath(folder.c_str(), nullptr);
  const std::string where = absolute ? absolute : folder;
  std::free(absolute);
  const std::size_t slash = project_path.rfind('/');
  const std::string name = slash == std::string::npos ? project_path : project_path.substr(slash + 1);
  // Two projects of one name in different folders keep journals of their own.
  return {state + "/" + name + "." + journal_format::Hex(journal_format::Fnv1a(where), 16).substr(0, 8) + ".journal",
          false};
}

std::string SetJournalAside(const std::string& path) {
  const std::string stamp = journal_format::TimeNow();  // 2026-12-24T12:34:56.789Z
  // The first 19 characters stop before the milliseconds: 2026-12-24T12:34:56 becomes
  // 20261224T123456.
  std::string compact;
  for (const char ch : stamp.substr(0, 19))
    if (ch != '-' && ch != ':') compact += ch;
  const std::string base = path + ".damaged-" + compact;
  for (int n = 1;; ++n) {
    const std::string aside = n == 1 ? base : base + "-" + IntToStr(n);
    // Never over another file: the link fails when the name is taken, and the old name goes only once the new
    // one holds the journal.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        // Saved because the unlink that takes the new name away again may change errno.
        const int saved = errno;
        ::unlink(aside.c_str());
        throw Error(Tr("Не удалось отложить журнал \"%1\": %2", {path, SystemErrorText(saved)}));
      }
      return aside;
    }
    if (errno == EPERM || errno == EOPNOTSUPP) {
      // A file system without links: renamed, when the name is free.
      if (FileExists(aside)) continue;
      if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    }
    if (errno != EEXIST) throw Error(Tr("Не удалось отложить журнал \"%1\": %2", {path, SystemErrorText(errno)}));
  }
}

}  // namespace rzk
