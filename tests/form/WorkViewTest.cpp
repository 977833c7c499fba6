// The live view's snapshot and the progress figures it shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PassRig.h"
#include "form/WorkView.h"

namespace rzk::testing {
namespace {

TEST(WorkView, SnapshotShowsPortalsHeadTilesAndTheCurrentElement) {
  PassRig rig;
  rig.portals.SetPortalCount(3);
  rig.portals.Rows.SetCell(PortalTable::kXCol, 3, "нет");  // a row still being typed is not drawn
  rig.progress.BeginRun(rig.tab.Work.SelectedElements(), 6);
  WorkView view(rig.portals, rig.form.Tablo, rig.tab, rig.progress, rig.settings);

  const WorkSnapshot& empty = view.Refresh();
  ASSERT_EQ(empty.portals.size(), 2u);
  EXPECT_EQ(empty.portals[1].number, 2);
  EXPECT_DOUBLE_EQ(empty.portals[1].x, 40);
  EXPECT_DOUBLE_EQ(empty.portals[1].y, 20);
  EXPECT_EQ(empty.portals[1].color, RGBToColor(0, 255, 0));
  EXPECT_EQ(empty.elements->size(), 6u);
  EXPECT_TRUE(empty.marks.empty());
  EXPECT_EQ(empty.current_index, 0);

  rig.PassesUntil(false, [&] { return rig.progress.Marks().size() == 2; });
  rig.PassesUntil(false, [&] { return rig.tab.Work.TilePicked.Get(); });  // holding the third tile
  const WorkSnapshot& laid = view.Refresh();
  EXPECT_EQ(laid.marks, rig.progress.Marks());
  EXPECT_EQ(laid.marks[1].color, RGBToColor(0, 255, 0));  // element 1 comes from portal 2
  EXPECT_TRUE(laid.gripper_closed);
  EXPECT_EQ(laid.current_index, 2);
  EXPECT_DOUBLE_EQ(laid.head_x, rig.motion.Position.PosX.load());
  EXPECT_DOUBLE_EQ(laid.head_z, rig.motion.Position.PosZ.load());
  EXPECT_EQ(laid.figures.done, 2u);

  rig.RunToEnd(false);
  EXPECT_EQ(view.Refresh().marks, rig.progress.Marks());  // fetched in parts, the same as the whole
  EXPECT_EQ(view.Snapshot().current_index, -1);           // past the last element

  rig.tab.ChooseMatrix();  // a new choice: a new list; the view shows none of the last run's tiles
  const WorkSnapshot& chosen = view.Refresh();
  EXPECT_TRUE(chosen.marks.empty());
  EXPECT_EQ(chosen.figures.done, 0u);
  EXPECT_EQ(ProgressText(chosen.figures), "Выполнено 0 из 6, осталось --:--:--");
  rig.progress.BeginRun(rig.tab.Work.SelectedElements(), 6);
  EXPECT_TRUE(view.Refresh().marks.empty());
}

// One reading serves the view and the position bar: whatever the view shows, the bar shows too, however far
// the head went since the bar's own timer last read it.
TEST(WorkView, TheHeadIsReadOnceForTheViewAndThePositionBar) {
  PassRig rig;
  WorkView view(rig.portals, rig.form.Tablo, rig.tab, rig.progress, rig.settings);
  rig.form.Tablo.Sample();
  rig.MoveHeadTo(12, 7.5, 3);
  EXPECT_EQ(rig.form.Tablo.YTablo.Get(), "0") << "the bar's timer has not run since";
  const WorkSnapshot& s = view.Refresh();
  EXPECT_DOUBLE_EQ(s.head.y, rig.motion.Position.PosY.load());
  EXPECT_EQ(s.head.x_text, PositionText(rig.motion.Position.PosX.load()));
  EXPECT_EQ(s.head.y_text, PositionText(rig.motion.Position.PosY.load()));
  EXPECT_EQ(rig.form.Tablo.XTablo.Get(), s.head.x_text);
  EXPECT_EQ(rig.form.Tablo.YTablo.Get(), s.head.y_text);
  EXPECT_EQ(rig.form.Tablo.ZTablo.Get(), s.head.z_text);
}

TEST(WorkProgress, EstimateAndTextFollowTheElementsDone) {
  WorkProgress progress;
  auto elements = std::make_shared<const WorkState::Elements>(WorkState::Elements(10));
  progress.BeginRun(elements, 10);
  EXPECT_EQ(ProgressText(progress.Read()), "Выполнено 0 из 10, осталось --:--:--");
  for (int i = 0; i < 3; ++i) {
    progress.PassMade();
    progress.PassMade();
    progress.ElementFinished();
  }
  const WorkProgress::Figures figures = progress.Read();
  EXPECT_EQ(figures.passes, 6u);
  ASSERT_TRUE(figures.seconds_left.has_value());
  EXPECT_DOUBLE_EQ(*figures.seconds_left, figures.seconds_working / 3 * 7);
  EXPECT_THAT(ProgressText(figures), ::testing::StartsWith("Выполнено 3 из 10, осталось 00:00:0"));

  progress.BeginRun(elements, 4);  // the same list again: the record goes on, the plan is remade
  EXPECT_EQ(progress.Read().done, 3u);
  EXPECT_EQ(progress.Read().planned, 7u);
  for (int i = 0; i < 5; ++i) progress.ElementFinished();  // more than planned: the plan follows
  EXPECT_EQ(progress.Read().planned, 8u);

  struct Case {
    double seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "00:00:00"}, Case{125.4, "00:02:05"}, Case{3725.5, "01:02:06"}}) {
    WorkProgress::Figures f;
    f.done = 1;
    f.planned = 2;
    f.seconds_left = c.seconds;
    EXPECT_EQ(ProgressText(f), std::string("Выполнено 1 из 2, осталось ") + c.text);
  }
}

TEST(WorkProgress, ThePlanOfTheRunGivesTheTimeLeftFromItsStart) {
  WorkProgress progress;
  const auto elements = std::make_shared<const WorkState::Elements>(WorkState::Elements(10));
  progress.BeginRun(elements, 4);  // a stop position after the fourth element
  progress.SetPlan(std::vector<double>{10, 25, 45, 70, 100, 130, 160, 190, 220, 250});
  EXPECT_EQ(progress.Read().seconds_left, 70.0);  // known before the first element is done
  EXPECT_EQ(ProgressText(progress.Read()), "Выполнено 0 из 4, осталось 00:01:10");
  progress.ElementFinished();
  EXPECT_EQ(progress.Read().seconds_left, 60.0);
  for (int i = 0; i < 3; ++i) progress.ElementFinished();
  EXPECT_EQ(progress.Read().seconds_left, 0.0);

  // "Стоп" and a new start on the same list: the new plan counts from the elements done so far.
  progress.BeginRun(elements, 3);
  progress.SetPlan(std::vector<double>{5, 15, 30, 50});
  EXPECT_EQ(progress.Read().seconds_left, 30.0);
  progress.ElementFinished();
  EXPECT_EQ(progress.Read().seconds_left, 25.0);

  // No plan (a setting it needs did not read): the time per finished element.
  progress.SetPlan(std::nullopt);
  const WorkProgress::Figures figures = progress.Read();
  ASSERT_TRUE(figures.seconds_left.has_value());
  EXPECT_DOUBLE_EQ(*figures.seconds_left, figures.seconds_working / 5 * 2);

  // A plan is of its list: another one forgets it.
  progress.SetPlan(std::vector<double>{1, 2, 3});
  progress.BeginRun(std::make_shared<const WorkState::Elements>(WorkState::Elements(3)), 3);
  EXPECT_EQ(progress.Read().seconds_left, std::nullopt);
}

TEST(WorkProgress, APlanOffTheClockTakesItsLengthFromTheRunsOwnPace) {
  // Ten elements of 10 s each by the plan; the machine does each in 4 s (a loop rate measured under load).
  std::int64_t now_ns = 1;
  WorkProgress progress([&now_ns] { return now_ns; });
  const auto elements = std::make_shared<const WorkState::Elements>(WorkState::Elements(10));
  const std::vector<double> plan{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const auto work_for = [&](double seconds) {
    now_ns += static_cast<std::int64_t>(seconds * 1e9);
    progress.PassMade();
  };
  struct Case {
    const char* name;
    bool on_the_clock;
    double left_at_start, left_after_two, left_a_second_later;
  };
  for (const Case& c :
       {Case{"cycles: the run's pace", false, 100, 32, 31}, Case{"PulseUs: the plan's pace", true, 100, 80, 79}}) {
    SCOPED_TRACE(c.name);
    progress.BeginRun(std::make_shared<const WorkState::Elements>(*elements), 10);  // a new list each time
    progress.SetPlan(plan, c.on_the_clock);
    progress.BeginSegment();
    progress.PassMade();
    EXPECT_DOUBLE_EQ(*progress.Read().seconds_left, c.left_at_start);  // nothing measured yet: the plan
    for (int k = 0; k < 2; ++k) {
      work_for(4);
      progress.ElementFinished();
    }
    EXPECT_DOUBLE_EQ(*progress.Read().seconds_left, c.left_after_two);
    work_for(1);  // counts down with the clock while the third element is worked
    EXPECT_DOUBLE_EQ(*progress.Read().seconds_left, c.left_a_second_later);
    work_for(100);  // a slow element takes no more than its share off
    EXPECT_DOUBLE_EQ(*progress.Read().seconds_left, c.left_after_two - (c.on_the_clock ? 10 : 4));
  }
}

}  // namespace
}  // namespace rzk::testing
