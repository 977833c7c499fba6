// rzk-cli under a point and under a comma locale: command-line decimals either way, files from a machine of
// the other custom, conversion errors that say where the text came from, and reports whose list items are
// never separated by the decimal comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"

namespace rzk::testing {
namespace {

constexpr TColor kTileRed = RGBToColor(0xC8, 0x1E, 0x1E);
constexpr TColor kTileYellow = RGBToColor(0xF0, 0xC8, 0x28);

bool LocaleInstalled(const std::string& name) {
  const locale_t locale = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!locale) return false;
  ::freelocale(locale);
  return true;
}

#define REQUIRE_LOCALE(name) \
  if (!LocaleInstalled(name)) GTEST_SKIP() << name << " is not installed (scripts/setup.sh generates it)"

// `text` with `from` replaced by `to` once; the test fails when `from` is not there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A small picture in two tile colours of the demo profile and its project with elements of `element`.
std::string SmallProject(const TempDir& dir, const std::string& element, const std::string& name = "small") {
  std::vector<TColor> pixels;
  for (int i = 0; i < 12; ++i) pixels.push_back(i % 5 ? kTileYellow : kTileRed);
  WriteBmpFile(dir.File(name + ".bmp"), PictureOf(4, 3, pixels));
  const CliResult made = RunCli({"generate", dir.File(name + ".bmp"), "--profile", DemoProfile(), "-o",
                                 dir.File(name + ".rzk"), "--element", element});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return dir.File(name + ".rzk");
}

std::vector<std::string> RunArgs(const std::string& project, const std::string& profile) {
  return {"run", project, "--profile", profile, "--matrix", "1"};
}

class UnderEveryLocale : public ::testing::TestWithParam<const char*> {};

// The shipped demo profile and the demo's own project play under every locale, with the same moves. The last
// row is as far from the origin as the matrix goes, and its tiles come from more than one portal: the rows
// before it would repeat the same readings of the same files.
TEST_P(UnderEveryLocale, TheDemoProjectRunsWithTheDemoProfile) {
  REQUIRE_LOCALE(GetParam());
  static const TempDir demo;  // one demonstration for every locale
  static const CliResult made = RunCli({"demo", "--out", demo.path()});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const LocaleScope locale(GetParam());
  std::vector<std::string> last_row = RunArgs(demo.File("demo.rzk"), DemoProfile());
  last_row.insert(last_row.end(), {"--from", "24,1", "--to", "24,16"});
  const CliResult run = RunCli(last_row);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The stop position itself is where the cycle stops, not a tile it lays.
  EXPECT_NE(run.out.find("Элементов выполнено: 15 из 15"), std::string::npos) << run.out;
  // The tiles are put where they belong whichever separator the machine writes.
  EXPECT_NE(WithComma(run.out).find("Плитка 382 (ряд 24; колонка 15); портал 3 #28963C; X 253; Y 154; машина "
                                    "положила на X 252,95; Y 154; Z 2"),
            std::string::npos)
      << run.out;
  // No list item follows a number after a comma: the comma belongs to the decimals only.
  for (const std::string& line : Lines(run.out)) EXPECT_FALSE(std::regex_search(line, std::regex("[0-9], "))) << line;
}

// The same moves, calibrate and jog included: the profile is read alike everywhere.
TEST_P(UnderEveryLocale, CalibrateAndJogReadTheProfileAlike) {
  REQUIRE_LOCALE(GetParam());
  const LocaleScope locale(GetParam());
  const CliResult calibrate = RunCli({"calibrate", "--profile", DemoProfile()});
  EXPECT_EQ(calibrate.exit_code, 0) << calibrate.err;
  EXPECT_NE(calibrate.out.find("Симулятор, шаги от начала: X -100; Y -100; Z -250"), std::string::npos)
      << calibrate.out;
  const CliResult jog = RunCli({"jog", "Z+", "--steps", "4", "--profile", DemoProfile()});
  EXPECT_EQ(jog.exit_code, 0) << jog.err;
  EXPECT_NE(WithComma(jog.out).find("Позиция, мм: X 0; Y 0; Z 0,08"), std::string::npos) << jog.out;
}

// Decimals typed with either separator are taken in every verb that takes one.
TEST_P(UnderEveryLocale, CommandLineDecimalsWithEitherSeparator) {
  REQUIRE_LOCALE(GetParam());
  const LocaleScope locale(GetParam());
  TempDir dir;
  const std::string project = SmallProject(dir, "10,10,2");
  const std::string picture = dir.File("small.bmp");
  const std::vector<std::vector<std::string>> verbs = {
      {"image", "optimise", picture, "--spread", "2.5", "-o", dir.File("o1.bmp")},
      {"image", "optimise", picture, "--spread", "2,5", "-o", dir.File("o2.bmp")},
      {"image", "sharpen", "1.5", picture, "-o", dir.File("s1.bmp")},
      {"image", "sharpen", "1,5", picture, "-o", dir.File("s2.bmp")},
      {"generate", picture, "--profile", DemoProfile(), "-o", dir.File("g1.rzk"), "--element", "10,10,2.5"},
      {"generate", picture, "--profile", DemoProfile(), "-o", dir.File("g2.rzk"), "--element", "10;10;2,5"},
      {"generate", picture, "--profile", DemoProfile(), "-o", dir.File("g3.rzk"), "--element", "10;10;2.5", "--seam",
       "0,5"},
      {"generate", picture, "--profile", DemoProfile(), "-o", dir.File("g4.rzk"), "--element", "10,10,2.5", "--seam",
       "0.5"},
  };
  for (const auto& verb : verbs) {
    const CliResult result = RunCli(verb);
    EXPECT_EQ(result.exit_code, 0) << verb[0] << " " << verb[1] << ": " << result.err;
  }
  // "2.5" and "2,5" are one number: the files made with either are the same bytes.
  EXPECT_EQ(ReadWholeFile(dir.File("o1.bmp")), ReadWholeFile(dir.File("o2.bmp")));
  EXPECT_EQ(ReadWholeFile(dir.File("s1.bmp")), ReadWholeFile(dir.File("s2.bmp")));
  EXPECT_EQ(ReadWholeFile(dir.File("g1.rzk")), ReadWholeFile(dir.File("g2.rzk")));
  EXPECT_EQ(ReadWholeFile(dir.File("g3.rzk")), ReadWholeFile(dir.File("g4.rzk")));
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderEveryLocale, ::testing::Values("C", "ru_RU.UTF-8", "de_DE.UTF-8"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// A project written under one separator runs under the other; the file keeps the separator of the machine
// that wrote it.
TEST(FilesOfTheOtherMachine, AProjectRunsUnderTheOtherSeparator) {
  REQUIRE_LOCALE("ru_RU.UTF-8");
  const struct {
    const char* made_under;
    const char* run_under;
    const char* written;
  } cases[] = {{"C", "ru_RU.UTF-8", "ezsize=\"2.5\""}, {"ru_RU.UTF-8", "C", "ezsize=\"2,5\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made_under);
    TempDir dir;
    std::string project;
    {
      const LocaleScope locale(c.made_under);
      project = SmallProject(dir, "10;10;2,5");
    }
    EXPECT_NE(ReadWholeFile(project).find(c.written), std::string::npos);
    const LocaleScope locale(c.run_under);
    const CliResult run = RunCli(RunArgs(project, DemoProfile()));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("Элементов выполнено: 12 из 12"), std::string::npos) << run.out;
  }
}

// A number that is none under either separator stops the verb before it moves anything, and the message
// names the file, the section and key or the element and attribute.
TEST(FilesOfTheOtherMachine, ConversionErrorsSayWhereTheTextCameFrom) {
  TempDir dir;
  const std::string project = SmallProject(dir, "10,10,2");
  const std::string demo_profile = ReadWholeFile(DemoProfile());
  const std::string project_text = ReadWholeFile(project);
  const struct {
    const char* name;
    std::string profile, project;  // replacements: "from|to"
    std::string message;           // {P} the profile, {R} the project
  } cases[] = {
      {"step size", "Zd=0.02|Zd=abc", "",
       "Профиль \"{P}\", раздел MechOptions, ключ Zd: 'abc' не является правильным числом с плавающей точкой"},
      {"portal place", "P2X=60|P2X=6;0", "",
       "Профиль \"{P}\", раздел Portals, ключ P2X: '6;0' не является правильным числом с плавающей точкой"},
      {"pin", "XStepPin=2|XStepPin=two", "",
       "Профиль \"{P}\", раздел LPTOptions, ключ XStepPin: 'two' не является правильным целым числом"},
      {"both separators", "Xd=0.05|Xd=0.0,5", "",
       "Профиль \"{P}\", раздел MechOptions, ключ Xd: '0.0,5' не является правильным числом с плавающей точкой"},
      {"element size", "", "exsize=\"10\"|exsize=\"1 0\"",
       "Файл проекта \"{R}\", элемент ElemSize, атрибут exsize: '1 0' не является правильным числом с плавающей "
       "точкой"},
      {"portal of an element", "", "NP=\"2\"|NP=\"z\"",
       "Файл проекта \"{R}\", Матрица номер: 1, ряд 1, элемент 2, атрибут NP: 'z' не является правильным целым числом"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string profile_path = dir.File("bad.ini"), project_path = dir.File("bad.rzk");
    const auto replaced = [](const std::string& text, const std::string& edit) {
      if (edit.empty()) return text;
      const std::size_t bar = edit.find('|');
      return Replaced(text, edit.substr(0, bar), edit.substr(bar + 1));
    };
    WriteFileAtomically(profile_path, replaced(demo_profile, c.profile));
    WriteFileAtomically(project_path, replaced(project_text, c.project));
    const std::string message = std::regex_replace(std::regex_replace(c.message, std::regex("\\{P\\}"), profile_path),
                                                   std::regex("\\{R\\}"), project_path);
    const CliResult run = RunCli(RunArgs(project_path, profile_path));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Элементов выполнено"), std::string::npos) << run.out;
    if (!c.profile.empty()) {
      const CliResult jog = RunCli({"jog", "X+", "--steps", "1", "--profile", profile_path});
      EXPECT_EQ(jog.exit_code, 1);
      EXPECT_NE(jog.err.find(message), std::string::npos) << jog.err;
    }
  }
}

}  // namespace
}  // namespace rzk::testing
