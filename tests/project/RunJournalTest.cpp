// The run journal: what it writes reads back as the same run, torn and damaged lines, binding to the project,
// where a resume goes on, and where the file lives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "project/RunJournal.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

// A fresh folder for a test's journals, removed whole when it goes: a name made of the process id would be
// met again, with whatever a program that died there left in it, by a later program given the same id.
using JournalFolder = testing::TempDir;

const ProjectBinding kProject = BindingOfBytes("<mosaic>version one</mosaic>");

RunSettings Laying(int elements, int row_length) {
  RunSettings settings;
  settings.matrix = 2;
  settings.elements = elements;
  settings.row_length = row_length;
  return settings;
}

TEST(RunJournal, WhatIsWrittenReadsBackAsTheSameRun) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  RunSettings settings = Laying(12, 4);
  settings.kind = RunKind::Burning;
  settings.only_selected = true;
  settings.portals = {3, 1};
  settings.from = MatrixPlace{1, 2};
  settings.to = MatrixPlace{3, 4};
  settings.first = 1;
  settings.profile = "0123456789abcdef";
  {
    JournalWriter journal(path);
    journal.BeginRun(kProject, settings);
    journal.Taken(1, 3);
    journal.PutDown(1, 3);
    journal.Taken(2, 1);
    journal.PutBack(2, 1);
    journal.Taken(3, 3);
    journal.Stopped(3, "signal");
  }
  const JournalReading reading = ReadJournalFile(path);
  ASSERT_TRUE(reading.has_run);
  EXPECT_EQ(reading.settings, settings);
  EXPECT_EQ(reading.binding, kProject);
  EXPECT_FALSE(reading.finished);
  EXPECT_EQ(reading.torn_line, 0);
  const std::vector<JournalReading::Element> expected = {
      {1, 3, ElementStand::Down}, {2, 1, ElementStand::PutBack}, {3, 3, ElementStand::Taken}};
  EXPECT_EQ(reading.elements, expected);
  // Every line is closed by its checksum and names the matrix of its run.
  const std::string text = ReadWholeFile(path);
  EXPECT_NE(text.find("element matrix=2 index=1 portal=3 taken=1 down=1 time="), std::string::npos) << text;

  JournalWriter(path).Finished();
  EXPECT_TRUE(ReadJournalFile(path).finished);
}

// The head setting off for a tile is told once per tile: told again, nothing is written and nothing flushed,
// until the tile is dealt with or a new run opens.
TEST(RunJournal, FetchingToldAgainForTheSameTileWritesAndFlushesNothing) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  int flushes = 0;  // the writer's thread flushes; AwaitDurable below orders it before each look
  JournalWriter journal(path, [&flushes](int) {
    ++flushes;
    return true;
  });
  const auto records = [&path] {
    const std::string text = ReadWholeFile(path);
    return std::count(text.begin(), text.end(), '\n');
  };
  struct Step {
    const char* what;
    std::function<void()> call;
    long records;  // added by the call
    int flushes;
  };
  const std::vector<Step> steps = {
      {"a run opens", [&] { journal.BeginRun(kProject, Laying(8, 4)); }, 1, 1},
      {"fetching", [&] { journal.Fetching(1, 3); }, 1, 1},
      {"fetching again", [&] { journal.Fetching(1, 3); }, 0, 0},
      {"taken", [&] { journal.Taken(1, 3); }, 1, 0},
      {"fetching after taken", [&] { journal.Fetching(1, 3); }, 0, 0},
      {"down", [&] { journal.PutDown(1, 3); }, 1, 0},
      {"the next tile", [&] { journal.Fetching(2, 1); }, 1, 1},
      {"the next tile again", [&] { journal.Fetching(2, 1); }, 0, 0},
      {"a run resumed", [&] { journal.Resume(2, 2); }, 1, 1},
      {"the same tile in the resumed run", [&] { journal.Fetching(2, 1); }, 1, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const long before = records();
    const int flushed = flushes;
    step.call();
    journal.AwaitDurable();
    EXPECT_EQ(records() - before, step.records);
    EXPECT_EQ(flushes - flushed, step.flushes);
  }
}

TEST(RunJournal, ANewRunReplacesTheElementsOfTheOneBefore) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  JournalWriter journal(path);
  journal.BeginRun(kProject, Laying(8, 4));
  journal.PutDown(0, 1);
  journal.Finished();
  RunSettings second = Laying(8, 4);
  second.matrix = 1;
  journal.BeginRun(kProject, second);
  journal.PutDown(5, 2);
  // Read while the writer is still open: a record has to be in the file once its call returns, not
  // only when the writer closes.
  const JournalReading reading = ReadJournalFile(path);
  EXPECT_EQ(reading.settings.matrix, 1);
  EXPECT_FALSE(reading.finished);
  EXPECT_EQ(reading.elements, (std::vector<JournalReading::Element>{{5, 2, ElementStand::Down}}));
}

TEST(RunJournal, AMissingJournalHasNoRun) {
  JournalFolder folder;
  EXPECT_FALSE(ReadJournalFile(folder.File("none.journal")).has_run);
}

TEST(RunJournal, ATornLastLineIsIgnoredAndCutOffByTheNextWriter) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  {
    JournalWriter journal(path);
    journal.BeginRun(kProject, Laying(8, 4));
    journal.PutDown(0, 1);
    journal.PutDown(1, 1);
  }
  const std::string whole = ReadWholeFile(path);
  const std::size_t last_line = whole.rfind('\n', whole.size() - 2) + 1;
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut in the middle", whole.substr(0, last_line + 20)},
      {"cut before its end of line", whole.substr(0, whole.size() - 1)},
      {"blocks that never reached the disk", whole.substr(0, last_line) + std::string(40, '\0') + "\n"},
      {"a flipped byte", whole.substr(0, last_line + 30) + "X" + whole.substr(last_line + 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalReading reading = ReadJournalText(c.text);
    EXPECT_EQ(reading.torn_line, 3);
    EXPECT_EQ(reading.elements, (std::vector<JournalReading::Element>{{0, 1, ElementStand::Down}}));

    WriteFileAtomically(path, c.text);
    {
      // The writer cuts the line off, and says which, so that it is still told of.
      JournalWriter journal(path);
      EXPECT_EQ(journal.TornLineCut(), 3);
      journal.PutDown(2, 1);
    }
    EXPECT_EQ(JournalWriter(path).TornLineCut(), 0);
    const JournalReading after = ReadJournalFile(path);
    EXPECT_EQ(after.torn_line, 0);
    EXPECT_EQ(after.elements,
              (std::vector<JournalReading::Element>{{0, 1, ElementStand::Down}, {2, 1, ElementStand::Down}}));
  }
}

// The lines of `text`, each with its end of line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < text.size();) {
    // One past the line end keeps that end in the line, so Joined gives the text back. The text
    // must close its last line, as a journal's does.
    const std::size_t end = text.find('\n', begin) + 1;
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// `lines` with a byte of line `n` (from 1) changed, as a bad sector or a stray write would.
std::vector<std::string> Flipped(std::vector<std::string> lines, int n) {
  std::string& line = lines[static_cast<std::size_t>(n - 1)];
  // Either branch gives a different byte, while the line keeps its length and its end, so line
  // numbers do not shift. The line needs at least 11 bytes.
  line[10] = line[10] == 'x' ? 'y' : 'x';
  return lines;
}

// A damaged line is skipped and named; the run goes on from the other lines unless the damage may hide where
// it stopped. Journal: line 1 `run` (12 elements, rows of 4), elements 0 to 3 on their way, taken and down
// (lines 2 to 13), element 4 on its way and taken (14, 15), and a stop (16).
TEST(RunJournal, ADamagedLineIsSkippedAndTheRunTrustedOnlyWhereTheDamageCannotHideItsEnd) {
  const std::vector<int> portals = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
  const auto written = [](const std::function<void(JournalWriter&)>& more) {
    JournalFolder folder;
    const std::string path = folder.File("p.rzk.journal");
    {
      JournalWriter journal(path);
      journal.BeginRun(kProject, Laying(12, 4));
      for (int k = 0; k < 4; ++k) {
        journal.Fetching(k, 1 + k % 2);
        journal.Taken(k, 1 + k % 2);
        journal.PutDown(k, 1 + k % 2);
      }
      journal.Fetching(4, 1);
      journal.Taken(4, 1);
      journal.Stopped(4, "stop");
      more(journal);
    }
    return Lines(ReadWholeFile(path));
  };
  const std::vector<std::string> whole = written([](JournalWriter&) {});
  ASSERT_EQ(whole.size(), 16u);
  // The same run, started afresh after the stop: another `run` line (17), element 0 down again (18 to 20).
  const std::vector<std::string> restarted = written([](JournalWriter& journal) {
    journal.BeginRun(kProject, Laying(12, 4));
    journal.Fetching(0, 1);
    journal.Taken(0, 1);
    journal.PutDown(0, 1);
  });
  std::vector<std::string> nonsense = whole;
  nonsense.insert(nonsense.begin() + 5,
                  SealedJournalLine("RZKJ1 element matrix=2 index=one portal=1 taken=1 down=1 time=0"));

  struct Case {
    const char* name;
    std::string text;
    std::vector<int> damaged;
    const char* first_reason;
    bool trusted;
  } cases[] = {
      {"a `taken` record in the middle", Joined(Flipped(whole, 3)), {3}, "не сходится с контрольной суммой", true},
      {"a well-sealed line that makes no sense", Joined(nonsense), {6}, "поле index не число", true},
      {"the last element record: a later tile may be down", Joined(Flipped(whole, 15)), {15}, "", false},
      {"the `stop` after it: another tile may have been on its way",
       Joined(Flipped(whole, 16)) + whole.back(),
       {16},
       "",
       false},
      {"a `run` line: the records after it go back to element 0", Joined(Flipped(restarted, 17)), {17}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalReading reading = ReadJournalText(c.text);
    std::vector<int> damaged;
    for (const JournalReading::Damage& d : reading.damaged) damaged.push_back(d.line);
    EXPECT_EQ(damaged, c.damaged);
    EXPECT_EQ(reading.torn_line, 0);
    if (*c.first_reason) {
      EXPECT_EQ(reading.damaged.front().what, c.first_reason);
    }
    const std::string notice = DamageNotice(reading);
    EXPECT_NE(notice.find("строка " + std::to_string(c.damaged.front())), std::string::npos) << notice;
    EXPECT_EQ(reading.last_run_untrusted, !c.trusted);
    if (c.trusted) {
      // As if nothing were damaged: four tiles down, element 4 in doubt.
      const std::optional<ResumePoint> point = UnfinishedRun(reading, kProject, portals, 4);
      ASSERT_TRUE(point.has_value());
      EXPECT_EQ(point->down, (std::vector<int>{0, 1, 2, 3}));
      EXPECT_EQ(point->unconfirmed, 4);
    } else {
      try {
        UnfinishedRun(reading, kProject, portals, 4);
        ADD_FAILURE() << "an untrusted run was offered";
      } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("отложите журнал"), std::string::npos) << e.what();
      }
    }
  }

  // The `run` line itself: no run is left to go on with, and nothing after it is read as one.
  const JournalReading headless = ReadJournalText(Joined(Flipped(whole, 1)));
  EXPECT_FALSE(headless.has_run);
  EXPECT_EQ(headless.damaged_count, static_cast<long long>(whole.size()));
  EXPECT_FALSE(UnfinishedRun(headless, kProject, portals, 4).has_value());
  EXPECT_NE(DamageNotice(headless).find("и ещё"), std::string::npos) << DamageNotice(headless);

  // A well-sealed line of a later journal version: this program cannot know what it means.
  try {
    ReadJournalText(SealedJournalLine("RZKJ2 run size=1") + Joined(whole));
    ADD_FAILURE() << "a journal of a later version was read";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("другой версии программы"), std::string::npos) << e.what();
  }
}

TEST(RunJournal, AJournalSetAsideIsKeptWholeUnderANewName) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  WriteFileAtomically(path, "first");
  const std::string first = SetJournalAside(path);
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ReadWholeFile(first), "first");
  EXPECT_EQ(first.rfind(path + ".damaged-", 0), 0u) << first;
  // Set aside again: never over a file that is there.
  WriteFileAtomically(path, "second");
  // Both `first` and this name are now in use, so the second call has to find a third; the checks
  // below see that all three files kept their contents.
  WriteFileAtomically(first + "-2", "taken");
  const std::string second = SetJournalAside(path);
  EXPECT_NE(second, first);
  EXPECT_EQ(ReadWholeFile(second), "second");
  EXPECT_EQ(ReadWholeFile(first), "first");
  EXPECT_EQ(ReadWholeFile(first + "-2"), "taken");
  EXPECT_THROW(SetJournalAside(path), Error);  // nothing there any more
}

// Where a resume goes on, from the elements' stands. Matrix of 12 elements in rows of 4, portals 1 2 1 2 ...
const std::vector<int> kPortals = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};

// What a journal reads as after a run of `settings` whose writer made `records`.
JournalReading WrittenRun(const RunSettings& settings, const std::function<void(JournalWriter&)>& records) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  {
    JournalWriter journal(path);
    journal.BeginRun(kProject, settings);
    records(journal);
  }
  return ReadJournalFile(path);
}

TEST(RunJournal, ResumeGoesOnFromTheFirstElementNotDown) {
  struct Case {
    const char* name;
    std::function<void(RunSettings&)> settings;
    std::function<void(JournalWriter&)> records;
    bool unfinished;
    std::vector<int> down;
    std::optional<int> unconfirmed;
    int next;
    bool unconfirmed_taken = true;
  } cases[] = {
      // Nothing on the table: a new run is the same, and nothing is offered.
      {"failed before any motion",
       [](RunSettings&) {},
       [](JournalWriter& j) { j.Stopped(0, "error"); },
       false,
       {},
       std::nullopt,
       0},
      {"nothing down, begun at row 2 column 3",
       [](RunSettings& s) {
         s.from = MatrixPlace{2, 3};
         s.first = 6;
       },
       [](JournalWriter&) {},
       false,
       {},
       std::nullopt,
       6},
      {"set off for a tile and stopped in order before it was gripped",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.Fetching(0, 1);
         j.Stopped(0, "stop");
       },
       false,
       {},
       std::nullopt,
       0},
      {"the first tile gripped: in doubt",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.Fetching(0, 1);
         j.Taken(0, 1);
       },
       true,
       {},
       0,
       1},
      {"taken but never down: in doubt",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         for (int k = 0; k < 5; ++k) j.PutDown(k, kPortals[k]);
         j.Taken(5, 2);
       },
       true,
       {0, 1, 2, 3, 4},
       5,
       6},
      {"on its way to the portal when the power went: in doubt, maybe not even taken",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.Fetching(0, 1);
         j.Taken(0, 1);
         j.PutDown(0, 1);
         j.Fetching(1, 2);
       },
       true,
       {0},
       1,
       2,
       false},
      {"stopped in order on the way to the portal: never taken, nobody asked",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.PutDown(0, 1);
         j.Fetching(1, 2);
         j.Fetching(1, 2);  // every pass on the way says so again
         j.Stopped(1, "stop");
       },
       true,
       {0},
       std::nullopt,
       1},
      {"stopped in order with the tile gripped: in doubt",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.PutDown(0, 1);
         j.Fetching(1, 2);
         j.Taken(1, 2);
         j.Stopped(1, "stop");
       },
       true,
       {0},
       1,
       2},
      {"stopped at once with a tile in hand",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.PutDown(0, 1);
         j.InHandUnknown(1, 2);
       },
       true,
       {0},
       1,
       2},
      {"put back before its place: laid again, nobody asked",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         j.PutDown(0, 1);
         j.Taken(1, 2);
         j.PutBack(1, 2);
       },
       true,
       {0},
       std::nullopt,
       1},
      {"only portal 2: the next element of portal 2",
       [](RunSettings& s) {
         s.only_selected = true;
         s.portals = {2};
       },
       [](JournalWriter& j) {
         j.PutDown(0, 1);
         j.PutDown(1, 2);
       },
       true,
       {0, 1},
       std::nullopt,
       3},
      {"everything down",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         for (int k = 0; k < 12; ++k) j.PutDown(k, kPortals[k]);
       },
       false,
       {},
       std::nullopt,
       0},
      {"down up to the stop position (row 2, column 1)",
       [](RunSettings& s) {
         s.from = MatrixPlace{1, 1};
         s.to = MatrixPlace{2, 1};
       },
       [](JournalWriter& j) {
         for (int k = 0; k < 4; ++k) j.PutDown(k, kPortals[k]);
       },
       false,
       {},
       std::nullopt,
       0},
      {"the last element in doubt",
       [](RunSettings&) {},
       [](JournalWriter& j) {
         for (int k = 0; k < 11; ++k) j.PutDown(k, kPortals[k]);
         j.Taken(11, 2);
       },
       true,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       11,
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSettings settings = Laying(12, 4);
    c.settings(settings);
    const std::optional<ResumePoint> point = UnfinishedRun(WrittenRun(settings, c.records), kProject, kPortals, 4);
    ASSERT_EQ(point.has_value(), c.unfinished);
    if (!point) continue;
    EXPECT_EQ(point->settings, settings);
    EXPECT_EQ(point->down, c.down);
    EXPECT_EQ(point->unconfirmed, c.unconfirmed);
    EXPECT_EQ(point->next, c.next);
    EXPECT_EQ(point->NextLayingAgain(), c.unconfirmed ? *c.unconfirmed : c.next);
    if (c.unconfirmed) {
      EXPECT_EQ(point->unconfirmed_taken, c.unconfirmed_taken);
    }
  }
}

TEST(RunJournal, ARunOfAnotherProjectVersionOrMatrixIsRefused) {
  JournalFolder folder;
  const std::string path = folder.File("p.rzk.journal");
  {
    JournalWriter journal(path);
    journal.BeginRun(kProject, Laying(4, 2));
    journal.PutDown(0, 1);
  }
  const JournalReading reading = ReadJournalFile(path);
  const std::vector<int> four = {1, 1, 1, 1};
  EXPECT_TRUE(UnfinishedRun(reading, kProject, four, 2).has_value());
  // One byte more, or the same size with other bytes: another version of the project.
  for (const ProjectBinding& other :
       {BindingOfBytes("<mosaic>version one</mosaic>\n"), BindingOfBytes("<mosaic>version two</mosaic>")}) {
    try {
      UnfinishedRun(reading, other, four, 2);
      ADD_FAILURE() << "a journal of another project version was taken";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("другой версии проекта"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(UnfinishedRun(reading, kProject, {1, 1, 1}, 2), Error);
}

TEST(RunJournal, CaptionNamesTheElementFromOneWithItsRowAndColumn) {
  struct Case {
    // `index` counts from 0, the caption from 1: 57 in rows of 20 is element 58, row 57 / 20 + 1 =
    // 3, column 57 % 20 + 1 = 18.
    int index, row_length;
    const char* caption;
  } cases[] = {
      {0, 20, "Продолжить с элемента 1 (ряд 1, колонка 1)"},
      {57, 20, "Продолжить с элемента 58 (ряд 3, колонка 18)"},
      {19, 20, "Продолжить с элемента 20 (ряд 1, колонка 20)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResumeCaption(c.index, c.row_length), c.caption);
  // ElementAt and PlaceOf must undo each other: row 3, column 18 goes to 2 * 20 + 17 = 57 and
  // back, and column 20 must not spill into the next row.
  for (const MatrixPlace place : {MatrixPlace{1, 1}, MatrixPlace{3, 18}, MatrixPlace{20, 20}})
    EXPECT_EQ(PlaceOf(ElementAt(place, 20), 20), place);
}

TEST(RunJournal, LivesBesideTheProjectOrInTheStateFolder) {
  JournalFolder folder;
  EXPECT_EQ(JournalLocationFor(folder.File("p.rzk")).path, folder.File("p.rzk.journal"));
  EXPECT_TRUE(JournalLocationFor(folder.File("p.rzk")).beside);

  const char* saved = std::getenv("XDG_STATE_HOME");
  // Copied before setenv, which may make the pointer from getenv stale; afterwards the pointer
  // only tells an unset variable from an empty one.
  const std::string saved_text = saved ? saved : "";
  ::setenv("XDG_STATE_HOME", folder.File("state").c_str(), 1);
  // /proc/self refuses new files even to root.
  const JournalLocation away = JournalLocationFor("/proc/self/p.rzk");
  // Both lookups run while the variable points into the test's folder. It is put back before the
  // checks, so that later cases in this process are not sent to a removed folder.
  const JournalLocation elsewhere = JournalLocationFor("/proc/1/p.rzk");
  if (saved)
    ::setenv("XDG_STATE_HOME", saved_text.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
  EXPECT_FALSE(away.beside);
  EXPECT_EQ(away.path.rfind(folder.File("state/rzk/p.rzk."), 0), 0u) << away.path;
  EXPECT_TRUE(fs::is_directory(folder.File("state/rzk")));
  // Projects of one name in two folders keep two journals.
  EXPECT_NE(away.path, elsewhere.path);
  // The state folder is writable: the journal can be made there.
  JournalWriter(away.path).BeginRun(kProject, Laying(1, 1));
  EXPECT_TRUE(ReadJournalFile(away.path).has_run);
}

// Sealed lines that no run of this program writes: each is refused when the run would go on, never worked
// out into elements that are not there. Matrix of 12 elements in rows of 4, as kPortals.
TEST(RunJournal, ASealedRunThatDoesNotFitTheProjectIsRefused) {
  struct Case {
    const char* name;
    std::function<void(RunSettings&)> settings;
    std::function<void(JournalWriter&)> records;
    const char* refusal;
  } cases[] = {
      {"a stop position far beyond the matrix",
       [](RunSettings& s) {
         s.from = MatrixPlace{1, 1};
         s.to = MatrixPlace{2147483647, 2147483647};
       },
       [](JournalWriter&) {}, "позицию to (ряд 2147483647, колонка 2147483647)"},
      {"a start position before it",
       [](RunSettings& s) {
         s.from = MatrixPlace{0, 1}, s.to = MatrixPlace{3, 4};
       },
       [](JournalWriter&) {}, "позицию from (ряд 0, колонка 1)"},
      {"rows of no element", [](RunSettings& s) { s.row_length = 0; }, [](JournalWriter&) {}, "о рядах по 0 элементов"},
      {"rows of another length", [](RunSettings& s) { s.row_length = 6; }, [](JournalWriter&) {},
       "о рядах по 6 элементов"},
      {"an element of a portal the matrix does not give it", [](RunSettings&) {},
       [](JournalWriter& j) { j.PutDown(1, 77); }, "для элемента 2 портал 77, а в проекте у него портал 2"},
      {"two elements in doubt", [](RunSettings&) {},
       [](JournalWriter& j) {
         j.Taken(5, 2);
         j.Taken(9, 2);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSettings settings = Laying(12, 4);
    c.settings(settings);
    const JournalReading reading = WrittenRun(settings, [&c](JournalWriter& j) {
      j.PutDown(0, 1);
      c.records(j);
    });
    try {
      UnfinishedRun(reading, kProject, kPortals, 4);
      ADD_FAILURE() << "the run was taken";
    } catch (const Error& e) {
      const std::string what = e.what();
      if (c.refusal) {
        EXPECT_NE(what.find(c.refusal), std::string::npos) << what;
      } else {
        // Counted from 1 like every other element the operator is told of, with the way out.
        EXPECT_NE(what.find("два элемента, 6 и 10"), std::string::npos) << what;
        EXPECT_NE(what.find("--set-journal-aside"), std::string::npos) << what;
      }
    }
  }
  // The index of a place is held to the range of int, never wrapped round into the matrix.
  EXPECT_EQ(ElementAt({2147483647, 2147483647}, 4), 2147483647);
  EXPECT_EQ(ElementAt({-2147483647, 1}, 4), -2147483647 - 1);
}

TEST(RunJournal, ADamagedJournalCostsNoMoreThanItsOwnSize) {
  // A journal of blank lines: every one is damage, and only the first few are kept with their reason.
  const std::string blank(200000, '\n');
  const JournalReading reading = ReadJournalText(SealedJournalLine("RZKJ1 run size=1 hash=1 matrix=1 kind=lay "
                                                                   "portals=all from=- to=- first=0 elements=4 row=2") +
                                                 blank + SealedJournalLine("RZKJ1 end"));
  EXPECT_EQ(reading.damaged_count, 200000);
  EXPECT_EQ(reading.damaged.size(), JournalReading::kDamageKept);
  EXPECT_EQ(reading.last_damaged_line, 200001);
  EXPECT_TRUE(reading.finished);
  EXPECT_EQ(reading.settings.profile, "");  // a run line of before profiles were recorded
  const std::string notice = DamageNotice(reading);
  EXPECT_NE(notice.find("строки 2 ("), std::string::npos) << notice;
  EXPECT_NE(notice.find(" и ещё 199995"), std::string::npos) << notice;
}

// Only a regular file is a journal; and one journal has one writer at a time, in this process or another.
TEST(RunJournal, AJournalPathThatIsNoFileOrIsHeldIsRefused) {
  JournalFolder folder;
  const std::string fifo = folder.File("fifo.rzk.journal");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Neither waits for the other end of the FIFO: both refuse it at once.
  for (const std::function<void()>& use : {std::function<void()>([&] { ReadJournalFile(fifo); }),
                                           std::function<void()>([&] { JournalWriter journal(fifo); })}) {
    try {
      use();
      ADD_FAILURE() << "a FIFO was taken for a journal";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("не обычный файл"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(JournalWriter journal(folder.path()), Error);

  const std::string path = folder.File("p.rzk.journal");
  {
    JournalWriter first(path);
    try {
      JournalWriter second(path);
      ADD_FAILURE() << "two writers held one journal";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("уже идёт работа"), std::string::npos) << e.what();
    }
    first.BeginRun(kProject, Laying(4, 2));
  }
  // Once the first has let go, the journal can be taken up again, and holds what the first wrote.
  JournalWriter(path).Finished();
  EXPECT_TRUE(ReadJournalFile(path).finished);
}

}  // namespace
}  // namespace rzk
