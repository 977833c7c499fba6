// The offer to go on with an unfinished run on the project tab: shown when a project whose journal holds one
// is opened, with the element in doubt asking for an answer before anything starts.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../form/WorkRig.h"
#include "UnfinishedRun.h"
#include "app/panels/ResumePanel.h"
#include "base/FileIO.h"
#include "form/FormModel.h"
#include "session/WindowSession.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

struct ResumeFixture {
  FormModel form;
  WindowSession window{form};
  ResumePanel panel{window.resume, form.project};
  std::vector<QString> errors;
  const testing::TempDir folder{"resume-panel"};
  std::string project;

  ResumeFixture() {
    project = testing::WriteSmallProject(folder);
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    panel.show();
  }
  void WriteUnfinishedRun() { testing::WriteUnfinishedRun(project); }
  template <class T>
  T* Child(const char* name) {
    T* child = panel.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST(ResumePanelTest, OffersTheUnfinishedRunOfAnOpenedProject) {
  ResumeFixture f;
  f.WriteUnfinishedRun();
  f.form.project.OpenProject(f.project);
  auto* group = f.Child<QGroupBox>("ResumeGroup");
  ASSERT_TRUE(WaitFor([&] { return group->isVisible(); }));
  EXPECT_EQ(f.panel.AcceptButton()->text().toStdString(), "Продолжить с элемента 4 (ряд 1, колонка 4)");
  EXPECT_NE(f.Child<QLabel>("ResumeDetails")->text().toStdString().find("Уже положено плиток: 3 из 8"),
            std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return f.Child<QWidget>("ResumeDoubt")->isVisible(); }));

  // No answer about element 4 yet: the offer says so and nothing starts.
  QTest::mouseClick(f.panel.AcceptButton(), Qt::LeftButton);
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_FALSE(f.form.run.RunActive());
  QTest::mouseClick(f.Child<QRadioButton>("ResumeCountAsDown"), Qt::LeftButton);
  EXPECT_TRUE(WaitFor(
      [&] { return f.panel.AcceptButton()->text().toStdString() == "Продолжить с элемента 5 (ряд 2, колонка 1)"; }));
}

// Nothing is offered without a tile taken or laid: a run with nothing on the table is the same as a new one.
TEST(ResumePanelTest, StaysHiddenWithoutAnUnfinishedRun) {
  struct Case {
    const char* name;
    std::function<void(JournalWriter&)> records;  // nullptr: no journal at all
  } cases[] = {
      {"no journal", nullptr},
      {"a run that failed before any motion", [](JournalWriter& j) { j.Stopped(0, "error"); }},
      {"a run whose only tile went back to its portal",
       [](JournalWriter& j) {
         j.Taken(0, 1);
         j.PutBack(0, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResumeFixture f;
    if (c.records) {
      RunSettings settings;
      settings.matrix = 1;
      settings.elements = 8;
      settings.row_length = 4;
      JournalWriter journal(f.project + ".journal");
      journal.BeginRun(BindingOfFile(f.project), settings);
      c.records(journal);
    }
    f.form.project.OpenProject(f.project);
    QTest::qWait(100);
    EXPECT_FALSE(f.Child<QGroupBox>("ResumeGroup")->isVisible());
    // The project's journal is taken up for the runs to come.
    EXPECT_NE(f.form.run.Journal(), nullptr);
  }
}

// A damaged journal offers its run from the lines that read, and "Отложить журнал" moves it aside whole.
TEST(ResumePanelTest, SetsADamagedJournalAside) {
  ResumeFixture f;
  f.WriteUnfinishedRun();
  const std::string journal = f.project + ".journal";
  std::string text = ReadWholeFile(journal);
  const std::size_t fourth = [&] {
    std::size_t at = 0;
    for (int k = 1; k < 4; ++k) at = text.find('\n', at) + 1;
    return at;
  }();
  text[fourth + 8] = text[fourth + 8] == 'x' ? 'y' : 'x';
  WriteFileAtomically(journal, text);
  f.form.project.OpenProject(f.project);
  auto* group = f.Child<QGroupBox>("ResumeGroup");
  auto* set_aside = f.Child<QPushButton>("ResumeSetAside");
  ASSERT_TRUE(WaitFor([&] { return group->isVisible() && set_aside->isVisible(); }));
  EXPECT_EQ(set_aside->text().toStdString(), "Отложить журнал");
  auto* notice = f.Child<QLabel>("ResumeNotice");
  EXPECT_NE(notice->text().toStdString().find("строка 4"), std::string::npos) << notice->text().toStdString();

  QTest::mouseClick(set_aside, Qt::LeftButton);
  EXPECT_TRUE(f.errors.empty());
  ASSERT_TRUE(WaitFor([&] { return !group->isVisible() && !set_aside->isVisible(); }));
  const std::string told = notice->text().toStdString();
  const std::string prefix = "Журнал работы отложен: ";
  ASSERT_EQ(told.rfind(prefix, 0), 0u) << told;
  EXPECT_EQ(ReadWholeFile(told.substr(prefix.size(), told.find(';') - prefix.size())), text);
}

// Stopped short in this session, a run is offered again as soon as it has ended; a run going on hides the offer.
TEST(ResumePanelTest, OffersARunAgainAsSoonAsItStopsShort) {
  testing::WorkBench bench;
  const std::string journal = bench.ProjectPath() + ".journal";
  WindowSession window{bench.form};
  ResumePanel panel{window.resume, bench.tab};
  panel.show();
  auto* group = panel.findChild<QGroupBox*>("ResumeGroup");
  ASSERT_NE(group, nullptr);
  RunControl& run = bench.form.run;
  ASSERT_NE(run.Journal(), nullptr);  // taken up for the open project when the panel first looked

  // Stopped with the second tile in hand and the first down: the work thread waits there until "Стоп" is in,
  // so the run cannot end by itself first.
  auto second = std::make_unique<testing::TileGate>(bench, 2);
  run.StartRun();
  ASSERT_TRUE(second->WaitHeld());
  run.StopRun();
  second.reset();
  ASSERT_TRUE(WaitFor([&] { return !run.RunActive(); }));
  ASSERT_TRUE(WaitFor([&] { return group->isVisible(); }));
  const int done = static_cast<int>(run.Progress.Marks().size());
  EXPECT_EQ(panel.AcceptButton()->text().toStdString(), ResumeCaption(done, 3));

  // "Старт" of the run panel goes on by itself: the offer goes while the run is active (held at its first tile
  // until the window has seen that), and comes back when the run stops short again.
  auto first = std::make_unique<testing::TileGate>(bench, 1);
  run.StartRun();
  ASSERT_TRUE(first->WaitHeld());
  EXPECT_TRUE(WaitFor([&] { return !group->isVisible(); }));
  run.StopRun();
  first.reset();
  ASSERT_TRUE(WaitFor([&] { return !run.RunActive(); }));
  EXPECT_TRUE(WaitFor([&] { return group->isVisible(); }));
  std::filesystem::remove(journal);
}

}  // namespace
}  // namespace rzk::app
