// What a save does around the bytes: links, permissions, refusals and the names of its temporary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/SystemError.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rzk-atomic-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }
  fs::path dir_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The message of the Error that `write` throws, "" when it throws none.
template <typename Write>
std::string ErrorOf(Write write) {
  try {
    write();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
  std::string written;                                     // the path the write is given
  std::string real;                                        // the file that must get the bytes
};

class WriteThroughLinksTest : public AtomicWriteTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(WriteThroughLinksTest, ReplacesTheLinkedFileAndKeepsTheLinks) {
  const LinkCase& c = GetParam();
  fs::create_directory(dir_ / "real");
  WriteFileAtomically(File("real/a.ini"), "old");
  for (const auto& [link, to] : c.links) fs::create_symlink(to, dir_ / link);
  WriteFileAtomically(File(c.written), "new");
  EXPECT_EQ(ReadWholeFile(File(c.real)), "new");
  for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir_ / link.first)) << link.first;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()),
            fs::exists(dir_ / "real/b.ini") ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, WriteThroughLinksTest,
    ::testing::Values(LinkCase{"Relative", {{"link.ini", "real/a.ini"}}, "link.ini", "real/a.ini"},
                      LinkCase{"Chain", {{"one.ini", "two.ini"}, {"two.ini", "real/a.ini"}}, "one.ini", "real/a.ini"},
                      LinkCase{"ToAMissingFile", {{"new.ini", "real/b.ini"}}, "new.ini", "real/b.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicWriteTest, AnAbsoluteLinkLeadsToTheFileItNames) {
  WriteFileAtomically(File("a.ini"), "old");
  fs::create_directory(dir_ / "links");
  fs::create_symlink(File("a.ini"), dir_ / "links/a.ini");
  WriteFileAtomically(File("links/a.ini"), "new");
  EXPECT_EQ(ReadWholeFile(File("a.ini")), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "links/a.ini"));
}

TEST_F(AtomicWriteTest, AnExistingFileKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0640, 0755, 0666}) {
    const std::string path = File("m" + std::to_string(mode));
    WriteFileAtomically(path, "old");
    ::chmod(path.c_str(), mode);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
  }
  // A new file gets what the umask leaves of 0666.
  const mode_t mask = ::umask(022);
  WriteFileAtomically(File("fresh"), "x");
  ::umask(mask);
  EXPECT_EQ(ModeOf(File("fresh")), 0644u);
}

// root saving the operator's file leaves it the operator's; a hard link cannot be kept by a rename and is
// detached, which the README says.
TEST_F(AtomicWriteTest, AnExistingFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string path = File("operator.ini");
  WriteFileAtomically(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ::chmod(path.c_str(), 02640);  // set-group-id, cleared by a change of owner unless put back
  WriteFileAtomically(path, "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 12345u);
  EXPECT_EQ(info.st_gid, 23456u);
  EXPECT_EQ(info.st_mode & 07777, 02640u);
  EXPECT_EQ(ReadWholeFile(path), "new");
}

TEST_F(AtomicWriteTest, RefusesAFileWithoutWritePermission) {
  const std::string path = File("locked.ini");
  WriteFileAtomically(path, "old");
  ::chmod(path.c_str(), 0444);
  const std::string error = ErrorOf([&] { WriteFileAtomically(path, "new"); });
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("[EACCES]"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"locked.ini"});
}

// Only a regular file is replaced: a folder, a pipe or a device stays what it was.
TEST_F(AtomicWriteTest, OnlyARegularFileIsATarget) {
  fs::create_directory(dir_ / "sub");
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"sub", "Это папка [EISDIR]"}, {"pipe", "Это не обычный файл"}};
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { WriteFileAtomically(File(c.name), "x"); });
    EXPECT_EQ(error, "Не удаётся записать файл \"" + File(c.name) + "\". " + c.reason);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
  EXPECT_EQ(Names(), (std::set<std::string>{"pipe", "sub"}));
}

// A folder where no temporary file can be made is named as the cause, with the system's reason, and the
// writable file in it is not blamed.
TEST_F(AtomicWriteTest, AFolderWithoutRoomForTheTemporaryFileIsNamed) {
  const std::string path = File("open.ini");
  WriteFileAtomically(path, "old");
  ::chmod(path.c_str(), 0666);
  ::chmod(dir_.c_str(), 0555);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // root may write into any folder: the write is tried as nobody.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const std::string error = ErrorOf([&] { WriteFileAtomically(path, "new"); });
    ssize_t ignored = ::write(pipe_fds[1], error.data(), error.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string error;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, std::size_t(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(error, "Не удаётся создать временный файл в папке \"" + dir_.string() + "\": Отказано в доступе [EACCES]");
  EXPECT_EQ(ReadWholeFile(path), "old");
}

TEST_F(AtomicWriteTest, AMissingFolderIsNamed) {
  const std::string error = ErrorOf([&] { WriteFileAtomically(File("none/a.ini"), "x"); });
  EXPECT_EQ(error,
            "Не удаётся создать временный файл в папке \"" + File("none") + "\": Нет такого файла или папки [ENOENT]");
}

// The longest name the system takes leaves no room for a recognisable temporary name beside it.
TEST_F(AtomicWriteTest, TheLongestLegalNameIsWritten) {
  const std::string name(255, 'n');
  WriteFileAtomically(File(name), "first");
  WriteFileAtomically(File(name), "second");
  EXPECT_EQ(ReadWholeFile(File(name)), "second");
  EXPECT_EQ(Names(), std::set<std::string>{name});
}

TEST(SystemErrorTextTest, CommonCodesInRussianWithTheirNames) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {ENOSPC, "Нет места на устройстве [ENOSPC]"},
      {EACCES, "Отказано в доступе [EACCES]"},
      {ENOENT, "Нет такого файла или папки [ENOENT]"},
      {EROFS, "Файловая система только для чтения [EROFS]"},
      {EPIPE, "Канал разорван [EPIPE]"},
      {12345, "Системная ошибка 12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.code), c.text);
}

}  // namespace
}  // namespace rzk
