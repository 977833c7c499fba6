// The laying and burning passes played pass by pass on the simulated machine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "PassRig.h"
#include "base/Error.h"
#include "machine/Motion.h"

namespace rzk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using SimAxis = Axis;

// Each cell holds a portal's number as text, so by default portal 1 supplies every element.
MatrixRows Uniform(std::size_t rows, std::size_t columns, const std::string& portal = "1") {
  return MatrixRows(rows, std::vector<std::string>(columns, portal));
}

// Gives 0, 1, ..., count - 1: what MarkedIndices() must return when the first count elements were
// worked in order with none skipped or repeated.
std::vector<std::size_t> Iota(std::size_t count) {
  std::vector<std::size_t> indices(count);
  for (std::size_t k = 0; k < count; ++k) indices[k] = k;
  return indices;
}

class Separated : public ::testing::TestWithParam<char> {
 protected:
  // A member is built before the test body runs and destroyed after it, so the separator is in
  // place when a rig turns its texts into Decimal and stays until that rig is gone.
  SeparatorScope separator_{GetParam()};
};

// The subclasses add nothing; they give each kind of pass its own suite name, and each is
// instantiated below with both separators.
class LayingPass : public Separated {};
class BurningPass : public Separated {};
class FlatLevelMove : public Separated {};
INSTANTIATE_TEST_SUITE_P(BothSeparators, LayingPass, ::testing::Values(',', '.'));
INSTANTIATE_TEST_SUITE_P(BothSeparators, BurningPass, ::testing::Values(',', '.'));
INSTANTIATE_TEST_SUITE_P(BothSeparators, FlatLevelMove, ::testing::Values(',', '.'));

// With the head already within a step of the portal in X, Y and Z, one pass must do the whole
// sequence: close the gripper, rise to the travel height of 15, then move one 0.5 mm step on each
// axis toward (0, 0), from (30, 5) to (29.5, 4.5).
TEST_P(LayingPass, HeadOverThePortalGripsRisesAndStepsTowardTheElementInOnePass) {
  PassRig rig;
  rig.MoveHeadTo(30, 5, 2);  // portal 1, which supplies element 0 at (0, 0)
  rig.cycle.MatrixWorkPass();

  EXPECT_TRUE(rig.tab.Work.TilePicked.Get());
  EXPECT_TRUE(rig.Sim().GripperClosed());
  // The rise ends within one step of the travel height, so the tolerance is the step, plus a
  // little for rounding.
  EXPECT_NEAR(rig.motion.Position.PosZ.load(), 15, 0.5 + 1e-9);
  EXPECT_NEAR(rig.motion.Position.PosX.load(), 29.5, 1e-9);
  EXPECT_NEAR(rig.motion.Position.PosY.load(), 4.5, 1e-9);
  EXPECT_EQ(rig.tab.Status.Get(), kStatusToPosition);
  const StepPosition sim = rig.Sim().Position();
  // Motion keeps millimetres and the simulated machine counts steps; both must tell the same
  // place. At 0.5 mm a step, 29.5 mm is 59 steps and 4.5 mm is 9.
  EXPECT_EQ(sim, (StepPosition{rig.Steps(29.5), rig.Steps(4.5), rig.Steps(rig.motion.Position.PosZ.load())}));
}

TEST_P(LayingPass, PortalStatusShowsOnlyWhileBothAxesAreFarAndTheHeadStepsOnlyWhereItIsFar) {
  struct Case {
    double x, y;
    std::string status;  // the status line after one pass; "прежний" is what it held before
    double after_x, after_y;
  };
  // Portal 1 is at (30, 5). At (30, 50) X has arrived, so just Y steps and the status line stays
  // as it was; at (60, 50) both axes are far, so both step and the text changes. The (0, 0) case
  // approaches from the other side, where the steps must be positive.
  const Case cases[] = {
      {30, 50, "прежний", 30, 49.5},
      {60, 5, "прежний", 59.5, 5},
      {60, 50, kStatusToPortal, 59.5, 49.5},
      {0, 0, kStatusToPortal, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    PassRig rig;
    rig.MoveHeadTo(c.x, c.y, 15);
    // A text the pass does not write itself, so finding it afterwards proves that the pass left
    // the status line alone.
    rig.tab.Status.Set("прежний");
    rig.cycle.MatrixWorkPass();
    EXPECT_EQ(rig.tab.Status.Get(), c.status);
    EXPECT_NEAR(rig.motion.Position.PosX.load(), c.after_x, 1e-9);
    EXPECT_NEAR(rig.motion.Position.PosY.load(), c.after_y, 1e-9);
    EXPECT_NEAR(rig.motion.Position.PosZ.load(), 15, 0.5 + 1e-9);
    EXPECT_FALSE(rig.tab.Work.TilePicked.Get());
  }
}

// A head exactly one step (0.5 mm) from the portal on an axis has arrived there: stepping again would only
// overshoot by the same step, and a head that counted itself not arrived would never step nearer.
TEST_P(LayingPass, ExactlyOneStepFromThePortalIsArrivedAndTwoStepsAreNot) {
  struct Case {
    double x, y;  // the head; portal 1 is at (30, 5)
    bool arrived;
    double after_x, after_y;
  };
  // The first six heads stand within one step on both axes, on either side and diagonally, and
  // must keep X and Y. The last four are two steps off on one axis and must close half of that: 31
  // goes to 30.5, and Z stays up.
  const Case cases[] = {
      {30.5, 5, true, 30.5, 5},     {29.5, 5, true, 29.5, 5},     {30, 5.5, true, 30, 5.5}, {30, 4.5, true, 30, 4.5},
      {30.5, 4.5, true, 30.5, 4.5}, {29.5, 5.5, true, 29.5, 5.5}, {31, 5, false, 30.5, 5},  {29, 5, false, 29.5, 5},
      {30, 6, false, 30, 5.5},      {30, 4, false, 30, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    PassRig rig;
    rig.MoveHeadTo(c.x, c.y, 15);
    // The case tests an exact boundary, so the head must really stand on it. Multiples of 0.5 are
    // exact in binary and MoveHeadTo lands on them without accumulated error, which is why the
    // tolerance can be this tight.
    ASSERT_NEAR(rig.motion.Position.PosX.load(), c.x, 1e-12);
    ASSERT_NEAR(rig.motion.Position.PosY.load(), c.y, 1e-12);
    rig.tab.Status.Set("прежний");
    rig.cycle.MatrixWorkPass();
    // The heads that have not arrived are far on one axis alone, so they do not earn the portal
    // status either and the earlier text remains.
    EXPECT_EQ(rig.tab.Status.Get(), c.arrived ? kStatusLowerZ : "прежний");
    EXPECT_NEAR(rig.motion.Position.PosX.load(), c.after_x, 1e-9);
    EXPECT_NEAR(rig.motion.Position.PosY.load(), c.after_y, 1e-9);
    // Arrived, the head starts down toward the portal's Z of 2 in the same pass.
    EXPECT_NEAR(rig.motion.Position.PosZ.load(), c.arrived ? 14.5 : 15, 1e-9);
  }
}

TEST_P(LayingPass, ArrivalIsTestedInExtendedPrecision) {
  // Portal X 30,50000000000000001 is 30.5 as a double, exactly one step of 0,5 from the head at 30: a double
  // test would take the head as arrived and grip. In extended the portal is a little more than a step away.
  PassRig rig;
  rig.MoveHeadTo(30, 5, 2);
  // Near 30.5 neighbouring doubles lie about 3.6e-15 apart, so the extra 1e-17 vanishes in a
  // double. An extended with a 64-bit mantissa has a spacing of about 1.7e-18 there and keeps it.
  rig.portals.Rows.SetCell(PortalTable::kXCol, 1, Decimal("30,50000000000000001"));
  rig.cycle.MatrixWorkPass();
  EXPECT_FALSE(rig.tab.Work.TilePicked.Get());
  EXPECT_FALSE(rig.Sim().GripperClosed());
  EXPECT_NEAR(rig.motion.Position.PosX.load(), 30.5, 1e-9);

  // Exactly a step away in extended as well: there.
  PassRig there;
  there.MoveHeadTo(30, 5, 2);
  there.portals.Rows.SetCell(PortalTable::kXCol, 1, Decimal("30,5"));
  there.cycle.MatrixWorkPass();
  EXPECT_TRUE(there.tab.Work.TilePicked.Get());
}

TEST_P(LayingPass, ReleaseHeightIsEZToTheNearestIntegerHalvesToEven) {
  struct Case {
    std::string ez;
    double height;
  };
  // The two halves tell the rounding rule apart: 4.5 goes down to 4 and 5.5 goes up to 6, while
  // rounding halves upward would give 5 for the first. 7.49 shows ordinary rounding to the
  // nearest.
  for (const Case& c : {Case{"4,5", 4}, Case{"5,5", 6}, Case{"5", 5}, Case{"7,49", 7}}) {
    SCOPED_TRACE(c.ez);
    BenchSetup setup;
    // The height is checked to within one step. With the default 0.5 a release at an unrounded 4.5
    // would pass as 4; with 0.1 it fails.
    setup.step = "0,1";
    setup.ez = c.ez;
    PassRig rig(setup);
    rig.MoveHeadTo(0, 0, 15);
    rig.tab.Work.TilePicked.Set(true);  // the tile is held: straight down at element 0
    rig.PassesUntil(false, [&] { return !rig.Sim().PutDowns().empty(); });
    const PutDown put_down = rig.Sim().PutDowns().back();
    EXPECT_NEAR(rig.Mm(put_down.at.z), c.height, 0.1 + 1e-9);
    EXPECT_EQ(rig.tab.Status.Get(), kStatusNextElement);
    EXPECT_TRUE(rig.tab.Work.ElementDone.Get());
    EXPECT_NEAR(rig.motion.Position.PosZ.load(), 15, 0.1 + 1e-9);  // back up in the same pass
  }
}

TEST_P(LayingPass, LabelsShowTheRowAndColumnOfTheElementIndex) {
  struct Case {
    std::string kxs;
    int index;
    std::string row, column;
  };
  // Laying divides the index by KXS, not by the matrix's width: the quotient is the row and the
  // remainder the column, both counted from 0. Index 15 with KXS 10 gives 1 and 5; index 7 with
  // KXS 3 gives 2 and 1.
  const Case cases[] = {{"10", 15, "1", "5"}, {"3", 7, "2", "1"}, {"1", 4, "4", "0"}, {"10", 0, "0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kxs + " / " + std::to_string(c.index));
    BenchSetup setup;
    // Twenty elements, so that the largest index tried, 15, names an existing one.
    setup.matrix = Uniform(2, 10);
    PassRig rig(setup);
    rig.tab.KXS.Set(c.kxs);
    rig.tab.Work.ElementIndex.Set(c.index);
    rig.cycle.MatrixWorkPass();
    EXPECT_EQ(rig.labels.CurrentRow.Get(), "Текущий ряд: " + c.row);
    EXPECT_EQ(rig.labels.CurrentColumn.Get(), "Текущая колонка:" + c.column);
  }
}

TEST_P(LayingPass, SelectedPortalsModeLaysTheFirstElementThenOnlyTheSelectedPortal) {
  struct Case {
    std::vector<std::string> selected;
    std::vector<std::size_t> laid;
  };
  // Element 0 is laid whatever is selected, because the selection is applied when the run looks
  // for the next element. With "2" selected, element 0 of portal 1 is still laid, then 1 and 3
  // follow.
  const Case cases[] = {{{"2"}, {0, 1, 3}}, {{"1"}, {0, 2}}, {{}, {0}}, {{"1", "2"}, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selected));
    BenchSetup setup;
    setup.matrix = {{"1", "2", "1", "2"}};
    PassRig rig(setup);
    rig.tab.WorkOnlySelectedPortals();
    rig.tab.XMLSP.SetItems(c.selected);
    rig.RunToEnd(false);
    EXPECT_EQ(rig.MarkedIndices(), c.laid);
    EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), 4);  // the search stopped at the end of the list
    EXPECT_EQ(rig.thread.ends, 1);
  }
}

TEST_P(LayingPass, EmptySelectionEndsTheRunInThePassAfterTheFirstElement) {
  BenchSetup setup;
  setup.matrix = {{"1", "2", "1", "2"}};
  PassRig rig(setup);
  rig.tab.WorkOnlySelectedPortals();
  // Stops right after element 0 is done, before the search for a next one, so the end of the run
  // can be pinned to the single pass that follows.
  rig.PassesUntil(false, [&] { return rig.tab.Work.ElementDone.Get(); });
  EXPECT_EQ(rig.thread.ends, 0);
  rig.cycle.MatrixWorkPass();
  EXPECT_EQ(rig.thread.ends, 1);
  EXPECT_THAT(rig.MarkedIndices(), ElementsAre(0u));
}

// The stop element itself is not laid: the run ends on finding its index at the stop position, so
// elements 0 to 10 are marked and 11 is not.
TEST_P(LayingPass, StopPositionEndsTheRunAtTheSecondPassOfTheStopElement) {
  BenchSetup setup;
  setup.matrix = Uniform(2, 10);
  PassRig rig(setup);
  rig.tab.WorkFromStartToStop();
  rig.tab.MRowStop.SetItemIndex(1);  // "2"
  rig.tab.MColStop.SetItemIndex(1);  // "2"
  // Item indices count from 0, and a row holds 10 elements: row "2", column "2" is 1 * 10 + 1 =
  // 11.
  ASSERT_EQ(rig.cycle.StopElementIndex(), 11);

  rig.PassesUntil(false, [&] { return rig.tab.Work.ElementIndex.Get() == 11; });  // the last is the advance
  EXPECT_EQ(rig.thread.ends, 0);
  EXPECT_EQ(rig.RunToEnd(false), 1);  // the pass that finds it at the stop position
  EXPECT_EQ(rig.MarkedIndices(), Iota(11));
}

TEST_P(LayingPass, LimitSwitchPausesTheRunAndThePassWaitsForTheBox) {
  PassRig rig;
  rig.Sim().SetPlacement(SimAxis::X, {0, 100000});  // the X switch is closed where the head stands
  std::atomic<bool> returned{false};
  // The pass blocks until the box is acknowledged, so it runs on a thread of its own while the
  // test thread plays the operator.
  std::thread pass([&] {
    rig.cycle.MatrixWorkPass();
    returned = true;
  });
  ASSERT_TRUE(Eventually([&] { return rig.notice.Pending().has_value(); }));
  EXPECT_EQ(*rig.notice.Pending(), kLimitSwitchMessage);
  EXPECT_EQ(rig.thread.pauses, 1);
  EXPECT_FALSE(returned);
  // Must come before the join: the pass is waiting for this, and joining first would wait for
  // ever.
  rig.notice.Acknowledge();
  pass.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(rig.tab.Status.Get(), kStatusToPortal);  // the pass went on after the box
  EXPECT_NEAR(rig.motion.Position.PosX.load(), 0.5, 1e-9);
}

TEST_P(LayingPass, PassErrorsCarryTheOperatorsText) {
  struct Case {
    const char* what;
    std::function<void(PassRig&)> spoil;
    std::string text;
  };
  // Each entry spoils one input of an otherwise working rig, so the error can come from that input
  // alone. The expected text is matched as a part of the message, since some entries give just its
  // beginning.
  const Case cases[] = {
      {"portal not in the project",
       [](PassRig& r) {
         // The bench has portals 1 and 2, so an element that asks for portal 3 has no row to take
         // its place from.
         r.tab.Work.SetSelectedElements({{0, 0, 3}});
       },
       "Элемент 0: портала 3 нет среди порталов проекта"},
      {"portal X", [](PassRig& r) { r.portals.Rows.SetCell(PortalTable::kXCol, 1, "abc"); },
       "Портал 1, X: 'abc' не является правильным числом с плавающей точкой"},
      {"portal Z", [](PassRig& r) { r.portals.Rows.SetCell(PortalTable::kZCol, 1, ""); },
       "Портал 1, Z: '' не является правильным числом с плавающей точкой"},
      {"KXS 0", [](PassRig& r) { r.tab.KXS.Set("0"); }, "KXS = 0"},
      {"KXS text", [](PassRig& r) { r.tab.KXS.Set("x"); }, "KXS: 'x' не является правильным целым числом"},
      {"EZ", [](PassRig& r) { r.tab.EZ.Set("высота"); },
       "EZ: 'высота' не является правильным числом с плавающей точкой"},
      {"Xd 0", [](PassRig& r) { r.settings.Xd.Set("0"); }, "Шаг Xd = '0': шаг должен быть больше нуля"},
      {"Yd negative", [](PassRig& r) { r.settings.Yd.Set("-1"); }, "Шаг Yd = '-1'"},
      {"Zd text", [](PassRig& r) { r.settings.Zd.Set("z"); },
       "Zd: 'z' не является правильным числом с плавающей точкой"},
      {"stop list empty", [](PassRig& r) { r.tab.WorkFromStartToStop(); },
       "Позиция Стоп, ряд: '' не является правильным"},
      {"selected item",
       [](PassRig& r) {
         r.tab.WorkOnlySelectedPortals();
         r.tab.XMLSP.SetItems({"два"});
         // Makes the pass start by looking for the next element, which is when the selected items
         // are read; element 0 would be worked without reading them.
         r.tab.Work.ElementDone.Set(true);
       },
       "Выбраные порталы: 'два' не является правильным целым числом"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassRig rig;
    c.spoil(rig);
    try {
      rig.cycle.MatrixWorkPass();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.text));
    }
  }
}

TEST_P(BurningPass, ShowsTheElementsCoordinatesInMillimetres) {
  BenchSetup setup;
  setup.matrix = Uniform(3, 4);
  PassRig rig(setup);
  rig.tab.KXS.Set("10");
  // Burning takes row and column from the matrix's width: 11 in a matrix 4 wide is row 2, column
  // 3. Dividing by KXS, as laying does, would give 1 and 1.
  rig.tab.Work.ElementIndex.Set(2 * 4 + 3);  // row 2, column 3: X = (10 + 1) * 2, Y = (10 + 1) * 3
  rig.cycle.FireWorkPass();
  EXPECT_EQ(rig.labels.CurrentRow.Get(), "Текущий ряд: 22");
  EXPECT_EQ(rig.labels.CurrentColumn.Get(), "Текущая колонка:33");
}

TEST_P(BurningPass, BurnsDownToThePortalsDepthWhateverEZHolds) {
  // The depths cover a negative value, one above zero and a fraction. 0.5 must be reached as it
  // is: rounded as laying rounds EZ it would become 0, which the 0.1 mm step makes visible.
  for (const std::string depth : {"-2", "3", "0,5"}) {
    SCOPED_TRACE(depth);
    BenchSetup setup;
    setup.step = "0,1";
    setup.portals[0].z = depth;
    setup.ez = "9";
    setup.matrix = {{"1"}};
    PassRig rig(setup);
    // Subscribes to the status line, so it has to exist before the run starts or the release would
    // go unrecorded.
    ReleaseRecorder releases(rig);
    rig.RunToEnd(true);
    ASSERT_EQ(releases.At().size(), 1u);
    EXPECT_NEAR(rig.Mm(releases.At()[0].z), StrToFloat(Decimal(depth)), 0.1 + 1e-9);
    EXPECT_NEAR(rig.motion.Position.PosZ.load(), 15, 0.1 + 1e-9);
  }
}

TEST_P(BurningPass, FirstElementIsApproachedDirectlyLaterOnesAfterOneStepTowardTheirPortal) {
  BenchSetup setup;
  setup.matrix = {{"1", "1"}};  // element 1 at (0, 11); portal 1 at (30, 5)
  PassRig rig(setup);
  // Y = 3 lies between element 0 at 0 and the portal at 5, so the direction of the first step
  // tells which of them the pass heads for: 2.5 or 3.5.
  rig.MoveHeadTo(0, 3, 15);
  rig.cycle.FireWorkPass();
  EXPECT_NEAR(rig.motion.Position.PosY.load(), 2.5, 1e-9);  // toward element 0, not the portal
  EXPECT_NEAR(rig.motion.Position.PosX.load(), 0, 1e-9);

  rig.PassesUntil(true, [&] { return rig.tab.Work.ElementDone.Get(); });
  // The head stops within a step of the element rather than exactly on it, so the later moves are
  // measured from where it stands.
  const double x = rig.motion.Position.PosX.load(), y = rig.motion.Position.PosY.load();
  rig.cycle.FireWorkPass();  // advances to element 1: one step of X and of Y toward the portal
  EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), 1);
  EXPECT_NEAR(rig.motion.Position.PosX.load(), x + 0.5, 1e-9);
  EXPECT_NEAR(rig.motion.Position.PosY.load(), y + 0.5, 1e-9);
  rig.cycle.FireWorkPass();  // then heads for the element; X is within its step of it already
  EXPECT_NEAR(rig.motion.Position.PosX.load(), x + 0.5, 1e-9);
  EXPECT_NEAR(rig.motion.Position.PosY.load(), y + 1.0, 1e-9);
  EXPECT_EQ(rig.tab.Status.Get(), kStatusToPosition);
}

TEST_P(BurningPass, LimitSwitchPausesWithTheLogLineAndNoBox) {
  PassRig rig;
  rig.Sim().SetPlacement(SimAxis::Y, {0, 100000});
  // Called on the test thread itself: the pass must return without anyone acknowledging a box.
  rig.cycle.FireWorkPass();
  EXPECT_EQ(rig.thread.pauses, 1);
  EXPECT_EQ(rig.notice.ShownCount(), 0u);
  EXPECT_EQ(rig.LogCount(rig.Memo1, kLimitSwitchMessage), 1);
}

// Laying and burning both work a matrix of more than 31 elements to its last one.
class WholeMatrix : public ::testing::TestWithParam<bool> {};
// The parameter goes to RunToEnd: false lays, true burns.
INSTANTIATE_TEST_SUITE_P(LayingAndBurning, WholeMatrix, ::testing::Values(false, true));

TEST_P(WholeMatrix, MoreThanThirtyOneElementsAreWorkedToTheLast) {
  BenchSetup setup;
  setup.step = "1";
  setup.matrix = Uniform(4, 8);
  // The last element alone comes from portal 2, whose colour is green while portal 1's is red. A
  // green last mark therefore proves that the run reached element 31.
  setup.matrix[3][7] = "2";
  PassRig rig(setup);
  rig.RunToEnd(GetParam());
  EXPECT_EQ(rig.MarkedIndices(), Iota(32));
  const bool laying = !GetParam();
  if (laying) {
    EXPECT_EQ(rig.Sim().PutDowns().size(), 32u);
  }
  EXPECT_EQ(rig.progress.Read().done, 32u);
  EXPECT_EQ(rig.progress.Marks().back().color, RGBToColor(0, 255, 0));
}

TEST_P(FlatLevelMove, BringsZWithinAStepOfTheTravelHeightFromAboveAndBelow) {
  // From below, from far above, at the height, and nearly there. MoveHeadTo takes the nearest
  // whole step, so 14.6 puts the head at 14.5, already within a step of 15.
  for (const double start : {0.0, 40.0, 15.0, 14.6}) {
    SCOPED_TRACE(start);
    PassRig rig;
    rig.MoveHeadTo(0, 0, start);
    rig.cycle.GoToFlatLevel();
    EXPECT_NEAR(rig.motion.Position.PosZ.load(), 15, 0.5 + 1e-9);
    EXPECT_EQ(rig.Sim().Position().z, rig.Steps(rig.motion.Position.PosZ.load()));
    EXPECT_EQ(rig.thread.pauses, 0);
  }
}

TEST_P(FlatLevelMove, LimitSwitchStopsTheMoveAtOnce) {
  PassRig rig;
  rig.Sim().SetPlacement(SimAxis::Z, {-100, rig.Steps(8)});  // Z's switch closes at 8 mm
  // The head starts at 0 and climbs toward 15, so it meets the switch after 16 steps of 0.5 mm and
  // must stay there.
  rig.cycle.GoToFlatLevel();
  EXPECT_NEAR(rig.motion.Position.PosZ.load(), 8, 1e-9);
  EXPECT_EQ(rig.thread.pauses, 1);
  EXPECT_EQ(rig.LogCount(rig.Memo1, kLimitSwitchMessage), 1);
  EXPECT_EQ(rig.tab.Status.Get(), kLimitSwitchMessage);
}

// A step of zero would leave Z where it is and a negative one would carry it away from the height,
// so the move must throw instead of looping.
TEST_P(FlatLevelMove, RefusesTextsThatWouldNeverArrive) {
  struct Case {
    std::string flat_level, zd, text;
  };
  const Case cases[] = {{"abc", "0,5", "FlatLevel: 'abc' не является правильным целым числом"},
                        {"15", "0", "Шаг Zd = '0'"},
                        {"15", "-0,5", "шаг должен быть больше нуля"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PassRig rig;
    rig.tab.FlatLevel.Set(c.flat_level);
    rig.settings.Zd.Set(Decimal(c.zd));
    try {
      rig.cycle.GoToFlatLevel();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.text));
    }
    // The texts are checked before the first step, so a refused move leaves the machine where it
    // was.
    EXPECT_EQ(rig.Sim().Position().z, 0);
  }
}

}  // namespace
}  // namespace rzk::testing
