// rzk-cli started as root by sudo works as the user sudo names: the files it writes are that user's, and an
// operator it cannot become stops it before it writes anything. Needs root (skipped otherwise).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

// Sets the variables for the programs started meanwhile and removes them after.
class SudoScope {
 public:
  SudoScope(const char* uid, const char* gid) {
    ::setenv("SUDO_UID", uid, 1);
    ::setenv("SUDO_GID", gid, 1);
  }
  ~SudoScope() {
    ::unsetenv("SUDO_UID");
    ::unsetenv("SUDO_GID");
  }
};

constexpr unsigned kNobody = 65534;  // Debian's unprivileged user

TEST(CliRootRights, FilesWrittenUnderSudoBelongToTheUserItNames) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  struct Case {
    const char* sudo_uid;
    std::vector<std::string> user;  // --user, anywhere among the verb's arguments
  };
  // nobody either way: as sudo names it, or named by --user before whom sudo names.
  for (const Case& c : {Case{"65534", {}}, Case{"0", {"--user", "nobody"}}, Case{"65534", {"--user=nobody"}}}) {
    const TempDir dir("sudo");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);  // nobody may write there
    const std::string in = dir.File("in.bmp");
    WriteBmpFile(in, PictureOf(2, 1, {kRed, kBlue}));
    const SudoScope sudo(c.sudo_uid, c.sudo_uid);
    std::vector<std::string> args = {"image", "gray", in};
    args.insert(args.end(), c.user.begin(), c.user.end());
    args.insert(args.end(), {"-o", dir.File("out.bmp")});
    const CliResult result = RunCli(args);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("работает от пользователя nobody (uid 65534, gid 65534); права root оставлены: нет"),
              std::string::npos)
        << result.err;
    struct stat written {};
    ASSERT_EQ(::stat(dir.File("out.bmp").c_str(), &written), 0);
    EXPECT_EQ(written.st_uid, kNobody);
    EXPECT_EQ(written.st_gid, kNobody);
  }
}

TEST(CliRootRights, AnOperatorItCannotBecomeStopsItBeforeItWrites) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  const TempDir dir("sudo");
  const std::string in = dir.File("in.bmp");
  WriteBmpFile(in, PictureOf(2, 1, {kRed, kBlue}));
  const CliResult result = RunCli({"image", "gray", in, "-o", dir.File("out.bmp"), "--user", "no-such-operator"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "rzk-cli: Пользователь 'no-such-operator' не найден: программа не будет работать от root\n");
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
}

}  // namespace
}  // namespace rzk::testing
