// Going on with a run from its journal on the project tab: the tab and run control set as the run was
// started, a burning run at the depths of its portals, a run paused by a limit switch, and the element in doubt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../form/WorkRig.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "form/RunResume.h"
#include "form/RunToEnd.h"
#include "project/LaidMatrix.h"
#include "project/RunJournal.h"
#include "session/ResumeOffer.h"
#include "session/WindowSession.h"

namespace rzk::testing {
namespace {

// Two portals at different depths, a matrix of 2 rows of 3 elements.
BenchSetup TwoDepths() {
  BenchSetup setup;
  setup.portals = {{"30", "5", "2", RGBToColor(255, 0, 0)}, {"40", "20", "4", RGBToColor(0, 255, 0)}};
  setup.matrix = {{"1", "2", "1"}, {"2", "2", "1"}};
  return setup;
}

// The bench with the offer of a window over it, which works through the window's run session.
struct OfferBench : WorkBench {
  OfferBench() : WorkBench(TwoDepths()) {}
  WindowSession window{form};
};

class ResumeTest : public ::testing::Test {
 protected:
  ResumeTest()
      : journal_path_((std::filesystem::temp_directory_path() /
                       ("rzk_resume_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".journal"))
                          .string()) {
    std::filesystem::remove(journal_path_);
  }
  ~ResumeTest() override { std::filesystem::remove(journal_path_); }

  void KeepJournal(WorkBench& bench) {
    // One writer holds a journal at a time: the one before lets go first.
    bench.form.run.SetJournal(nullptr, {});
    bench.form.run.SetJournal(std::make_shared<JournalWriter>(journal_path_), BindingOfFile(bench.ProjectPath()));
  }
  // As a program started anew finds it: the matrix chosen afresh, laying chosen, the journal read back.
  ResumePoint Restart(WorkBench& bench) {
    bench.tab.ChooseMatrix();
    bench.form.run.ChooseLaying();
    bench.tab.WorkAllPortals();
    bench.tab.WorkWholeMatrix();
    KeepJournal(bench);
    const std::optional<ResumePoint> point =
        UnfinishedRunOf(*bench.tab.Project(), BindingOfFile(bench.ProjectPath()), ReadJournalFile(journal_path_));
    if (!point) throw Error("no unfinished run");
    return *point;
  }
  // Plays the run until `elements` are done, then asks it to end as a Ctrl-C of rzk-cli does: the tile in
  // hand is put down or taken back, so no element is left in doubt. The work thread waits at the next element
  // until the request is in, so the run cannot end by itself first. At least `elements` are down then,
  // perhaps one more. True when the run ended that way.
  bool RunUntil(WorkBench& bench, std::size_t elements) {
    std::atomic<bool> ended{false};
    TileGate next(bench, static_cast<int>(elements) + 1);
    std::thread watch([&] {
      Eventually([&] { return next.Held() || ended; });
      bench.form.run.Cycle.FinishElementAndEnd();
      next.Open();
    });
    const RunOutcome outcome = RunToEnd(bench.form.run, bench.machine, nullptr, nullptr);
    ended = true;
    watch.join();
    const std::size_t done = bench.form.run.Progress.Read().done;
    EXPECT_EQ(outcome.end, RunOutcome::End::Finished) << outcome.text;
    EXPECT_GE(done, elements);
    EXPECT_LT(done, bench.form.run.Progress.Read().planned) << "the run ended before the request";
    return outcome.end == RunOutcome::End::Finished && done >= elements &&
           done < bench.form.run.Progress.Read().planned;
  }

  std::string journal_path_;
};

// The journal's promise for a power cut: when the gripper opens over a place, the disk already holds a record
// of the run that the element's tile may be in hand. The disk here is slow (each flush takes a few
// milliseconds, longer than a tile's trip at full speed), so a release that did not wait for it would be seen.
// Also when "Стоп" came with a tile in hand and "Старт" opened a new run in the journal: the tile goes on to
// its place, and the new run must have heard of it first.
TEST_F(ResumeTest, NoTileIsPutDownBeforeTheDiskKnowsItMayBeInHand) {
  for (const bool stopped_with_a_tile_in_hand : {false, true}) {
    SCOPED_TRACE(stopped_with_a_tile_in_hand ? "stopped with a tile in hand, started again" : "straight through");
    WorkBench bench(TwoDepths());
    std::atomic<off_t> durable{0};  // bytes of the journal on the disk
    const auto slow_disk = [&durable](int fd) {
      struct stat written {};
      if (::fstat(fd, &written) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      if (::fdatasync(fd) != 0) return false;
      durable = written.st_size;  // what was written before the flush began is on the disk now
      return true;
    };
    bench.form.run.SetJournal(std::make_shared<JournalWriter>(journal_path_, slow_disk),
                              BindingOfFile(bench.ProjectPath()));
    std::mutex mutex;
    std::vector<std::string> faults;
    int put_downs = 0;
    bench.Sim().SetPutDownListener([&](const PutDown& put) {
      if (!put.tile_held) return;
      const int index = put_downs++;  // every element, in order
      const JournalReading on_disk = ReadJournalText(ReadWholeFile(journal_path_).substr(0, durable.load()));
      bool in_hand = false;
      for (const JournalReading::Element& element : on_disk.elements)
        in_hand = in_hand || (element.index == index &&
                              (element.stand == ElementStand::Fetching || element.stand == ElementStand::Taken));
      std::lock_guard lock(mutex);
      if (!in_hand) faults.push_back("element " + std::to_string(index) + " put down before the disk knew of it");
    });
    if (stopped_with_a_tile_in_hand) {
      // The second tile gripped, the work thread is held until "Стоп" is in (the button comes up): the run
      // ends after that pass, the tile in hand.
      std::atomic<bool> stop{false};
      TileGate second(bench, 2);
      std::thread watch([&] {
        if (second.WaitHeld()) {
          stop = true;
          Eventually([&] { return bench.form.run.BitBtn38Enabled.Get(); });
        }
        second.Open();
      });
      const RunOutcome first = RunToEnd(bench.form.run, bench.machine, &stop, nullptr);
      watch.join();
      ASSERT_EQ(first.end, RunOutcome::End::Cancelled) << first.text;
      ASSERT_EQ(put_downs, 1);
      ASSERT_TRUE(bench.tab.Work.TilePicked.Get() && !bench.tab.Work.TilePlaced.Get());
    }
    const RunOutcome outcome = RunToEnd(bench.form.run, bench.machine, nullptr, nullptr);
    bench.Sim().SetPutDownListener({});
    ASSERT_EQ(outcome.end, RunOutcome::End::Finished) << outcome.text;
    EXPECT_EQ(put_downs, 6);
    std::lock_guard lock(mutex);
    EXPECT_EQ(faults, std::vector<std::string>{});
    std::filesystem::remove(journal_path_);
  }
}

// The journal hears of a tile as the head sets off for it, not at each pass of the trip: a run of N elements
// makes three records an element and at most one flush, however many passes it takes.
TEST_F(ResumeTest, ARunTellsTheJournalOfEachTileOnceNotAtEveryPass) {
  WorkBench bench(TwoDepths());
  std::atomic<int> flushes{0};
  bench.form.run.SetJournal(std::make_shared<JournalWriter>(journal_path_,
                                                            [&flushes](int fd) {
                                                              ++flushes;
                                                              return ::fdatasync(fd) == 0;
                                                            }),
                            BindingOfFile(bench.ProjectPath()));
  ASSERT_EQ(RunToEnd(bench.form.run, bench.machine, nullptr, nullptr).end, RunOutcome::End::Finished);
  bench.form.run.SetJournal(nullptr, {});

  const std::string text = ReadWholeFile(journal_path_);
  const long long records = std::count(text.begin(), text.end(), '\n');
  const long long elements = static_cast<long long>(bench.Sim().PutDowns().size());
  ASSERT_EQ(elements, 6);
  // The run line, fetching, taken and down of each element, the end line.
  EXPECT_EQ(records, 3 * elements + 2) << text;
  // Opening and ending the run, and one flush an element at the most (one may cover two tiles).
  EXPECT_LE(flushes.load(), elements + 2);
  // Else the counts above would say nothing.
  EXPECT_GT(bench.form.run.Progress.Read().passes, static_cast<std::uint64_t>(10 * records));
}

TEST_F(ResumeTest, ABurningRunGoesOnAtTheDepthOfEachElementsPortal) {
  WorkBench bench(TwoDepths());
  KeepJournal(bench);
  bench.form.run.ChooseBurning();
  ASSERT_TRUE(RunUntil(bench, 2));
  std::vector<std::size_t> burnt;
  for (const WorkMark& mark : bench.form.run.Progress.Marks()) burnt.push_back(mark.index);
  ASSERT_GE(burnt.size(), 2u);
  ASSERT_LT(burnt.size(), 6u);

  const ResumePoint point = Restart(bench);
  EXPECT_EQ(point.settings.kind, RunKind::Burning);
  EXPECT_EQ(point.next, static_cast<int>(burnt.size()));
  ApplyResume(bench.tab, bench.form.run, point, UnconfirmedAnswer::None);
  EXPECT_TRUE(bench.form.run.FireWorkSelect.Get());
  bench.settings.TimeSleep.Set("-1");
  const ReleaseRecorder depths(bench);
  ASSERT_EQ(RunToEnd(bench.form.run, bench.machine, nullptr, nullptr).end, RunOutcome::End::Finished);

  // The record goes on from the journal's: every element once, the earlier ones first, as if never stopped.
  std::vector<std::size_t> record;
  for (const WorkMark& mark : bench.form.run.Progress.Marks()) record.push_back(mark.index);
  EXPECT_EQ(record, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  // Each element of the resumed run went down to its own portal's Z: 2 mm for portal 1, 4 mm for portal 2.
  const std::vector<StepPosition> at = depths.At();
  const std::size_t resumed_from = static_cast<std::size_t>(point.next);
  ASSERT_EQ(at.size(), 6 - resumed_from);
  for (std::size_t k = 0; k < at.size(); ++k) {
    const WorkElement element = bench.Element(resumed_from + k);
    EXPECT_NEAR(bench.Mm(at[k].z), bench.PortalMm(element.P, PortalTable::kZCol), bench.StepMm()) << "element " << k;
  }
  EXPECT_TRUE(ReadJournalFile(journal_path_).finished);
}

TEST_F(ResumeTest, ARunPausedByALimitSwitchGoesOnAndLaysEveryTileOnce) {
  WorkBench bench(TwoDepths());
  KeepJournal(bench);
  bench.Sim().ClearRecord();
  // Once two tiles are down (the work thread held right after the second) the X switch closes where the head
  // is, on its way on to the portals.
  TileGate second_down(bench, 2, kStatusNextElement);
  std::thread trip([&] {
    if (second_down.WaitHeld()) {
      const long long x = bench.Sim().Position(Axis::X);
      bench.Sim().SetPlacement(Axis::X, {-1000000, x});
    }
    second_down.Open();
  });
  const RunOutcome paused = RunToEnd(bench.form.run, bench.machine, nullptr, nullptr);
  trip.join();
  ASSERT_EQ(paused.end, RunOutcome::End::LimitSwitch);
  EXPECT_FALSE(ReadJournalFile(journal_path_).finished);

  // The operator frees the switch (the next binding places it anew) and goes on from the journal.
  const ResumePoint point = Restart(bench);
  UnconfirmedAnswer answer = UnconfirmedAnswer::None;
  if (point.unconfirmed) {
    // A look at the table: is the tile in doubt at its place?
    const WorkElement element = bench.Element(static_cast<std::size_t>(*point.unconfirmed));
    bool there = false;
    for (const PutDown& put : bench.Sim().PutDowns())
      there = there || (put.tile_held && std::llabs(put.at.x - bench.Steps(element.X)) <= 1 &&
                        std::llabs(put.at.y - bench.Steps(element.Y)) <= 1);
    answer = there ? UnconfirmedAnswer::CountAsDown : UnconfirmedAnswer::LayAgain;
  }
  ApplyResume(bench.tab, bench.form.run, point, answer);
  bench.settings.TimeSleep.Set("-1");
  ASSERT_EQ(RunToEnd(bench.form.run, bench.machine, nullptr, nullptr).end, RunOutcome::End::Finished);

  LaidMatrixGeometry geometry;
  geometry.xd = geometry.yd = bench.StepMm();
  geometry.pitch_x = geometry.pitch_y = 11;  // elements of 10 mm, seam 1
  geometry.width = 2;
  geometry.height = 3;
  const LaidMatrix laid = ReadLaidMatrix(bench.Sim().PutDowns(), bench.portals, geometry);
  EXPECT_TRUE(laid.Clean()) << "empty " << laid.EmptyCells() << ", doubled " << laid.doubled << ", off place "
                            << laid.off_place << ", empty put-downs " << laid.empty_put_downs;
}

TEST_F(ResumeTest, TheTabIsSetAsTheRunWasStarted) {
  BenchSetup setup = TwoDepths();
  setup.matrix = {{"1", "2", "1", "2"}, {"2", "2", "1", "1"}, {"1", "1", "2", "2"}};
  WorkBench bench(setup);
  KeepJournal(bench);
  bench.tab.WorkOnlySelectedPortals();
  bench.tab.XMLSP.SetItems({"2"});
  bench.tab.WorkFromStartToStop();
  bench.tab.MRowStart.SetText("1");
  bench.tab.MColStart.SetText("2");
  bench.tab.MRowStop.SetText("3");
  bench.tab.MColStop.SetText("1");
  ASSERT_TRUE(RunUntil(bench, 1));

  const ResumePoint point = Restart(bench);
  EXPECT_FALSE(bench.tab.WorkOnlySelected.Get());
  ApplyResume(bench.tab, bench.form.run, point, UnconfirmedAnswer::None);
  EXPECT_TRUE(bench.tab.WorkOnlySelected.Get());
  EXPECT_EQ(bench.tab.XMLSP.Items(), (std::vector<std::string>{"2"}));
  EXPECT_TRUE(bench.tab.workFromPos.Get());
  // The stop position stays; the start moves on to the next element of portal 2 that is not down.
  EXPECT_EQ(bench.tab.MRowStop.Text(), "3");
  EXPECT_EQ(bench.tab.MColStop.Text(), "1");
  const MatrixPlace start = PlaceOf(point.next, 4);
  EXPECT_EQ(bench.tab.MRowStart.Text(), std::to_string(start.row));
  EXPECT_EQ(bench.tab.MColStart.Text(), std::to_string(start.column));
  EXPECT_EQ(bench.Element(static_cast<std::size_t>(point.next)).P, 2);

  const std::vector<std::string> told = DescribeResume(*bench.tab.Project(), point);
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(told[0], "Матрица номер: 1, раскладка мозаики");
  EXPECT_EQ(told[1], "Порталы: выбранные порталы: 2");
}

TEST_F(ResumeTest, AnElementInDoubtIsNeverGuessed) {
  WorkBench bench(TwoDepths());
  KeepJournal(bench);
  ASSERT_TRUE(RunUntil(bench, 2));
  // As after a crash with the tile of the next element in hand.
  const int doubt = static_cast<int>(bench.form.run.Progress.Marks().size());
  bench.form.run.Journal()->Taken(doubt, bench.Element(static_cast<std::size_t>(doubt)).P);
  const ResumePoint point = Restart(bench);
  ASSERT_EQ(point.unconfirmed, doubt);
  const int index_before = bench.tab.Work.ElementIndex.Get();
  EXPECT_THROW(ApplyResume(bench.tab, bench.form.run, point, UnconfirmedAnswer::None), Error);
  EXPECT_EQ(bench.tab.Work.ElementIndex.Get(), index_before);
  const MatrixPlace place = PlaceOf(doubt, 3);
  const std::string named = "Элемент " + std::to_string(doubt + 1) + " (ряд " + std::to_string(place.row) +
                            ", колонка " + std::to_string(place.column) + ")";
  EXPECT_NE(UnconfirmedText(*bench.tab.Project(), point).find(named), std::string::npos);

  struct Case {
    UnconfirmedAnswer answer;
    int start;
  } cases[] = {{UnconfirmedAnswer::LayAgain, doubt}, {UnconfirmedAnswer::CountAsDown, doubt + 1}};
  for (const Case& c : cases) {
    ApplyResume(bench.tab, bench.form.run, point, c.answer);
    EXPECT_EQ(bench.tab.Work.ElementIndex.Get(), c.start);
  }
  // Counted as down, it is down in the journal from now on.
  const JournalReading reading = ReadJournalFile(journal_path_);
  EXPECT_EQ(reading.elements.back(),
            (JournalReading::Element{doubt, bench.Element(static_cast<std::size_t>(doubt)).P, ElementStand::Down}));
}

TEST_F(ResumeTest, TheTabOffersTheUnfinishedRunAndStartsItWhenAccepted) {
  OfferBench bench;
  const std::string journal = bench.ProjectPath() + ".journal";
  ResumeOffer& offer = bench.window.resume;
  offer.Check();  // the project is open: its journal is taken up, and there is nothing to offer yet
  EXPECT_FALSE(offer.Visible.Get());
  ASSERT_TRUE(RunUntil(bench, 2));
  const std::size_t done = bench.form.run.Progress.Marks().size();

  // Chosen anew, as after a restart: the live view's record is of the new list, and the offer fills it with the
  // tiles on the table.
  bench.tab.ChooseMatrix();
  ASSERT_FALSE(bench.form.run.Progress.RecordIsOf(bench.tab.Work.SelectedElements()));
  offer.Check();
  ASSERT_TRUE(offer.Visible.Get()) << offer.Notice.Get();
  EXPECT_TRUE(bench.form.run.Progress.RecordIsOf(bench.tab.Work.SelectedElements()));
  EXPECT_EQ(bench.form.run.Progress.Marks().size(), done);
  EXPECT_EQ(bench.form.run.Progress.Read().done, done);
  EXPECT_EQ(offer.Caption.Get(), ResumeCaption(static_cast<int>(done), 3));
  EXPECT_EQ(offer.Details.Lines().at(0), "Матрица номер: 1, раскладка мозаики");
  EXPECT_EQ(offer.Details.Lines().at(2), "Уже положено плиток: " + std::to_string(done) + " из 6");
  EXPECT_FALSE(offer.DoubtVisible.Get());

  // Saved again meanwhile: the offer is withdrawn with the reason, and comes back with the old file.
  const std::string bytes = ReadWholeFile(bench.ProjectPath());
  WriteFileAtomically(bench.ProjectPath(), bytes + "\n");
  offer.Check();
  EXPECT_FALSE(offer.Visible.Get());
  EXPECT_NE(offer.Notice.Get().find("другой версии проекта"), std::string::npos) << offer.Notice.Get();
  WriteFileAtomically(bench.ProjectPath(), bytes);
  offer.Check();
  ASSERT_TRUE(offer.Visible.Get());

  bench.Sim().ClearRecord();
  offer.Accept();
  ASSERT_TRUE(Eventually([&] { return !bench.form.run.RunActive(); }));
  EXPECT_EQ(bench.form.run.RunError(), "");
  // The view and the count show the tiles of before the stop too; the machine laid only the rest.
  std::vector<std::size_t> laid;
  for (const WorkMark& mark : bench.form.run.Progress.Marks()) laid.push_back(mark.index);
  EXPECT_EQ(laid, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(bench.form.run.Progress.Read().done, 6u);
  EXPECT_EQ(bench.form.run.Progress.Read().planned, 6u);
  EXPECT_EQ(bench.Sim().PutDowns().size(), 6 - done);
  EXPECT_TRUE(ReadJournalFile(journal).finished);
  offer.Check();
  EXPECT_FALSE(offer.Visible.Get());
  std::filesystem::remove(journal);
}

TEST_F(ResumeTest, TheOfferWaitsForTheOperatorsWordOnTheElementInDoubt) {
  OfferBench bench;
  const std::string journal = bench.ProjectPath() + ".journal";
  ResumeOffer& offer = bench.window.resume;
  offer.Check();
  ASSERT_TRUE(RunUntil(bench, 1));
  const int doubt = static_cast<int>(bench.form.run.Progress.Marks().size());
  bench.form.run.Journal()->Taken(doubt, bench.Element(static_cast<std::size_t>(doubt)).P);
  offer.Check();
  ASSERT_TRUE(offer.DoubtVisible.Get());
  EXPECT_NE(offer.DoubtText.Get().find("Элемент " + std::to_string(doubt + 1) + " "), std::string::npos);
  EXPECT_THROW(offer.Accept(), Error);
  EXPECT_FALSE(bench.form.run.RunActive());
  offer.AnswerCountAsDown();
  EXPECT_EQ(offer.Caption.Get(), ResumeCaption(doubt + 1, 3));
  offer.AnswerLayAgain();
  EXPECT_EQ(offer.Caption.Get(), ResumeCaption(doubt, 3));
  offer.Accept();
  ASSERT_TRUE(Eventually([&] { return !bench.form.run.RunActive(); }));
  // Laid again: the record holds the tiles down before it, then the one in doubt.
  EXPECT_EQ(bench.form.run.Progress.Marks().at(static_cast<std::size_t>(doubt)).index, static_cast<std::size_t>(doubt));
  EXPECT_EQ(bench.form.run.Progress.Read().done, 6u);
  std::filesystem::remove(journal);
}

// "Стоп" then "Старт" goes on with the same run in the journal; a program that finds the unfinished run of
// another does not lay over its tiles until told the table was cleared.
TEST_F(ResumeTest, StartOverTheTilesOfAnUnfinishedRunIsRefusedUntilTheTableIsCleared) {
  WorkBench bench(TwoDepths());
  KeepJournal(bench);
  ASSERT_TRUE(RunUntil(bench, 2));
  ASSERT_EQ(RunToEnd(bench.form.run, bench.machine, nullptr, nullptr).end, RunOutcome::End::Finished);
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  std::string text = ReadWholeFile(journal_path_);
  EXPECT_EQ(count(text, " run "), 1) << text;
  EXPECT_EQ(count(text, " resume "), 1) << text;
  EXPECT_TRUE(ReadJournalFile(journal_path_).finished);

  // A finished run is no obstacle; this one stops short again, and the program is started anew.
  bench.tab.ChooseMatrix();
  ASSERT_TRUE(RunUntil(bench, 2));
  Restart(bench);
  text = ReadWholeFile(journal_path_);
  const StepPosition head = bench.Sim().Position();
  const int index = bench.tab.Work.ElementIndex.Get();
  try {
    bench.form.run.StartRun();
    ADD_FAILURE() << "a new run was laid over the tiles of an unfinished one";
  } catch (const UnfinishedRunInTheWay& e) {
    EXPECT_NE(std::string(e.what()).find("уже положено плиток"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(bench.form.run.RunActive());
  EXPECT_EQ(bench.Sim().Position(), head);
  EXPECT_EQ(bench.tab.Work.ElementIndex.Get(), index);
  EXPECT_EQ(ReadWholeFile(journal_path_), text);

  bench.form.run.ConfirmNewRun();
  ASSERT_EQ(RunToEnd(bench.form.run, bench.machine, nullptr, nullptr).end, RunOutcome::End::Finished);
  EXPECT_EQ(count(ReadWholeFile(journal_path_), " run "), 3);
  EXPECT_TRUE(ReadJournalFile(journal_path_).finished);
}

// The disk fills up with a tile in the gripper: the run ends before the gripper opens, and the text says where
// the tile is.
TEST_F(ResumeTest, AJournalThatCannotBeWrittenEndsTheRunAndSaysWhereTheTileIs) {
  WorkBench bench(TwoDepths());
  int flushes = 0;
  const auto full_disk = [&flushes](int fd) {
    if (flushes++ == 0) return ::fdatasync(fd) == 0;  // the run's first line still went down
    errno = ENOSPC;
    return false;
  };
  bench.form.run.SetJournal(std::make_shared<JournalWriter>(journal_path_, full_disk),
                            BindingOfFile(bench.ProjectPath()));
  const RunOutcome outcome = RunToEnd(bench.form.run, bench.machine, nullptr, nullptr);
  EXPECT_EQ(outcome.end, RunOutcome::End::Failed) << outcome.text;
  const std::string error = bench.form.run.RunError();
  EXPECT_NE(error.find("Нет места на устройстве"), std::string::npos) << error;
  // Over its place, the gripper still closed.
  EXPECT_NE(error.find("В захвате плитка элемента 1 (ряд 1, колонка 1) из портала 1; головка на X 0"),
            std::string::npos)
      << error;
  EXPECT_TRUE(bench.Sim().PutDowns().empty());
  bench.form.run.SetJournal(nullptr, {});
}

// A damaged journal: the run is offered from the lines that read while the damage cannot hide where it
// stopped, and otherwise only withdrawn with the reason; either way the journal can be set aside, kept whole.
TEST_F(ResumeTest, ADamagedJournalIsOfferedFromWhatReadsOrSetAside) {
  OfferBench bench;
  const std::string journal = bench.ProjectPath() + ".journal";
  ResumeOffer& offer = bench.window.resume;
  offer.Check();
  ASSERT_TRUE(RunUntil(bench, 2));
  const int done = static_cast<int>(bench.form.run.Progress.Marks().size());
  const std::string intact = ReadWholeFile(journal);
  // Line `n` (from 1) of the journal with one byte changed.
  const auto damaged = [&intact](int n) {
    std::size_t begin = 0;
    for (int k = 1; k < n; ++k) begin = intact.find('\n', begin) + 1;
    std::string text = intact;
    text[begin + 8] = text[begin + 8] == 'x' ? 'y' : 'x';
    return text;
  };

  // Line 3 tells that the first tile was taken; the lines after it still say how far the run went.
  WriteFileAtomically(journal, damaged(3));
  offer.Check();
  ASSERT_TRUE(offer.Visible.Get()) << offer.Notice.Get();
  EXPECT_EQ(offer.Caption.Get(), ResumeCaption(done, 3));
  EXPECT_NE(offer.Notice.Get().find("строка 3"), std::string::npos) << offer.Notice.Get();
  EXPECT_NE(offer.Notice.Get().find("продолжение предложено по остальным строкам"), std::string::npos)
      << offer.Notice.Get();
  EXPECT_TRUE(offer.SetAsideVisible.Get());

  // The last element record, a `stop` after it: the lost record may have told of a tile put down.
  const int lines = static_cast<int>(std::count(intact.begin(), intact.end(), '\n'));
  const std::string untrusted = damaged(lines - 1) + SealedJournalLine("RZKJ1 stop at=0 reason=stop time=0");
  WriteFileAtomically(journal, untrusted);
  offer.Check();
  EXPECT_FALSE(offer.Visible.Get());
  EXPECT_NE(offer.Notice.Get().find("отложите журнал"), std::string::npos) << offer.Notice.Get();
  ASSERT_TRUE(offer.SetAsideVisible.Get());

  offer.SetJournalAside();
  const std::string prefix = "Журнал работы отложен: ";
  ASSERT_EQ(offer.Notice.Get().rfind(prefix, 0), 0u) << offer.Notice.Get();
  const std::string aside = offer.Notice.Get().substr(prefix.size(), offer.Notice.Get().find(';') - prefix.size());
  EXPECT_EQ(ReadWholeFile(aside), untrusted);
  EXPECT_FALSE(offer.SetAsideVisible.Get());
  EXPECT_FALSE(offer.Visible.Get());
  // A fresh journal in its place keeps the runs from now on.
  ASSERT_NE(bench.form.run.Journal(), nullptr);
  EXPECT_EQ(bench.form.run.Journal()->Path(), journal);
  EXPECT_FALSE(ReadJournalFile(journal).has_run);
  std::filesystem::remove(aside);
  std::filesystem::remove(journal);
}

}  // namespace
}  // namespace rzk::testing
