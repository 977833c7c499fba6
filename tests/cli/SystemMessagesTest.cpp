// What the system says reaches the operator in the program's own language: the error of a file, a folder or
// a device in Russian, with the code's name kept in brackets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

TEST(SystemMessages, FileErrorsInRussianWithTheCodeName) {
  TempDir dir;
  WriteBmpFile(dir.File("in.bmp"), PictureOf(2, 1, {kRed, kBlue}));
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);  // a pipe, not a device: a failing test harms nothing
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"image", "info", dir.File("none.bmp")},
       "Не удаётся открыть файл \"" + dir.File("none.bmp") + "\". Нет такого файла или папки [ENOENT]"},
      {{"image", "gray", dir.File("in.bmp"), "-o", dir.File("none/out.bmp")},
       "Не удаётся создать временный файл в папке \"" + dir.File("none") + "\": Нет такого файла или папки [ENOENT]"},
      {{"image", "gray", dir.File("in.bmp"), "-o", dir.path()},
       "Не удаётся записать файл \"" + dir.path() + "\". Это папка [EISDIR]"},
      {{"image", "gray", dir.File("in.bmp"), "-o", dir.File("pipe")},
       "Не удаётся записать файл \"" + dir.File("pipe") + "\". Это не обычный файл"},
      {{"profile", "show", "/dev/zero"}, "\"/dev/zero\". Это не обычный файл"},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args);
    EXPECT_EQ(result.exit_code, 1) << c.args[1];
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace rzk::testing
