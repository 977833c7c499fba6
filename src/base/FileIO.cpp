#include "base/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/Error.h"
#include "base/Interruption.h"
#include "base/Messages.h"
#include "base/SystemError.h"

namespace rzk {

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& path, const std::string& reason) {
  throw Error(Tr("Не удаётся открыть файл \"%1\". %2", {path, reason}));
}

// An open descriptor of a regular file, closed when it goes out of scope.
class RegularFile {
 public:
  explicit RegularFile(const std::string& path) : path_(path) {
    // O_NONBLOCK so that opening a FIFO without a writer returns at once; it is refused below.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) ThrowCannotOpen(path, SystemErrorText(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int saved = errno;
      ::close(fd_);
      ThrowCannotOpen(path, SystemErrorText(saved));
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd_);
      ThrowCannotOpen(path, S_ISDIR(info.st_mode) ? SystemErrorText(EISDIR) : Tr("Это не обычный файл"));
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
  ~RegularFile() { ::close(fd_); }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  std::uint64_t size() const { return size_; }

  // Up to `count` bytes from where the last read ended; 0 at the end.
  std::size_t ReadSome(char* out, std::size_t count) {
    for (;;) {
      const ssize_t n = ::read(fd_, out, count);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) ThrowNotRead();
    }
  }

  // Up to `limit` bytes from the start; stops early at the end of the file.
  std::string Read(std::uint64_t limit) {
    std::string content(static_cast<std::size_t>(std::min(size_, limit)), '\0');
    std::size_t got = 0;
    for (;;) {
      if (got == content.size()) {
        // A file that grows meanwhile is read on, up to the limit. Whether it did is asked with a small
        // read first: growing the string right away would copy the whole file once more for nothing.
        if (content.size() >= limit) break;
        char probe[4096];
        const ssize_t n =
            ::read(fd_, probe, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof probe, limit - got)));
        if (n < 0) {
          if (errno == EINTR) continue;
          ThrowNotRead();
        }
        if (n == 0) break;
        content.append(probe, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
        if (got < limit)
          content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, content.size() + 65536)));
        continue;
      }
      const ssize_t n = ::read(fd_, content.data() + got, content.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowNotRead();
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return content;
  }

 private:
  [[noreturn]] void ThrowNotRead() const {
    throw Error(Tr("Не удаётся прочитать файл \"%1\". %2", {path_, SystemErrorText(errno)}));
  }

  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

[[noreturn]] void ThrowTooLarge(const std::string& path, FileKind kind) {
  throw Error(Tr("Файл \"%1\" слишком велик: в файле этого вида не больше %2 МБ",
                 {path, std::to_string(MaxFileBytes(kind) >> 20)}));
}

}  // namespace

std::uint64_t MaxFileBytes(FileKind kind) {
  constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
  switch (kind) {
    case FileKind::kProfile:
      return 16 * kMegabyte;
    case FileKind::kProject:
      return 256 * kMegabyte;
    case FileKind::kBitmap:
    case FileKind::kJpeg:
    case FileKind::kOther:
      break;
  }
  return 1024 * kMegabyte;
}

std::string ReadWholeFile(const std::string& path, FileKind kind) {
  RegularFile file(path);
  const std::uint64_t cap = MaxFileBytes(kind);
  if (file.size() > cap) ThrowTooLarge(path, kind);
  std::string content = file.Read(cap + 1);
  if (content.size() > cap) ThrowTooLarge(path, kind);
  return content;
}

class FilePieces::File : public RegularFile {
  using RegularFile::RegularFile;
};

FilePieces::FilePieces(const std::string& path, FileKind kind)
    : file_(std::make_unique<File>(path)), cap_(MaxFileBytes(kind)), path_(path), kind_(kind) {
  if (file_->size() > cap_) ThrowTooLarge(path_, kind_);
}

FilePieces::~FilePieces() = default;

std::uint64_t FilePieces::Size() const { return file_->size(); }

std::size_t FilePieces::Read(char* out, std::size_t count) {
  const std::size_t n = file_->ReadSome(out, count);
  read_ += n;
  if (read_ > cap_) ThrowTooLarge(path_, kind_);
  return n;
}

std::string ReadFileStart(const std::string& path, std::size_t count) { return RegularFile(path).Read(count); }

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

namespace {

[[noreturn]] void ThrowNotWritten(const std::string& path, const std::string& why) {
  throw Error(Tr("Не удаётся записать файл \"%1\". %2", {path, why}));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (the link itself when it dangles into a missing file), so that
// a write replaces the linked file and the links stay.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return current;
    link.resize(static_cast<std::size_t>(n));
    current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
  }
  ThrowNotWritten(path, SystemErrorText(ELOOP));
}

constexpr char kTempMark[] = ".rzk-tmp-";

// A short stand-in for a name too long to carry in the temporary file's name.
std::string NameHash(const std::string& name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

// What the temporary files of target `name` begin with: ".NAME.rzk-tmp-", followed by the writer's process
// number. When that would not leave room for the number within the longest name the system takes, the
// target is named by its hash instead: ".rzk-tmp-HASH-".
std::string TempPrefix(const std::string& name) {
  constexpr std::size_t kRoomForNumbers = 24;  // process number, '-' and an attempt number
  std::string prefix = "." + name + kTempMark;
  if (prefix.size() + kRoomForNumbers > NAME_MAX) prefix = std::string(kTempMark) + NameHash(name) + "-";
  return prefix;
}

std::string TempName(const std::string& name, int attempt) {
  std::string temp = TempPrefix(name) + std::to_string(::getpid());
  if (attempt > 0) temp += "-" + std::to_string(attempt);
  return temp;
}

// Removes the temporary files that a writer of the same target left when it was killed: those whose process
// number names no living process. Files of a living writer, this process included, are left alone.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TempPrefix(name);
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = entry_name.substr(prefix.size());
    long long pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || pid <= 0 || pid == self) continue;
    if (end != rest.data() + rest.size() && *end != '-') continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink((folder + "/" + std::string(entry_name)).c_str());
  }
  ::closedir(dir);
}

// Writes all of `bytes` to `fd`; the errno of the failure, 0 when done.
// Writes the pieces one after another, as many to a call as the system takes; returns 0 or the error.
// `done` counts the bytes written to the file so far.
int WriteAll(int fd, std::span<const std::string_view> pieces, std::uint64_t& done) {
  constexpr std::size_t kBatch = 512;  // well inside the least IOV_MAX
  std::size_t piece = 0;
  std::size_t offset = 0;  // into pieces[piece]: what is already written of it
  while (piece < pieces.size()) {
    iovec batch[kBatch];
    int count = 0;
    for (std::size_t k = piece; k < pieces.size() && count < static_cast<int>(kBatch); ++k) {
      const std::size_t skip = k == piece ? offset : 0;
      if (pieces[k].size() == skip) continue;
      batch[count++] = {const_cast<char*>(pieces[k].data() + skip), pieces[k].size() - skip};
    }
    if (count == 0) break;
    const ssize_t n = ::writev(fd, batch, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
#ifdef __linux__
    // The disk may start on what is written while the rest is copied; the flush at the end then waits less.
    (void)::sync_file_range(fd, static_cast<off_t>(done), n, SYNC_FILE_RANGE_WRITE);  // only advice
#endif
    done += static_cast<std::uint64_t>(n);
    std::size_t left = static_cast<std::size_t>(n);
    while (piece < pieces.size() && left >= pieces[piece].size() - offset) {
      left -= pieces[piece].size() - offset;
      offset = 0;
      ++piece;
    }
    offset += left;
  }
  return 0;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  WriteFileAtomically(path, std::span<const std::string_view>(&bytes, 1));
}

// Refuses a target that is not a file to replace. Returns whether it exists, and its state in `existing`.
static bool CheckTarget(const std::string& path, const std::string& target, struct stat& existing) {
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) ThrowNotWritten(path, SystemErrorText(EISDIR));
  // A device or a pipe is no file to replace: renaming over /dev/full would take the device away.
  if (exists && !S_ISREG(existing.st_mode)) ThrowNotWritten(path, Tr("Это не обычный файл"));
  // As cp does, a file its owner made read-only is not replaced; the folder's permission alone would allow it.
  if (exists && (::access(target.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
    ThrowNotWritten(path, Tr("Файл защищён от записи: %1", {SystemErrorText(EACCES)}));
  return exists;
}

void CheckFileCanBeWritten(const std::string& path) {
  const std::string target = FollowLinks(path);
  struct stat existing {};
  CheckTarget(path, target, existing);
  const std::string folder = FolderOf(target);
  const std::string probe = folder + "/" + TempName(NameOf(target), 0);
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EEXIST)
    throw Error(Tr("Не удаётся создать временный файл в папке \"%1\": %2", {folder, SystemErrorText(errno)}));
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
}

void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces) {
  WriteFileAtomically(path, [&](const PieceWriter& write) { write(pieces); });
}

void WriteFileAtomically(const std::string& path, const std::function<void(const PieceWriter&)>& produce) {
  const std::string target = FollowLinks(path);
  const std::string folder = FolderOf(target), name = NameOf(target);
  struct stat existing {};
  const bool exists = CheckTarget(path, target, existing);
  RemoveAbandonedTemporaries(folder, name);

  std::optional<TemporaryFileGuard> guard;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = folder + "/" + TempName(name, attempt);
    guard.emplace(temp, target);  // before the file exists, so that a signal never finds it unregistered
    // A new file takes the usual permissions (0666 less the umask); an existing one keeps its own, set below.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 100))
      throw Error(Tr("Не удаётся создать временный файл в папке \"%1\": %2", {folder, SystemErrorText(errno)}));
  }
  const auto give_up = [&](int error) {
    ::unlink(temp.c_str());
    ThrowNotWritten(path, SystemErrorText(error));
  };
  int write_error = 0;
  std::uint64_t written = 0;
  const PieceWriter write = [&](std::span<const std::string_view> pieces) {
    if (write_error == 0) write_error = WriteAll(fd, pieces, written);
  };
  try {
    produce(write);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (write_error != 0) {
    ::close(fd);
    give_up(write_error);
  }
  // A save by root (or by a member of the file's group) keeps the file's owner and group: the operator's
  // profile must not become root's. Where the process may not give it away, it becomes the writer's, as a
  // new file would; the owner first, since a change of owner clears the set-id bits that fchmod puts back.
  if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
      ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    (void)ignored;
  }
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    const int error = errno;
    ::close(fd);
    give_up(error);
  }
  const bool synced = ::fsync(fd) == 0;
  int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!closed) error = errno;
  if (!synced || !closed) give_up(error);
  if (::rename(temp.c_str(), target.c_str()) != 0) give_up(errno);
  guard->Completed();
}

}  // namespace rzk
