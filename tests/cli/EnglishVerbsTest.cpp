// rzk-cli in English, verb by verb: what it prints holds no Russian but the operator's data, and Russian is
// still what it prints by default. Files never change with the language: what a verb writes, the profile the
// settings tab saves and the demonstration's summary are the same bytes under English as under Russian.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "form/FormModel.h"
#include "form/TableFrontView.h"
#include "imaging/BmpCodec.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/PortalTable.h"
#include "session/DemoJob.h"
#include "support/Eventually.h"

namespace rzk::testing {
namespace {

// Two tile colours of the demo profile, so that every pixel has a portal of its own colour.
constexpr TColor kTileRed = RGBToColor(0xC8, 0x1E, 0x1E);
constexpr TColor kTileYellow = RGBToColor(0xF0, 0xC8, 0x28);

// U+0400 to U+04FF: a lead byte D0 to D3 in UTF-8.
bool HasCyrillic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]), next = static_cast<unsigned char>(text[i + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

// The labels the demo profile's portals carry: the operator's data, shown as typed in every language.
std::vector<std::string> DemoPortalLabels() {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  ReadMachineProfile(ReadMachineProfileFile(DemoProfile()), motion, pins, portals);
  std::vector<std::string> labels;
  for (int row = 1; row <= portals.PortalCount(); ++row)
    labels.push_back(portals.Rows.Cell(PortalTable::kLabelCol, row));
  return labels;
}

// The lines of `text` that hold a Cyrillic letter once the operator's labels are taken out.
std::vector<std::string> RussianLines(const std::string& text) {
  static const std::vector<std::string> labels = DemoPortalLabels();
  std::vector<std::string> russian;
  for (const std::string& line : Lines(text)) {
    std::string rest = line;
    for (const std::string& label : labels)
      for (std::size_t at; !label.empty() && (at = rest.find(label)) != std::string::npos;)
        rest.erase(at, label.size());
    if (HasCyrillic(rest)) russian.push_back(line);
  }
  return russian;
}

// A folder at one fixed path, filled afresh for every run, so that the runs print the same paths and write
// the same files: a picture of two tile colours and the project made from it.
class Workshop {
 public:
  Workshop() : source_("cli-english") {
    std::vector<TColor> pixels;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) pixels.push_back((x < 5 && y < 3) || (x + 2 * y) % 7 == 0 ? kTileRed : kTileYellow);
    WriteBmpFile(source_.File("picture.bmp"), PictureOf(12, 8, pixels));
    const CliResult made = RunCli({"generate", source_.File("picture.bmp"), "--profile", DemoProfile(), "-o",
                                   source_.File("picture.rzk"), "--element", "10,10,2"});
    EXPECT_EQ(made.exit_code, 0) << made.err;
    // The yellow portal moved beyond the end of X: the head closes the limit switch on its way there.
    std::string far = ReadWholeFile(DemoProfile(), FileKind::kOther);
    const std::size_t at = far.find("P2X=60\r\n");
    EXPECT_NE(at, std::string::npos);
    source_.Write("far.ini", far.replace(at, 6, "P2X=700"));
  }

  // The work folder as it was first made; its path.
  const std::string& Fresh() {
    std::filesystem::remove_all(work_);
    std::filesystem::create_directories(work_);
    for (const char* name : {"picture.bmp", "picture.rzk"})
      std::filesystem::copy_file(source_.File(name), work_ + "/" + name);
    return work_;
  }

  // `args` with {dir}, {profile} and {far-profile} put in.
  std::vector<std::string> Arguments(const std::vector<std::string>& args) const {
    std::vector<std::string> filled;
    for (std::string arg : args) {
      for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{dir}", work_},
                                        {"{profile}", DemoProfile()},
                                        {"{far-profile}", source_.File("far.ini")}})
        for (std::size_t at; (at = arg.find(mark)) != std::string::npos;) arg.replace(at, mark.size(), value);
      filled.push_back(arg);
    }
    return filled;
  }

 private:
  TempDir source_;
  const std::string work_ = source_.File("work");
};

// The messages of `language` in this process while the object lives, the Russian after.
class LanguageScope {
 public:
  explicit LanguageScope(Language language) { UseLanguage(language); }
  ~LanguageScope() { UseLanguage(Language::kRussian); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;
};

// One language chosen one way: the locale of the program and the words before the verb.
struct Choice {
  const char* name;
  const char* locale;
  std::vector<std::string> before_verb;
  bool english;
};
const Choice kChoices[] = {{"default", "C.UTF-8", {}, false},
                           {"--lang en", "C.UTF-8", {"--lang", "en"}, true},
                           {"en_GB.UTF-8", "en_GB.UTF-8", {}, true}};

CliResult RunIn(const Choice& choice, const std::vector<std::string>& args) {
  const LocaleScope locale(choice.locale);
  std::vector<std::string> all = choice.before_verb;
  all.insert(all.end(), args.begin(), args.end());
  return RunCli(all);
}

struct VerbCase {
  const char* name;
  std::vector<std::string> args;
  int exit_code;
  std::string russian;  // a line, or a part of one, that the verb prints by default
  std::string english;  // the same under English
};
void PrintTo(const VerbCase& c, std::ostream* out) { *out << c.name; }

class EnglishVerbTest : public ::testing::TestWithParam<VerbCase> {};

TEST_P(EnglishVerbTest, SaysItInTheLanguageChosenWithNoRussianButData) {
  const VerbCase& c = GetParam();
  Workshop shop;
  const std::vector<std::string> args = shop.Arguments(c.args);
  for (const Choice& choice : kChoices) {
    shop.Fresh();
    const CliResult result = RunIn(choice, args);
    const std::string said = result.out + result.err;
    EXPECT_EQ(result.exit_code, c.exit_code) << choice.name << ":\n" << said;
    const std::string expected = shop.Arguments({choice.english ? c.english : c.russian})[0];
    EXPECT_NE(said.find(expected), std::string::npos) << choice.name << ": no '" << expected << "' in\n" << said;
    if (!choice.english) continue;
    for (const std::string& line : RussianLines(said)) ADD_FAILURE() << choice.name << " says in Russian: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, EnglishVerbTest,
    ::testing::Values(
        VerbCase{"ImageInfo", {"image", "info", "{dir}/picture.bmp"}, 0, "Picture:     12 x 8", "Picture:     12 x 8"},
        VerbCase{"ImageJpegImport",
                 {"image", "jpeg-import", std::string(RZK_TESTDATA_DIR) + "/jpeg/libjpeg-turbo/testorig.jpg", "-o",
                  "{dir}/decoded.bmp"},
                 0,
                 "{dir}/decoded.bmp",
                 "{dir}/decoded.bmp"},
        VerbCase{"ImageOfNoFile",
                 {"image", "info", "{dir}/missing.bmp"},
                 1,
                 "Не удаётся открыть файл \"{dir}/missing.bmp\"",
                 "Cannot open the file \"{dir}/missing.bmp\""},
        VerbCase{"ImageReduce",
                 {"image", "reduce", "{dir}/picture.bmp", "--profile", "{profile}", "-o", "{dir}/out.bmp"},
                 0,
                 "Всего плиток: 96",
                 "Tiles in all: 96"},
        VerbCase{"ImageReduceMisused",
                 {"image", "reduce", "{dir}/picture.bmp", "--profile", "{profile}", "--metric", "foo", "-o",
                  "{dir}/out.bmp"},
                 2,
                 "Неизвестная мера различия цветов 'foo'",
                 "Unknown colour difference 'foo'"},
        VerbCase{"PortsOfNoPort",
                 {"ports", "--port", "{dir}/parport"},
                 1,
                 "Ошибка при создании объекта Lpt",
                 "Error creating the Lpt object"},
        VerbCase{"ImageFilter",
                 {"image", "gray", "{dir}/picture.bmp", "-o", "{dir}/out.bmp"},
                 0,
                 "out.bmp: 12 x 8, 24 bits per pixel",
                 "out.bmp: 12 x 8, 24 bits per pixel"},
        VerbCase{"ImageFilterMisused",
                 {"image", "pixelate", "0", "2", "{dir}/picture.bmp", "-o", "{dir}/out.bmp"},
                 2,
                 "block sizes lie in 1..1000",
                 "block sizes lie in 1..1000"},
        VerbCase{"ImageOptimise",
                 {"image", "optimise", "{dir}/picture.bmp", "--spread", "5", "-o", "{dir}/out.bmp"},
                 0,
                 "Цветов было 2, стало 2; записано в {dir}/out.bmp",
                 "Colours before 2, after 2; written to {dir}/out.bmp"},
        VerbCase{"ImageMerge",
                 {"image", "merge", "{dir}/picture.bmp", "--from", "C81E1E", "--into", "F0C828", "-o", "{dir}/out.bmp"},
                 0,
                 "Пикселей цвета #C81E1E перекрашено в #F0C828: ",
                 "Pixels of colour #C81E1E recoloured into #F0C828: "},
        VerbCase{"ImageMergeMisused",
                 {"image", "merge", "{dir}/picture.bmp", "--from", "C81E1", "--into", "F0C828", "-o", "{dir}/out.bmp"},
                 2,
                 "--from 'C81E1' is not a colour RRGGBB",
                 "--from 'C81E1' is not a colour RRGGBB"},
        VerbCase{"Palette", {"palette", "{dir}/picture.bmp"}, 0, "В палитре 2 цветов", "Colours in the palette: 2"},
        VerbCase{"ProfileShow", {"profile", "show", "{profile}"}, 0, "  Строка  Номер", "  Row  Number"},
        VerbCase{"ProjectShow",
                 {"project", "show", "{dir}/picture.rzk", "--matrix", "1"},
                 0,
                 "Матрица 1: порталы 1 2; элементов 96",
                 "Matrix 1: portals 1 2; elements: 96"},
        VerbCase{"ProjectShowEstimate",
                 {"project", "show", "{dir}/picture.rzk", "--matrix", "1", "--profile", "{profile}", "--estimate"},
                 0,
                 "Оценка времени: ",
                 "Estimated time: "},
        VerbCase{"ProjectShowMisused",
                 {"project", "show", "{dir}/picture.rzk", "--matrix", "2"},
                 2,
                 "there is no matrix 2: the project's matrix count is 1",
                 "there is no matrix 2: the project's matrix count is 1"},
        VerbCase{"Ports", {"ports"}, 0, "simulated machine: 1 port answers", "simulated machine: 1 port answers"},
        VerbCase{"Jog",
                 {"jog", "Y+", "--steps", "5", "--profile", "{profile}"},
                 0,
                 "Симулятор, шаги от начала: X 0; Y 5; Z 0",
                 "Simulator, steps from the start: X 0; Y 5; Z 0"},
        VerbCase{"JogNoSteps", {"jog", "Z-", "--steps", "0"}, 0, "0 шагов: перемещения нет", "0 steps: no move"},
        VerbCase{"Calibrate",
                 {"calibrate", "--max-steps", "20"},
                 1,
                 "rzk-cli calibrate: остановлено после 20 шагов по оси",
                 "rzk-cli calibrate: stopped at the limit of 20 steps on an axis"},
        VerbCase{"Generate",
                 {"generate", "{dir}/picture.bmp", "--profile", "{profile}", "-o", "{dir}/new.rzk", "--element",
                  "10,10,2", "--preview", "{dir}/new.png"},
                 0,
                 "Предпросмотр мозаики: {dir}/new.png",
                 "Mosaic preview: {dir}/new.png"},
        VerbCase{"GenerateAnUnknownColour",
                 {"generate", "{dir}/picture.bmp", "--profile", "{profile}", "-o", "{dir}/new.rzk", "--element",
                  "10,10,2", "--assign", "123456=1"},
                 1,
                 "Цвета 123456 нет в палитре изображения",
                 "The picture's palette has no colour 123456"},
        VerbCase{"RunAStretch",
                 {"run", "{dir}/picture.rzk", "--profile", "{profile}", "--matrix", "1", "--from", "1,1", "--to", "1,2",
                  "--picture", "{dir}/laid.bmp"},
                 0,
                 "Плитка 0 (ряд 1; колонка 1); портал 1 #C81E1E; X 0; Y 0; машина положила на X ",
                 "Tile 0 (row 1; column 1); portal 1 #C81E1E; X 0; Y 0; the machine put it down at X "},
        VerbCase{
            "RunBeyondTheMatrix",
            {"run", "{dir}/picture.rzk", "--profile", "{profile}", "--matrix", "1", "--from", "1,1", "--to", "99,1"},
            1,
            "--to: в матрице нет ряда 99 (есть 1..12)",
            "--to: the matrix has no row 99 (it has 1..12)"},
        VerbCase{"RunIntoALimitSwitch",
                 {"run", "{dir}/picture.rzk", "--profile", "{far-profile}", "--matrix", "1"},
                 1,
                 "Работа остановлена концевым выключателем",
                 "The job was stopped by a limit switch"},
        VerbCase{"RunResumeWithoutAJournal",
                 {"run", "{dir}/picture.rzk", "--profile", "{profile}", "--set-journal-aside"},
                 1,
                 "Журнала работы \"{dir}/picture.rzk.journal\" нет: откладывать нечего",
                 "There is no run journal \"{dir}/picture.rzk.journal\": nothing to set aside"},
        VerbCase{"DemoIntoAFile",
                 {"demo", "--out", "{dir}/picture.bmp"},
                 1,
                 "\"{dir}/picture.bmp\" не папка",
                 "\"{dir}/picture.bmp\" is not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WritingCase {
  const char* name;
  std::vector<std::string> args;   // {dir} and {profile} as for VerbCase
  std::vector<std::string> files;  // what the verb writes there
};
void PrintTo(const WritingCase& c, std::ostream* out) { *out << c.name; }

class EnglishFilesTest : public ::testing::TestWithParam<WritingCase> {};

// The verb run once in each language in the same folder, made afresh each time.
TEST_P(EnglishFilesTest, AVerbWritesTheSameBytesInEitherLanguage) {
  const WritingCase& c = GetParam();
  Workshop shop;
  const std::vector<std::string> args = shop.Arguments(c.args);
  std::vector<std::vector<std::string>> written;
  for (const char* language : {"ru", "en"}) {
    const std::string& work = shop.Fresh();
    std::vector<std::string> all = {"--lang", language};
    all.insert(all.end(), args.begin(), args.end());
    const CliResult result = RunCli(all);
    ASSERT_EQ(result.exit_code, 0) << language << ": " << result.err;
    std::vector<std::string> bytes;
    for (const std::string& file : c.files) bytes.push_back(ReadWholeFile(work + "/" + file, FileKind::kOther));
    written.push_back(bytes);
  }
  for (std::size_t k = 0; k < c.files.size(); ++k) {
    EXPECT_FALSE(written[0][k].empty()) << c.files[k];
    EXPECT_TRUE(written[0][k] == written[1][k]) << c.files[k] << " differs between Russian and English";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Verbs, EnglishFilesTest,
    ::testing::Values(
        WritingCase{"ImageFilter", {"image", "mirror-v", "{dir}/picture.bmp", "-o", "{dir}/out.bmp"}, {"out.bmp"}},
        WritingCase{"ImageReduce",
                    {"image", "reduce", "{dir}/picture.bmp", "--profile", "{profile}", "-o", "{dir}/out.bmp"},
                    {"out.bmp"}},
        WritingCase{"ImageOptimise",
                    {"image", "optimise", "{dir}/picture.bmp", "--spread", "50", "-o", "{dir}/out.bmp"},
                    {"out.bmp"}},
        WritingCase{
            "ImageMerge",
            {"image", "merge", "{dir}/picture.bmp", "--from", "C81E1E", "--into", "F0C828", "-o", "{dir}/out.bmp"},
            {"out.bmp"}},
        WritingCase{"Generate",
                    {"generate", "{dir}/picture.bmp", "--profile", "{profile}", "-o", "{dir}/new.rzk", "--element",
                     "10,10,2", "--preview", "{dir}/new.png"},
                    {"new.rzk", "new.png"}},
        WritingCase{"Run",
                    {"run", "{dir}/picture.rzk", "--profile", "{profile}", "--matrix", "1", "--from", "1,1", "--to",
                     "2,3", "--picture", "{dir}/laid.bmp", "--sim-state", "{dir}/table.txt"},
                    {"laid.bmp", "table.txt"}},
        WritingCase{"RunBurning",
                    {"run", "{dir}/picture.rzk", "--profile", "{profile}", "--matrix", "1", "--burn", "--picture",
                     "{dir}/burnt.bmp"},
                    {"burnt.bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Сохранить профиль" after the operator has loaded a profile, chosen another origin corner and added a portal,
// with the whole form made under the language: the same file.
std::string ProfileSavedUnder(Language language, const std::string& path) {
  const LanguageScope scope(language);
  FormModel form;
  form.FormCreate();
  form.LoadProfile(DemoProfile());
  OriginCornerList(form.Settings.OriginCorner).ChooseOriginCorner(3);
  form.portals.AddPortal();
  form.profile.Save(path);
  return ReadWholeFile(path, FileKind::kOther);
}

TEST(EnglishFiles, AProfileSavedInEnglishIsTheSameFile) {
  const TempDir dir("cli-english-profile");
  const std::string russian = ProfileSavedUnder(Language::kRussian, dir.File("profile.ini"));
  std::filesystem::remove(dir.File("profile.ini"));
  const std::string english = ProfileSavedUnder(Language::kEnglish, dir.File("profile.ini"));
  EXPECT_NE(russian.find("OriginCorner=BackRight"), std::string::npos) << russian;
  EXPECT_NE(russian.find("PortalCount=7"), std::string::npos) << russian;
  EXPECT_TRUE(russian == english) << "Russian:\n" << russian << "\nEnglish:\n" << english;
}

// The summary of a demonstration, with every line it can have: the file's text is Russian whatever the
// language, the terminal's follows it.
TEST(EnglishFiles, TheDemoSummaryFileStaysRussian) {
  DemoProject project;
  project.project_path = "out/demo/demo.rzk";
  project.picture = PictureOf(2, 1, {kTileRed, kTileYellow});
  project.picture_colours = 9;
  project.reduced_colours = 2;
  project.matrix_count = 1;
  project.matrix_width = 2;
  project.matrix_height = 1;
  DemoRun cycles;  // on the busy-wait pace, laid clean
  cycles.laid.picture = project.picture;
  cycles.laid.covered = {true, true};
  cycles.laid.tiles_per_portal = {1, 1};
  cycles.tiles = {{1, "Красный", kTileRed, 1}, {2, "", kTileYellow, 1}};
  cycles.steps_x = 10;
  cycles.passes = 1000;
  cycles.profile_time_sleep = 200000;
  cycles.run_time_sleep = "-1";
  cycles.iterations_per_us = 4000;
  cycles.simulated_seconds = 50;
  cycles.wall_seconds = 0.5;
  DemoRun motors = cycles;  // on simulated motors that lost steps, laid wrong
  motors.play.motors = motors.play.paced = true;
  motors.outcome.lost_steps = {0, 12, 0};
  motors.outcome.put_downs = 2;
  motors.outcome.misplaced = 1;
  motors.differing_pixels = 1;
  motors.laid.off_place = 1;

  for (const DemoRun* run : {&cycles, &motors}) {
    const std::string file = DemoSummaryText(project, *run, Wording::kFile);
    EXPECT_EQ(DemoSummaryText(project, *run, Wording::kShown), file);
    const LanguageScope english(Language::kEnglish);
    EXPECT_EQ(DemoSummaryText(project, *run, Wording::kFile), file);
    std::string shown = DemoSummaryText(project, *run, Wording::kShown);
    EXPECT_NE(shown.find("RZK demonstration: matrix number 1 of the project out/demo/demo.rzk"), std::string::npos)
        << shown;
    const std::string label = cycles.tiles[0].label;  // the operator's own, as typed
    for (std::size_t at; (at = shown.find(label)) != std::string::npos;) shown.erase(at, label.size());
    EXPECT_FALSE(HasCyrillic(shown)) << shown;
  }
  EXPECT_NE(DemoSummaryText(project, motors, Wording::kFile)
                .find("Потеряно шагов: X 0, Y 12, Z 0; плиток не на месте: 1 из 2\n"),
            std::string::npos);
}

// The line of a verb that a signal stops, said by the program as it ends.
TEST(EnglishVerbs, ASignalIsToldInEnglish) {
  const TempDir dir("cli-english-signal");
  const std::string out = dir.File("demo");
  CliResult result;
  // Laying the demonstration's matrix takes millions of passes: the signal lands while it goes on. Should the
  // demonstration have ended first all the same, it is stopped again.
  for (int attempt = 0; attempt < 3 && result.exit_code <= 0; ++attempt) {
    std::filesystem::remove_all(out);
    CliProcess demo({"--lang", "en", "demo", "--out", out});
    ASSERT_TRUE(Eventually([&] {
      return demo.ErrSoFar().find("Laying on the simulated machine") != std::string::npos || !demo.Running();
    }));
    ::kill(demo.pid(), SIGTERM);
    result = demo.Wait();
  }
  ASSERT_EQ(result.exit_code, 143) << result.err;
  EXPECT_NE(
      result.err.find("rzk-cli demo: stopped by signal SIGTERM; writing of the folder \"" + out +
                      "\" broken off: the temporary folder was removed, the folder is as it was; no file was written"),
      std::string::npos)
      << result.err;
  for (const std::string& line : RussianLines(result.err)) ADD_FAILURE() << "in Russian: " << line;
}

}  // namespace
}  // namespace rzk::testing
