// One run session over the project tab and run control: the journal taken up as the operator asks, a run cut
// short gone on with from it, and the tile in hand when the program must end at once.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "../form/WorkRig.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "project/RunJournal.h"
#include "session/RunSession.h"

namespace rzk::testing {
namespace {

// One portal, a matrix of 2 rows of 3 elements.
BenchSetup SixTiles() {
  BenchSetup setup;
  setup.portals = {{"30", "5", "2", RGBToColor(255, 0, 0)}};
  setup.matrix = {{"1", "1", "1"}, {"1", "1", "1"}};
  return setup;
}

void WaitForTheRunToEnd(WorkBench& bench) {
  ASSERT_TRUE(Eventually([&] { return !bench.form.run.RunActive(); }));
  bench.machine.THWork.WaitFor();
}

class RunSessionTest : public ::testing::Test {
 protected:
  ~RunSessionTest() override {
    std::error_code ignored;
    std::filesystem::remove(JournalLocationFor(bench_.ProjectPath()).path, ignored);
  }
  WorkBench bench_{SixTiles()};
};

TEST_F(RunSessionTest, TakesUpTheJournalAsAsked) {
  struct Case {
    const char* what;
    JournalWish wish;
    bool journal_there;
    bool kept;
    bool throws;
  };
  const Case cases[] = {
      {"by default beside the project", {}, false, true, false},
      {"forced", {.forced = true}, false, true, false},
      {"off", {.off = true}, true, false, false},
      {"resume from it", {.resume = true}, true, true, false},
      {"resume without one", {.resume = true}, false, false, true},
  };
  const std::string path = JournalLocationFor(bench_.ProjectPath()).path;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench_.form.run.SetJournal(nullptr, {});
    std::filesystem::remove(path);
    if (c.journal_there) WriteFileAtomically(path, "");
    RunSession session(bench_.tab, bench_.form.run);
    if (c.throws) {
      EXPECT_THROW(session.OpenJournal(bench_.ProjectPath(), c.wish), Error);
      EXPECT_EQ(bench_.form.run.Journal(), nullptr);
      EXPECT_FALSE(FileExists(path)) << "a resume without a journal makes none";
      continue;
    }
    const JournalOpening opening = session.OpenJournal(bench_.ProjectPath(), c.wish);
    EXPECT_EQ(opening.kept, c.kept);
    EXPECT_EQ(bench_.form.run.Journal() != nullptr, c.kept);
    if (c.kept) {
      EXPECT_EQ(opening.path, path);
      EXPECT_TRUE(opening.beside);
    }
    bench_.form.run.SetJournal(nullptr, {});
  }
}

// The window looks at the journal again and again (a project opened, a matrix chosen, a run ended): the writer
// stays while the project and its bytes stay; another project, or the project saved again, takes up its own.
// A journal that does not read lets go of another project's writer and keeps this project's.
TEST_F(RunSessionTest, TakesUpTheJournalAnewOnlyForAnotherProjectOrVersion) {
  const std::string other = bench_.ProjectPath() + ".copy.rzk";
  const std::string other_journal = JournalLocationFor(other).path;
  WriteFileAtomically(other, ReadWholeFile(bench_.ProjectPath()));
  struct Case {
    const char* what;
    std::function<std::string()> next;  // prepares the look and names the project looked at
    bool throws;
    bool first_for_project;
    bool same_writer;  // the writer of before stays
    bool kept_after;   // run control has a journal after it
  };
  const std::string own = bench_.ProjectPath();
  // A later program's journal: this one reads none of it.
  const std::string of_another_version = SealedJournalLine("RZKJ2 run size=1");
  const Case cases[] = {
      {"the first look", [&] { return own; }, false, true, false, true},
      {"again", [&] { return own; }, false, false, true, true},
      {"saved again since",
       [&] {
         WriteFileAtomically(own, ReadWholeFile(own) + "\n");
         return own;
       },
       false, false, false, true},
      {"this project's journal does not read",
       [&] {
         WriteFileAtomically(JournalLocationFor(own).path, of_another_version);
         return own;
       },
       true, false, true, true},
      {"another project's does not read",
       [&] {
         WriteFileAtomically(other_journal, of_another_version);
         return other;
       },
       true, false, false, false},
      {"another project",
       [&] {
         std::filesystem::remove(other_journal);
         return other;
       },
       false, true, false, true},
  };
  // A writer taken up anew cuts off a torn last line; one kept leaves the file alone.
  const std::string torn = "torn";
  const auto tear = [&](const std::string& journal) {
    if (std::filesystem::is_regular_file(journal)) WriteFileAtomically(journal, ReadWholeFile(journal) + torn);
  };
  const auto still_torn = [&](const std::string& journal) {
    const std::string text = ReadWholeFile(journal);
    return text.size() >= torn.size() && text.compare(text.size() - torn.size(), torn.size(), torn) == 0;
  };
  RunSession session(bench_.tab, bench_.form.run);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string project = c.next();
    const std::string journal = JournalLocationFor(project).path;
    tear(journal);
    if (c.throws) {
      EXPECT_THROW(session.OpenJournal(project, {.forced = true}), Error);
    } else {
      const JournalOpening opening = session.OpenJournal(project, {.forced = true});
      EXPECT_TRUE(opening.kept);
      EXPECT_EQ(opening.first_for_project, c.first_for_project);
      EXPECT_EQ(opening.path, journal);
      EXPECT_EQ(still_torn(journal), c.same_writer);
    }
    EXPECT_EQ(bench_.form.run.Journal() != nullptr, c.kept_after);
  }
  bench_.form.run.SetJournal(nullptr, {});
  std::filesystem::remove(other_journal);
  std::filesystem::remove(other);
}

// Set aside between runs only: the file keeps its bytes under the new name, and the runs from now on are not
// journalled until the journal is taken up again.
TEST_F(RunSessionTest, SetsTheJournalAsideOnlyBetweenRuns) {
  RunSession session(bench_.tab, bench_.form.run);
  ASSERT_TRUE(session.OpenJournal(bench_.ProjectPath(), {}).kept);
  const std::string journal = JournalLocationFor(bench_.ProjectPath()).path;
  {
    TileGate first_tile(bench_, 1);
    session.Begin();
    ASSERT_TRUE(first_tile.WaitHeld());
    EXPECT_THROW(session.SetJournalAside(bench_.ProjectPath()), Error);
    EXPECT_TRUE(FileExists(journal));
    EXPECT_NE(bench_.form.run.Journal(), nullptr);
    session.Stop();
  }
  WaitForTheRunToEnd(bench_);
  const std::string bytes = ReadWholeFile(journal);
  const std::string aside = session.SetJournalAside(bench_.ProjectPath());
  std::error_code ignored;
  EXPECT_EQ(ReadWholeFile(aside), bytes);
  std::filesystem::remove(aside, ignored);
  EXPECT_FALSE(FileExists(journal));
  EXPECT_EQ(bench_.form.run.Journal(), nullptr);
  EXPECT_THROW(session.SetUpResume(UnconfirmedAnswer::None), Error) << "nothing was found to go on with";
}

// Ends the run as a first Ctrl-C of rzk-cli does, once `elements` are down: the tile in hand is dealt with,
// so nothing is left in doubt.
void PlayUntil(WorkBench& bench, RunSession& session, int elements) {
  TileGate next(bench, elements + 1);
  session.Begin();
  ASSERT_TRUE(next.WaitHeld());
  session.EndAfterElement();
  next.Open();
  WaitForTheRunToEnd(bench);
}

TEST_F(RunSessionTest, GoesOnWithARunCutShortFromItsJournal) {
  {
    RunSession first(bench_.tab, bench_.form.run);
    ASSERT_TRUE(first.OpenJournal(bench_.ProjectPath(), {}).kept);
    PlayUntil(bench_, first, 2);
    const StopPlace stopped = first.StoppedAt();
    EXPECT_EQ(stopped.of, 6u);
    EXPECT_GE(stopped.element, 3);
    EXPECT_EQ(stopped.row, (stopped.element - 1) / 3 + 1);
    EXPECT_EQ(stopped.column, (stopped.element - 1) % 3 + 1);
  }
  const std::size_t down = bench_.form.run.Progress.Read().done;
  ASSERT_GE(down, 2u);
  ASSERT_LT(down, 6u);

  // As a program started anew: the journal let go of, the matrix chosen afresh.
  bench_.form.run.SetJournal(nullptr, {});
  bench_.tab.ChooseMatrix();
  {
    RunSession second(bench_.tab, bench_.form.run);
    const JournalOpening opening = second.OpenJournal(bench_.ProjectPath(), {.resume = true});
    ASSERT_TRUE(opening.kept);
    const ResumePreparation resume = second.PrepareResume(opening.reading, UnconfirmedAnswer::None);
    ASSERT_EQ(resume.outcome, ResumePreparation::Outcome::Ready) << resume.doubt;
    EXPECT_EQ(resume.caption, ResumeCaption(static_cast<int>(down), 3));
    EXPECT_FALSE(resume.details.empty());
    EXPECT_TRUE(resume.doubt.empty());
    second.Begin();
    WaitForTheRunToEnd(bench_);
    EXPECT_EQ(second.EarlierMarks(), down);
    EXPECT_EQ(bench_.form.run.Progress.Read().done, 6u);
    const std::vector<WorkMark> marks = bench_.form.run.Progress.Marks();
    ASSERT_EQ(marks.size(), 6u);
    for (std::size_t k = 0; k < marks.size(); ++k) EXPECT_EQ(marks[k].index, k) << "each element once, in order";
  }

  // The run is finished now: nothing is left to go on with.
  bench_.form.run.SetJournal(nullptr, {});
  RunSession third(bench_.tab, bench_.form.run);
  const JournalOpening finished = third.OpenJournal(bench_.ProjectPath(), {.resume = true});
  EXPECT_EQ(third.PrepareResume(finished.reading, UnconfirmedAnswer::None).outcome,
            ResumePreparation::Outcome::NothingLeft);
}

// A second Ctrl-C with a tile on its way: the journal learns that nobody knows where it is, and the resume then
// asks the operator before anything is set; his answer decides where the run goes on.
TEST_F(RunSessionTest, TheTileInHandWhenTheProgramEndsAtOnceIsAskedAboutAtTheResume) {
  const std::string journal = JournalLocationFor(bench_.ProjectPath()).path;
  {
    RunSession session(bench_.tab, bench_.form.run);
    ASSERT_TRUE(session.OpenJournal(bench_.ProjectPath(), {}).kept);
    TileGate second_tile(bench_, 2);
    session.Begin();
    ASSERT_TRUE(second_tile.WaitHeld());
    const StopPlace place = session.ElementInHandUnknown();
    EXPECT_TRUE(place.tile_in_hand);
    EXPECT_EQ(place.element, 2);
    EXPECT_EQ(place.row, 1);
    EXPECT_EQ(place.column, 2);
    bench_.form.run.Journal()->AwaitDurable();
    second_tile.Open();
    session.Stop();
    WaitForTheRunToEnd(bench_);
    bench_.form.run.SetJournal(nullptr, {});
  }
  // Cut off after the record of the tile in hand, as the program killed right then left it.
  const std::string text = ReadWholeFile(journal);
  const std::size_t in_hand = text.find('\n', text.rfind("down=?"));
  ASSERT_NE(in_hand, std::string::npos) << text;
  const std::string killed = text.substr(0, in_hand + 1);

  struct Case {
    UnconfirmedAnswer answer;
    ResumePreparation::Outcome outcome;
    int goes_on_from;  // element index, -1: nothing set
  };
  const Case cases[] = {
      {UnconfirmedAnswer::None, ResumePreparation::Outcome::NeedsAnswer, -1},
      {UnconfirmedAnswer::LayAgain, ResumePreparation::Outcome::Ready, 1},
      {UnconfirmedAnswer::CountAsDown, ResumePreparation::Outcome::Ready, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    WriteFileAtomically(journal, killed);
    bench_.tab.ChooseMatrix();
    bench_.tab.Work.ElementIndex.Set(5);
    RunSession session(bench_.tab, bench_.form.run);
    const JournalOpening opening = session.OpenJournal(bench_.ProjectPath(), {.resume = true});
    const ResumePreparation resume = session.PrepareResume(opening.reading, c.answer);
    EXPECT_EQ(resume.outcome, c.outcome);
    EXPECT_EQ(resume.doubt.rfind("Элемент 2 (ряд 1, колонка 2)", 0), 0u) << resume.doubt;
    if (c.goes_on_from < 0) {
      EXPECT_EQ(bench_.tab.Work.ElementIndex.Get(), 5) << "nothing is set before the operator answers";
      EXPECT_TRUE(resume.caption.empty());
    } else {
      EXPECT_EQ(bench_.tab.Work.ElementIndex.Get(), c.goes_on_from);
      EXPECT_EQ(resume.caption, ResumeCaption(c.goes_on_from, 3));
    }
    bench_.form.run.SetJournal(nullptr, {});
  }
}

}  // namespace
}  // namespace rzk::testing
