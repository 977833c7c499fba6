// rzk-cli run cut short and resumed, as an operator would after a crash: the program killed at random
// moments, stopped by Ctrl-C once or twice, and every time started again with --resume on the same simulated
// table. In the end the table must hold every element exactly once, in its colour, at its place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "imaging/BmpCodec.h"
#include "machine/Machine.h"
#include "profile/MachineProfile.h"
#include "profile/PortalTable.h"
#include "project/LaidMatrix.h"
#include "project/MatrixSelection.h"
#include "project/ProjectLoading.h"
#include "project/RunJournal.h"
#include "sim/SimulatedTable.h"

namespace rzk::testing {
namespace {

// rzk-cli started with `args`; once `ready` says so (polled every millisecond, for a minute at most), the
// first of `signals` is sent. Each further one waits until the program has said it took the one before (the
// kernel may hand two signals sent close together to two threads that run them in either order). A program
// that has ended by then is not yet reaped, so a signal reaches nobody else.
CliResult RunCliSignalled(const std::vector<std::string>& args, const std::function<bool()>& ready,
                          const std::vector<int>& signals) {
  CliProcess process(args);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  const auto wait_until = [&](const std::function<bool()>& condition) {
    while (!condition() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  wait_until(ready);
  for (std::size_t i = 0; i < signals.size(); ++i) {
    if (i > 0)
      wait_until([&] {
        return process.ErrSoFar().find("повторный сигнал остановит работу сразу") != std::string::npos ||
               !process.Running();
      });
    ::kill(process.pid(), signals[i]);
  }
  return process.Wait();
}

// The demo profile's tile colours, so that generation maps each pixel onto its own portal.
const std::vector<TColor> kDemoTiles = {RGBToColor(200, 30, 30), RGBToColor(240, 200, 40),  RGBToColor(40, 150, 60),
                                        RGBToColor(30, 80, 200), RGBToColor(245, 245, 245), RGBToColor(20, 20, 20)};

// A project of one matrix of side x side tiles of 10 mm, made by rzk-cli generate from a patterned picture.
class ResumeBench {
 public:
  explicit ResumeBench(int side) : side_(side), project_(dir_.File("p.rzk")), state_(dir_.File("table.state")) {
    std::vector<TColor> pixels;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) pixels.push_back(kDemoTiles[static_cast<std::size_t>(x * 7 + y * 3) % 6]);
    WriteBmpFile(dir_.File("p.bmp"), PictureOf(side, side, pixels));
    const std::string matrix = std::to_string(side) + "," + std::to_string(side);
    const CliResult made = RunCli({"generate", dir_.File("p.bmp"), "--profile", DemoProfile(), "-o", project_,
                                   "--element", "10,10,5", "--matrix", matrix});
    EXPECT_EQ(made.exit_code, 0) << made.err;
    MotionSettings settings;
    PinSettings pins;
    ReadMachineProfile(ReadMachineProfileFile(DemoProfile()), settings, pins, portals_);
  }

  std::vector<std::string> Run(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"run", project_, "--profile", DemoProfile(), "--sim-state", state_};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  const std::string& Project() const { return project_; }
  std::string Journal() const { return project_ + ".journal"; }
  const std::string& State() const { return state_; }

  // What the simulated table holds now, over every process that used it.
  LaidMatrix Table() const {
    LaidMatrixGeometry geometry;
    geometry.xd = geometry.yd = 0.05;  // the demo profile's steps
    geometry.pitch_x = geometry.pitch_y = 10;
    geometry.width = geometry.height = side_;
    return ReadLaidMatrix(ReadSimulatedTable(state_).put_downs, portals_, geometry);
  }

  // The matrix as the project means it: element (row i, column j) in the colour of its portal's tiles.
  Bitmap Expected() const {
    const auto project = LoadProject(project_);
    const MatrixWork work = BuildMatrixWork(*project, 0, 10, 10, 0);
    Bitmap expected(side_, side_);
    for (std::size_t k = 0; k < work.elements.size(); ++k)
      expected.SetPixel(static_cast<int>(k) / side_, static_cast<int>(k) % side_,
                        portals_.PortalColor(PortalRow(work.elements[k].P)));  // portal n is row n here
    return expected;
  }

  // The element of a "--unconfirmed" question ("Элемент N (ряд ...", N from 1), as an index; -1 for none.
  static int AskedElement(const std::string& err) {
    int n = 0;
    return std::sscanf(err.c_str(), "Элемент %d (", &n) == 1 ? n - 1 : -1;
  }

  // The answer an operator gives after a look at the table.
  std::string Answer(int element) const {
    return Table().covered[static_cast<std::size_t>(element % side_) * static_cast<std::size_t>(side_) +
                           static_cast<std::size_t>(element / side_)]
               ? "down"
               : "lay";
  }

  // The journal's last line, "" before there is one.
  std::string LastJournalLine() const {
    if (!FileExists(Journal())) return "";
    const std::string text = ReadWholeFile(Journal());
    if (text.size() < 2) return "";
    return text.substr(text.rfind('\n', text.size() - 2) + 1);
  }

  void ExpectEveryElementOnceInItsColour() const {
    const LaidMatrix laid = Table();
    EXPECT_EQ(laid.EmptyCells(), 0);
    EXPECT_EQ(laid.doubled, 0);
    EXPECT_EQ(laid.off_place, 0);
    EXPECT_EQ(laid.unknown_source, 0);
    EXPECT_EQ(DifferingPixels(laid, Expected()), 0);
  }

 private:
  TempDir dir_;
  int side_;
  std::string project_, state_;
  PortalTable portals_;
};

TEST(RunResume, KilledAtTwentyRandomMomentsAndResumedEachTimeLaysEveryTileOnce) {
  constexpr long kTiles = 20 * 20;
  ResumeBench bench(20);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // A whole run takes some seconds; twenty kills spread over it, each after a random part of a second.
  std::uniform_int_distribution<int> delay_ms(20, 450);

  std::vector<std::string> next = bench.Run({"--matrix", "1"});
  int kills = 0, questions = 0, runs = 0;
  const auto tiles_down = [&] {
    if (!FileExists(bench.Journal())) return 0L;
    const std::string text = ReadWholeFile(bench.Journal());
    long down = 0;
    for (std::size_t at = text.find(" down=1 "); at != std::string::npos; at = text.find(" down=1 ", at + 1)) ++down;
    return down;
  };
  for (;;) {
    ASSERT_LT(++runs, 200) << "the run never came to its end";
    CliResult result;
    if (kills < 20) {
      const auto kill_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(random));
      // However fast this machine lays, the kill comes before the run could end: at the latest once a share
      // of what is left is down, so that every kill still finds tiles to lay.
      const long down_before = tiles_down();
      const long share = std::max(1L, (kTiles - down_before) / (20L - kills + 1L));
      result = RunCliSignalled(
          next, [&] { return std::chrono::steady_clock::now() >= kill_at || tiles_down() - down_before >= share; },
          {SIGKILL});
    } else {
      result = RunCli(next);
    }
    if (result.exit_code == 128 + SIGKILL) {
      ++kills;
      next = bench.Run({"--resume"});
    } else if (result.exit_code == 3) {
      const int asked = ResumeBench::AskedElement(result.err);
      ASSERT_GE(asked, 0) << result.err;
      ++questions;
      next = bench.Run({"--resume", "--unconfirmed", bench.Answer(asked)});
    } else if ((result.exit_code == 1 && (result.err.find("нет ни одной работы") != std::string::npos ||
                                          result.err.find("продолжать нечего") != std::string::npos)) ||
               (result.exit_code == 0 && result.out.find("Незаконченной работы в журнале нет") != std::string::npos)) {
      // Killed before the run was opened in the journal, or before its first tile was taken: nothing is on
      // the table, and the run starts again.
      next = bench.Run({"--matrix", "1"});
    } else {
      ASSERT_EQ(result.exit_code, 0) << result.err;
      break;
    }
  }
  EXPECT_EQ(kills, 20);
  std::printf("20 x 20: %d kills, %d questions about an element in doubt, %d processes\n", kills, questions, runs);
  bench.ExpectEveryElementOnceInItsColour();
  EXPECT_EQ(bench.Table().returned, 0);
  // Once done, a resume finds nothing to go on with.
  const CliResult again = RunCli(bench.Run({"--resume"}));
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.out.find("Незаконченной работы в журнале нет"), std::string::npos) << again.out;
}

// A tile on its way (the journal's last line says it was taken) when the signals come, one of the run at least
// being down already, so that there is a run to go on with; the pace is slow enough that the head is far from its
// place for tens of milliseconds.
bool TileOnItsWay(const ResumeBench& bench) {
  const std::string line = bench.LastJournalLine();
  if (line.find(" taken=1 down=0 ") == std::string::npos) return false;
  const std::string text = ReadWholeFile(bench.Journal());
  return text.find(" down=1 ", text.rfind(" run ")) != std::string::npos;  // of this run
}

TEST(RunResume, ACtrlCPutsTheTileInHandBackAndTellsHowToGoOn) {
  ResumeBench bench(4);
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(stopped.exit_code, 130) << stopped.err;
  const JournalReading reading = ReadJournalFile(bench.Journal());
  ASSERT_FALSE(reading.elements.empty());
  const JournalReading::Element last = reading.elements.back();
  EXPECT_EQ(last.stand, ElementStand::PutBack);
  EXPECT_EQ(bench.Table().returned, 1);
  const MatrixPlace place = PlaceOf(last.index, 4);
  const std::string told = "Остановлено на элементе " + std::to_string(last.index + 1) + " из 16 (ряд " +
                           std::to_string(place.row) + ", колонка " + std::to_string(place.column) +
                           "); продолжить: rzk-cli run " + bench.Project();
  EXPECT_NE(stopped.out.find(told), std::string::npos) << stopped.out;
  EXPECT_NE(stopped.out.find(" --resume\n"), std::string::npos) << stopped.out;
  // The head is back at the travel height (15 mm, 750 steps of 0,05 mm) when the machine is let go.
  EXPECT_NEAR(static_cast<double>(ReadSimulatedTable(bench.State()).head.z), 750, 1);

  const CliResult resumed = RunCli(bench.Run({"--resume"}));
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_NE(resumed.out.find(ResumeCaption(last.index, 4)), std::string::npos) << resumed.out;
  bench.ExpectEveryElementOnceInItsColour();
}

TEST(RunResume, ASecondCtrlCStopsAtOnceAndTheElementInHandIsAskedAbout) {
  ResumeBench bench(4);
  // The second signal is another kind, so that the exit code tells which one ended the program.
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT, SIGTERM});
  // 143: the second signal ended it at once. 130: the tile was back in its portal and the run ended on the
  // first before the second came, which only a badly overloaded machine makes slow enough.
  ASSERT_TRUE(stopped.exit_code == 143 || stopped.exit_code == 130) << stopped.exit_code << "\n" << stopped.err;
  if (stopped.exit_code == 143) {
    EXPECT_NE(stopped.err.find("rzk-cli run: остановлено сигналом SIGTERM (раскладка матрицы 1)"), std::string::npos)
        << stopped.err;
    // Which element, and how to go on.
    EXPECT_NE(stopped.err.find("Остановлено сразу на элементе "), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("; продолжить: rzk-cli run " + bench.Project()), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find(" --resume\n"), std::string::npos) << stopped.err;
  }
  const JournalReading reading = ReadJournalFile(bench.Journal());
  ASSERT_FALSE(reading.elements.empty());
  const JournalReading::Element last = reading.elements.back();
  // Where signals are slow to arrive (under ThreadSanitizer) the tile may be back in its portal before the
  // second one is taken; then nothing is in hand and nothing is asked.
  ASSERT_TRUE(last.stand == ElementStand::Unknown || last.stand == ElementStand::PutBack);
  if (stopped.exit_code == 130) {
    EXPECT_EQ(last.stand, ElementStand::PutBack);
  }
  if (last.stand == ElementStand::Unknown) {
    // Without the operator's word nothing moves: exit 3, the element named, the table as it was.
    const std::size_t before = ReadSimulatedTable(bench.State()).put_downs.size();
    const CliResult asked = RunCli(bench.Run({"--resume"}));
    EXPECT_EQ(asked.exit_code, 3);
    EXPECT_EQ(ResumeBench::AskedElement(asked.err), last.index) << asked.err;
    EXPECT_EQ(ReadSimulatedTable(bench.State()).put_downs.size(), before);
    // The tile never reached its place: an operator who looks lays it again.
    EXPECT_EQ(bench.Answer(last.index), "lay");
  }
  const CliResult resumed = RunCli(bench.Run(last.stand == ElementStand::Unknown
                                                 ? std::vector<std::string>{"--resume", "--unconfirmed", "lay"}
                                                 : std::vector<std::string>{"--resume"}));
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err;
  bench.ExpectEveryElementOnceInItsColour();
}

TEST(RunResume, AJournalOfAnotherProjectVersionIsRefused) {
  ResumeBench bench(4);
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(stopped.exit_code, 130) << stopped.err;
  const std::size_t before = ReadSimulatedTable(bench.State()).put_downs.size();
  // Saved again with one more byte: the same matrices, but another file.
  WriteFileAtomically(bench.Project(), ReadWholeFile(bench.Project()) + "\n");
  const CliResult refused = RunCli(bench.Run({"--resume"}));
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("другой версии проекта"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadSimulatedTable(bench.State()).put_downs.size(), before);
}

TEST(RunResume, ADamagedLineOfTheJournalIsNamedAndTheRunGoesOnFromTheOthers) {
  ResumeBench bench(4);
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(stopped.exit_code, 130) << stopped.err;
  // Line 3 (the first tile taken) with one byte changed, as a bad sector would leave it.
  std::string text = ReadWholeFile(bench.Journal());
  const std::size_t third = text.find('\n', text.find('\n') + 1) + 1;
  text[third + 8] = text[third + 8] == 'x' ? 'y' : 'x';
  WriteFileAtomically(bench.Journal(), text);

  const CliResult resumed = RunCli(bench.Run({"--resume"}));
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("Журнал работы повреждён: строка 3"), std::string::npos) << resumed.err;
  bench.ExpectEveryElementOnceInItsColour();
}

TEST(RunResume, AJournalDamagedWhereTheRunStoppedIsRefusedAndSetAsideWhole) {
  ResumeBench bench(4);
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(stopped.exit_code, 130) << stopped.err;
  // The last element record (before the `stop` line) with one byte changed: it may have told of a tile down.
  std::string text = ReadWholeFile(bench.Journal());
  const std::size_t stop_line = text.rfind('\n', text.size() - 2) + 1;
  const std::size_t last_element = text.rfind('\n', stop_line - 2) + 1;
  text[last_element + 8] = text[last_element + 8] == 'x' ? 'y' : 'x';
  WriteFileAtomically(bench.Journal(), text);
  const std::size_t before = ReadSimulatedTable(bench.State()).put_downs.size();

  const CliResult refused = RunCli(bench.Run({"--resume"}));
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("--set-journal-aside"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadSimulatedTable(bench.State()).put_downs.size(), before);

  const CliResult aside = RunCli({"run", bench.Project(), "--profile", DemoProfile(), "--set-journal-aside"});
  ASSERT_EQ(aside.exit_code, 0) << aside.err;
  const std::string prefix = "Журнал работы отложен: ";
  ASSERT_EQ(aside.out.rfind(prefix, 0), 0u) << aside.out;
  EXPECT_EQ(ReadWholeFile(aside.out.substr(prefix.size(), aside.out.size() - prefix.size() - 1)), text);
  EXPECT_FALSE(FileExists(bench.Journal()));
  // Nothing left to set aside now.
  EXPECT_EQ(RunCli({"run", bench.Project(), "--profile", DemoProfile(), "--set-journal-aside"}).exit_code, 1);
}

// A plain run over the tiles of an unfinished one would lay over them: refused, with both ways on named. The
// run gone on with is drawn and counted whole, the tiles of the process before included.
TEST(RunResume, APlainRunOverAnUnfinishedOneIsRefusedAndTheResumedRunIsDrawnWhole) {
  ResumeBench bench(4);
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(stopped.exit_code, 130) << stopped.err;
  const std::string journal = ReadWholeFile(bench.Journal());
  const std::size_t before = ReadSimulatedTable(bench.State()).put_downs.size();
  ASSERT_GT(before, 1u);

  const CliResult refused = RunCli(bench.Run({"--matrix", "1"}));
  EXPECT_EQ(refused.exit_code, 3) << refused.err;
  EXPECT_NE(refused.err.find("незаконченная работа по матрице 1: уже положено плиток"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find(" --resume; начать заново, если стол очищен: добавьте --new-run"), std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadSimulatedTable(bench.State()).put_downs.size(), before);
  EXPECT_EQ(ReadWholeFile(bench.Journal()), journal);

  const std::string picture = bench.Project() + ".laid.bmp";
  const CliResult resumed = RunCli(bench.Run({"--resume", "--picture", picture}));
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_NE(resumed.out.find("Элементов выполнено: 16 из 16"), std::string::npos) << resumed.out;
  const Bitmap laid = ReadBmpFile(picture), expected = bench.Expected();
  long long differing = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) differing += laid.Pixel(x, y) != expected.Pixel(x, y);
  EXPECT_EQ(differing, 0);
  bench.ExpectEveryElementOnceInItsColour();

  // Stopped short again; the operator clears the table and says so.
  const CliResult again = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                          [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(again.exit_code, 130) << again.err;
  ASSERT_EQ(RunCli(bench.Run({"--matrix", "1"})).exit_code, 3);
  std::remove(bench.State().c_str());
  const CliResult fresh = RunCli(bench.Run({"--matrix", "1", "--new-run"}));
  ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
  bench.ExpectEveryElementOnceInItsColour();
}

// The journal's path: none to go on with, a FIFO, another run holding it, a torn last line.
TEST(RunResume, TheJournalIsTakenUpOnlyWhereItCanBeKept) {
  ResumeBench bench(4);
  const CliResult nothing = RunCli(bench.Run({"--resume"}));
  EXPECT_EQ(nothing.exit_code, 1);
  EXPECT_NE(nothing.err.find("продолжать нечего"), std::string::npos) << nothing.err;
  EXPECT_FALSE(FileExists(bench.Journal()));

  ASSERT_EQ(::mkfifo(bench.Journal().c_str(), 0600), 0);
  const CliResult fifo = RunCli(bench.Run({"--matrix", "1"}));
  EXPECT_EQ(fifo.exit_code, 1);
  EXPECT_NE(fifo.err.find("не обычный файл"), std::string::npos) << fifo.err;
  std::remove(bench.Journal().c_str());

  {
    CliProcess first(bench.Run({"--matrix", "1", "--time-sleep", "50000"}));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!TileOnItsWay(bench) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const CliResult second = RunCli({"run", bench.Project(), "--profile", DemoProfile(), "--matrix", "1"});
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_NE(second.err.find("занят: по этому проекту уже идёт работа"), std::string::npos) << second.err;
    ::kill(first.pid(), SIGINT);
    EXPECT_EQ(first.Wait().exit_code, 130);
  }

  // A power cut tore the last line: the resume says so before the writer cuts it off.
  const std::string text = ReadWholeFile(bench.Journal());
  const auto lines = std::count(text.begin(), text.end(), '\n');
  WriteFileAtomically(bench.Journal(), text + "RZKJ1 element matrix=1 ind");
  const CliResult resumed = RunCli(bench.Run({"--resume"}));
  ASSERT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("Последняя строка журнала (" + std::to_string(lines + 1) + ") оборвана"),
            std::string::npos)
      << resumed.err;
  bench.ExpectEveryElementOnceInItsColour();
}

// Sealed lines that no run of this program writes are refused before anything moves.
TEST(RunResume, ASealedJournalThatDoesNotFitTheProjectIsRefused) {
  ResumeBench bench(4);
  const int first_portal = BuildMatrixWork(*LoadProject(bench.Project()), 0, 10, 10, 0).elements[0].P;
  struct Case {
    const char* name;
    std::function<void(RunSettings&)> settings;
    int portal;
    const char* refusal;
  } cases[] = {
      {"a stop position far beyond the matrix",
       [](RunSettings& s) {
         s.from = MatrixPlace{1, 1};
         s.to = MatrixPlace{2147483647, 2147483647};
       },
       first_portal, "позицию to (ряд 2147483647"},
      {"rows of no element", [](RunSettings& s) { s.row_length = 0; }, first_portal, "о рядах по 0 элементов"},
      {"a portal the element does not have", [](RunSettings&) {}, 77, "портал 77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(bench.Journal().c_str());
    RunSettings settings;
    settings.matrix = 1;
    settings.elements = 16;
    settings.row_length = 4;
    c.settings(settings);
    {
      JournalWriter journal(bench.Journal());
      journal.BeginRun(BindingOfFile(bench.Project()), settings);
      journal.PutDown(0, c.portal);
    }
    const CliResult refused = RunCli(bench.Run({"--resume"}));
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
    EXPECT_TRUE(ReadSimulatedTable(bench.State()).put_downs.empty());  // nothing moved
  }
}

// The journal records the profile a run was started with; a resume with another says so (the pace of the
// pulse loop is no other profile).
TEST(RunResume, AResumeWithAnotherProfileSaysSo) {
  ResumeBench bench(4);
  const CliResult stopped = RunCliSignalled(bench.Run({"--matrix", "1", "--time-sleep", "50000"}),
                                            [&] { return TileOnItsWay(bench); }, {SIGINT});
  ASSERT_EQ(stopped.exit_code, 130) << stopped.err;
  TempDir folder;
  const std::string demo = ReadWholeFile(DemoProfile());
  const auto changed = [&demo](const std::string& from, const std::string& to) {
    std::string text = demo;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string profile;
    bool told;
  } cases[] = {
      {"another pace", changed("SleepTime=200000", "SleepTime=100"), false},
      {"another table", changed("YSize=400", "YSize=401"), true},
  };
  const std::string journal = ReadWholeFile(bench.Journal());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileAtomically(bench.Journal(), journal);
    const std::string profile = folder.Write("other.ini", c.profile);
    // A question on the element in doubt, if any, stops it before motion: the notice comes first.
    const CliResult resumed =
        RunCli({"run", bench.Project(), "--profile", profile, "--sim-state", folder.File("table"), "--resume"});
    EXPECT_EQ(resumed.err.find("Профиль станка не тот") != std::string::npos, c.told) << resumed.err;
  }
}

TEST(RunResume, ResumeRefusesWhatItTakesFromTheJournal) {
  ResumeBench bench(2);
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--resume", "--matrix", "1"},
                                                {"--resume", "--burn"},
                                                {"--unconfirmed", "lay"},
                                                {"--resume", "--unconfirmed", "maybe"},
                                                {"--resume", "--no-journal"},
                                                {"--resume", "--new-run"},
                                                {"--set-journal-aside", "--resume"}}) {
    const CliResult result = RunCli(bench.Run(extra));
    EXPECT_EQ(result.exit_code, 2) << extra.back() << ": " << result.err;
  }
  const CliResult help = RunCli({"run", "--help"});
  EXPECT_NE((help.out + help.err).find("[--new-run]"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace rzk::testing
