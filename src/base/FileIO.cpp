#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/Error.h"

namespace rzk {

std::string ReadWholeFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw Error("Cannot open file \"" + path + "\". It is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
  // Read straight into a string of the file's size; a file that grows meanwhile is read to its end.
  std::string content(static_cast<std::size_t>(info.st_size), '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw Error("Cannot read file \"" + path + "\"");
  if (in) {
    std::ostringstream rest;
    rest << in.rdbuf();
    content += rest.str();
  }
  return content;
}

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
