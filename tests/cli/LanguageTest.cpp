// The language of rzk-cli's messages: --lang before the verb, else the locale; the files stay the same bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

// A demo folder that is a file: refused at once, in the language asked for.
std::string RefusalOfAFileAsDemoFolder(const TempDir& dir, const std::vector<std::string>& before_verb) {
  const std::string file = dir.Write("plain.txt", "x");
  // The language option has to stand before the verb, so the caller's words go in first and the
  // demo command follows them.
  std::vector<std::string> args = before_verb;
  for (const std::string& word : {std::string("demo"), std::string("--out"), file}) args.push_back(word);
  const CliResult refused = RunCli(args);
  // Exit code 1 rather than 2: the command line itself was accepted, option included, and only the
  // folder was refused.
  EXPECT_EQ(refused.exit_code, 1) << refused.err;
  return refused.err;
}

// Four rows leave the choice to the locale and three add the option; the last sets "ru" against an
// English locale, so it passes only if the option wins.
TEST(CliLanguage, TheOptionOrTheLocaleChoosesTheMessages) {
  const TempDir dir("cli-language");
  const std::string english = "\"" + dir.File("plain.txt") + "\" is not a folder";
  const std::string russian = "\"" + dir.File("plain.txt") + "\" не папка";
  const struct {
    const char* locale;
    std::vector<std::string> option;
    // A reference to one of the two strings above, not a copy, so they must be declared before the
    // table and outlive it.
    const std::string& expected;
  } cases[] = {
      {"C.UTF-8", {}, russian},
      {"ru_RU.UTF-8", {}, russian},
      {"en_GB.UTF-8", {}, english},
      {"en_US.UTF-8", {}, english},
      {"C.UTF-8", {"--lang", "en"}, english},
      {"C.UTF-8", {"--lang=en"}, english},
      {"en_GB.UTF-8", {"--lang", "ru"}, russian},
  };
  for (const auto& c : cases) {
    const LocaleScope locale(c.locale);
    const std::string said = RefusalOfAFileAsDemoFolder(dir, c.option);
    EXPECT_NE(said.find(c.expected), std::string::npos)
        << c.locale << (c.option.empty() ? "" : " " + c.option[0]) << ": " << said;
  }
}

// A damaged table of English texts is named, so the operator knows which file to mend, in both languages since
// the table is what would translate it; the program goes on in its own language.
TEST(CliLanguage, ADamagedEnglishTableIsNamedInBothLanguages) {
  const TempDir root("cli-language");
  std::filesystem::create_directories(root.File("bin"));
  std::filesystem::create_directories(root.File("share/rzk/translations"));
  const std::string program = root.File("bin/rzk-cli");
  std::filesystem::copy_file(RZK_CLI_PATH, program);
  const std::string table = root.Write("share/rzk/translations/rzk_en.ts", "this is no translation file");
  const CliResult said = CliProcess({"--lang", "en", "ports"}, CliRights::kInherited, program).Wait();
  EXPECT_NE(said.err.find("\"" + table + "\": Файл переводов повреждён"), std::string::npos) << said.err;
  EXPECT_NE(said.err.find("The translation file is damaged"), std::string::npos) << said.err;
}

// A wrong value, an empty value after "=" and no value at all get the same message. The rows hold
// 3, 2 and 1 words, so the printed size tells which one failed.
TEST(CliLanguage, AnUnknownLanguageIsRefused) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--lang", "de", "ports"}, std::vector<std::string>{"--lang=", "ports"},
        std::vector<std::string>{"--lang"}}) {
    const CliResult refused = RunCli(args);
    EXPECT_EQ(refused.exit_code, 2) << args.size();
    EXPECT_NE(refused.err.find("--lang takes ru or en"), std::string::npos) << refused.err;
  }
}

// The same picture made into a project under each language, at the same path: the same bytes.
TEST(CliLanguage, AProjectWrittenInEnglishIsTheSameFile) {
  const TempDir dir("cli-language");
  WriteBmpFile(dir.File("picture.bmp"),
               PictureOf(4, 3, {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen, kBlue}));
  std::vector<std::string> bytes;
  for (const char* language : {"ru", "en"}) {
    const CliResult made = RunCli({"--lang", language, "generate", dir.File("picture.bmp"), "--profile", DemoProfile(),
                                   "-o", dir.File("picture.rzk"), "--element", "10,10,2"});
    ASSERT_EQ(made.exit_code, 0) << language << ": " << made.err;
    bytes.push_back(ReadWholeFile(dir.File("picture.rzk")));
    // With the file gone, the second run has to create its own; otherwise the bytes compared could
    // be left over from the first.
    std::filesystem::remove(dir.File("picture.rzk"));
  }
  // Two empty files would also be equal, so the first is checked for content before the
  // comparison.
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
}

}  // namespace
}  // namespace rzk::testing
