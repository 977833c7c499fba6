#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Error.h"

namespace rzk {

namespace {

[[noreturn]] void ThrowCannotOpen(const std::string& path, const std::string& reason) {
  throw Error("Cannot open file \"" + path + "\". " + reason);
}

// An open descriptor of a regular file, closed when it goes out of scope.
class RegularFile {
 public:
  explicit RegularFile(const std::string& path) : path_(path) {
    // O_NONBLOCK so that opening a FIFO without a writer returns at once; it is refused below.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) ThrowCannotOpen(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
      const int saved = errno;
      ::close(fd_);
      ThrowCannotOpen(path, std::strerror(saved));
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd_);
      ThrowCannotOpen(path, S_ISDIR(info.st_mode) ? "It is a folder" : "It is not a regular file");
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
  ~RegularFile() { ::close(fd_); }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  std::uint64_t size() const { return size_; }

  // Up to `limit` bytes from the start; stops early at the end of the file.
  std::string Read(std::uint64_t limit) {
    std::string content(static_cast<std::size_t>(std::min(size_, limit)), '\0');
    std::size_t got = 0;
    for (;;) {
      if (got == content.size()) {
        // A file that grows meanwhile is read on, up to the limit.
        if (content.size() >= limit) break;
        content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, content.size() + 65536)));
      }
      const ssize_t n = ::read(fd_, content.data() + got, content.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Error("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return content;
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

[[noreturn]] void ThrowTooLarge(const std::string& path, FileKind kind) {
  throw Error("The file \"" + path + "\" is too large: a file of this kind holds at most " +
              std::to_string(MaxFileBytes(kind) >> 20) + " MB");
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

std::string ReadFileStart(const std::string& path, std::size_t count) { return RegularFile(path).Read(count); }

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const auto fail = [&](const std::string& what) { throw Error("Cannot write file \"" + path + "\". " + what); };
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail(std::strerror(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      fail(std::strerror(saved));
    }
    written += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a saved file gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  const bool synced = ::fsync(fd) == 0;
  int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (!closed) saved = errno;
  if (!synced || !closed) {
    ::unlink(temp.c_str());
    fail(std::strerror(saved));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    fail(std::strerror(saved));
  }
}

}  // namespace rzk
