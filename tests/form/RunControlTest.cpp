// Run control on the simulated machine: the buttons drive the real work thread, and the simulated machine's
// record is compared with the matrix afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorkRig.h"
#include "base/Error.h"
#include "form/RunControl.h"
#include "form/WorkView.h"
#include "project/ProjectFileWriter.h"

namespace rzk::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using SimAxis = Axis;

class RunRig : public WorkBench {
 public:
  explicit RunRig(const BenchSetup& setup = {}) : WorkBench(setup) {}

  int Ended() const { return LogCount(tab.Memo3, kWorkEndedLine); }
  // Waits until the work thread has ended `runs` times in all, and has left: the end writes the buttons and
  // RunActive after the phase, on the work thread.
  void WaitForEnd(int runs = 1) {
    ASSERT_TRUE(Eventually([&] { return Ended() >= runs && run.CurrentPhase() == RunControl::Phase::Idle; }))
        << "the run never ended";
    machine.THWork.WaitFor();
  }
  void WaitForPause() {
    ASSERT_TRUE(Eventually([&] { return machine.THWork.Suspended(); })) << "the worker never paused";
  }
  // Closes the limit box whenever one is shown (an operator who clicks "OK").
  void CloseBoxesAtOnce() {
    run.LimitBox.Subscribe([this] { run.LimitBox.Acknowledge(); });
  }

  RunControl& run = form.run;
};

// Checks the put-down record from `from` on against elements `first`, `first` + 1, ...: a tile taken at the
// element's portal (of the element's colour), put down at the element's X and Y, at the release height.
void ExpectLaidTileByTile(RunRig& rig, std::size_t from, std::size_t first) {
  const std::vector<PutDown> put_downs = rig.Sim().PutDowns();
  const auto elements = rig.tab.Work.SelectedElements();
  ASSERT_EQ(put_downs.size() - from, elements->size() - first);
  const double step = rig.StepMm() + 1e-9;
  const double release = static_cast<double>(Round(StrToFloat(rig.tab.EZ.Get())));
  const std::vector<TColor> project_colors = rig.tab.ProjectPortalColors();
  for (std::size_t k = first; k < elements->size(); ++k) {
    SCOPED_TRACE("element " + std::to_string(k));
    const PutDown& put_down = put_downs[from + k - first];
    const WorkElement& element = (*elements)[k];
    EXPECT_TRUE(put_down.tile_held);
    EXPECT_NEAR(rig.Mm(put_down.at.x), element.X, step);
    EXPECT_NEAR(rig.Mm(put_down.at.y), element.Y, step);
    EXPECT_NEAR(rig.Mm(put_down.at.z), release, step);
    // The portal nearest to where the tile was taken holds tiles of the element's colour.
    int nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (int portal = 1; portal <= rig.portals.PortalCount(); ++portal) {
      const double d = std::hypot(rig.Mm(put_down.picked_at.x) - rig.PortalMm(portal, PortalTable::kXCol),
                                  rig.Mm(put_down.picked_at.y) - rig.PortalMm(portal, PortalTable::kYCol));
      if (d < best) best = d, nearest = portal;
    }
    EXPECT_LE(best, std::sqrt(2.0) * step);
    EXPECT_NEAR(rig.Mm(put_down.picked_at.z), rig.PortalMm(nearest, PortalTable::kZCol), step);
    EXPECT_EQ(rig.portals.PortalColor(rzk::PortalRow(nearest)),
              project_colors.at(static_cast<std::size_t>(element.P) - 1));
  }
}

// The counters agree with the steps the simulated machine saw: no step lost.
void ExpectNoStepLost(RunRig& rig) {
  const StepPosition sim = rig.Sim().Position();
  EXPECT_EQ(sim.x, rig.Steps(rig.motion.Position.PosX.load()));
  EXPECT_EQ(sim.y, rig.Steps(rig.motion.Position.PosY.load()));
  EXPECT_EQ(sim.z, rig.Steps(rig.motion.Position.PosZ.load()));
}

BenchSetup SmallJob() {
  BenchSetup setup;
  setup.matrix = {{"1", "2", "1", "1"}, {"2", "2", "1", "2"}, {"1", "1", "2", "1"}};
  return setup;
}

TEST(RunControl, LaysAGeneratedProjectTileByTileAsTheMatrixSays) {
  RunRig rig(SmallJob());
  TileGate gate(rig);  // a fast run may be over before the test thread looks again
  rig.run.StartRun();
  ASSERT_TRUE(gate.WaitHeld());
  EXPECT_FALSE(rig.run.BitBtn38Enabled.Get());
  EXPECT_TRUE(rig.run.RunActive());
  gate.Open();
  rig.WaitForEnd();

  ExpectLaidTileByTile(rig, 0, 0);
  ExpectNoStepLost(rig);
  EXPECT_EQ(rig.run.RunError(), "");
  EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), 12);
  EXPECT_EQ(rig.Ended(), 1);
  EXPECT_FALSE(rig.run.RunActive());
  EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kStartCaption);
  const WorkProgress::Figures figures = rig.run.Progress.Read();
  EXPECT_EQ(figures.done, 12u);
  EXPECT_EQ(figures.planned, 12u);
  EXPECT_EQ(figures.seconds_left, 0.0);
  EXPECT_FALSE(figures.gripper_closed);
  EXPECT_FALSE(rig.Sim().GripperClosed());
}

// Portals 1 to 6, each at its own place; the matrix uses `portal` only.
BenchSetup SixPortalsFor(const std::string& portal) {
  BenchSetup setup;
  setup.portals.clear();
  for (int n = 1; n <= 6; ++n)
    setup.portals.push_back({std::to_string(10 * n), std::to_string(5 + n), "2", RGBToColor(40 * n, 0, 0)});
  setup.matrix = {{portal, portal}};
  return setup;
}

TEST(RunControl, APortalNumberLeadsToItsRowHiddenRowsIncluded) {
  // Deleting row 2 moves portals 3 to 6 up one row; row 6, now beyond the row count, keeps portal 6's texts.
  RunRig rig(SixPortalsFor("6"));
  rig.portals.RemovePortal(2);
  ASSERT_EQ(rig.portals.PortalCount(), 5);
  rig.run.StartRun();
  rig.WaitForEnd();
  EXPECT_EQ(rig.run.RunError(), "");
  const std::vector<PutDown> put_downs = rig.Sim().PutDowns();
  ASSERT_EQ(put_downs.size(), 2u);
  for (const PutDown& put_down : put_downs) {
    EXPECT_TRUE(put_down.tile_held);
    EXPECT_NEAR(rig.Mm(put_down.picked_at.x), 60, rig.StepMm());  // portal 6, not row 6 of a renumbered table
    EXPECT_NEAR(rig.Mm(put_down.picked_at.y), 11, rig.StepMm());
  }
}

// "Старт" throws an error holding `message`, and nothing moved or started.
void ExpectStartRefusedBeforeAnyMotion(RunRig& rig, const std::string& message) {
  try {
    rig.run.StartRun();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_THAT(error.what(), HasSubstr(message));
  }
  EXPECT_EQ(rig.Sim().Position(), (StepPosition{0, 0, 0}));
  EXPECT_EQ(rig.run.CurrentPhase(), RunControl::Phase::Idle);
  EXPECT_FALSE(rig.run.RunActive());
}

TEST(RunControl, AStartIsRefusedBeforeAnyMotionWhenANumberLeadsToAnotherPortalsRow) {
  struct Case {
    const char* what;
    std::string portal;  // the one portal of the matrix
    std::function<void(PortalTable&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"row 2 deleted: portal 2 would take from portal 3", "2", [](PortalTable& p) { p.RemovePortal(2); },
       "Портал 2 ищется в строке 2 таблицы порталов, а в ней номер \"3\""},
      {"a number edited by hand", "4", [](PortalTable& p) { p.Rows.SetCell(PortalTable::kNumberCol, 4, "7"); },
       "Портал 4 ищется в строке 4 таблицы порталов, а в ней номер \"7\""},
      {"a number cell that is no number", "5", [](PortalTable& p) { p.Rows.SetCell(PortalTable::kNumberCol, 5, ""); },
       "Портал 5 ищется в строке 5 таблицы порталов, а в ней номер \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunRig rig(SixPortalsFor(c.portal));
    c.change(rig.portals);
    ExpectStartRefusedBeforeAnyMotion(rig, c.message);
  }
  // Blanks around a number do not count: " 3" in row 3 is portal 3.
  RunRig blanks(SixPortalsFor("3"));
  blanks.portals.Rows.SetCell(PortalTable::kNumberCol, 3, " 3 ");
  blanks.run.StartRun();
  blanks.WaitForEnd();
  EXPECT_EQ(blanks.run.RunError(), "");
  EXPECT_EQ(blanks.Sim().PutDowns().size(), 2u);
}

TEST(RunControl, AStartIsRefusedBeforeAnyMotionWhenATileReachesAPortalOrLeavesTheTravel) {
  // Three rows along X (0, 11, 22 mm) of four elements along Y (0 to 33 mm), tiles 10 x 10 mm centred there.
  struct Case {
    const char* what;
    std::string portal_x, portal_y;  // a third portal, used by no element
    std::string y_size;
    std::string message;  // "" when the run goes ahead
  };
  const Case cases[] = {
      {"a portal on an element", "11", "11", "1000",
       "Элемент 5 (X = 11 мм, Y = 11 мм) доходит до места портала 3 (X = 11 мм, Y = 11 мм)"},
      {"a portal within the clearance of the last row's edge", "27,5", "0", "1000",
       "Элемент 8 (X = 22 мм, Y = 0 мм) доходит до места портала 3 (X = " + Decimal("27,5") + " мм, Y = 0 мм)"},
      {"a portal just beyond the clearance", "28,5", "0", "1000", ""},
      {"the last tile's far edge beyond the Y travel", "100", "100", "36",
       "Элемент 3, дальний край по Y: 38 мм за пределами хода оси Y"},
      {"the far edge at the end of the travel", "100", "100", "38", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BenchSetup setup = SmallJob();
    setup.portals.push_back({c.portal_x, c.portal_y, "2", RGBToColor(0, 0, 255)});
    RunRig rig(setup);
    rig.settings.YSize.Set(c.y_size);
    if (c.message.empty()) {
      rig.run.StartRun();
      rig.WaitForEnd();
      EXPECT_EQ(rig.run.RunError(), "");
      EXPECT_EQ(rig.Sim().PutDowns().size(), 12u);
      continue;
    }
    ExpectStartRefusedBeforeAnyMotion(rig, c.message);
  }
}

// The checks before a start look at the elements the run reaches (its stretch and its portals), not at the whole
// matrix: a fault beyond them refuses only the runs that go there. A run that goes ahead lays what the scope
// says, the stop element only moved toward.
TEST(RunControl, AStartIsRefusedOnlyForWhatTheRunReaches) {
  // Three rows along X (0, 11, 22 mm) of four elements along Y (0 to 33 mm), tiles 10 x 10 mm:
  //   portals 1 2 1 1 / 2 2 1 2 / 1 1 2 1, elements 0 to 11.
  struct Case {
    const char* what;
    std::function<void(RunRig&)> fault;
    std::optional<std::pair<int, int>> from, to;  // row and column items, from 0
    std::vector<std::string> only;                // empty: every portal
    std::string message;                          // "" when the run goes ahead
    std::vector<std::size_t> laid;                // the elements laid then
  };
  const auto far_column_beyond_y = [](RunRig& rig) { rig.settings.YSize.Set("36"); };  // column 4's edge: 38 mm
  const auto portal_2_row_deleted = [](RunRig& rig) { rig.portals.RemovePortal(2); };  // row 2 holds portal 3
  const auto portal_on_element_5 = [](RunRig& rig) {
    rig.portals.Rows.SetCell(PortalTable::kXCol, 3, "11");
    rig.portals.Rows.SetCell(PortalTable::kYCol, 3, "11");
  };
  const Case cases[] = {
      {"the first row short of the far column", far_column_beyond_y, {{0, 0}}, {{0, 2}}, {}, "", {0, 1}},
      {"the first row to the far column",
       far_column_beyond_y,
       {{0, 0}},
       {{0, 3}},
       {},
       "Элемент 3, дальний край по Y: 38 мм за пределами хода оси Y",
       {}},
      {"portal 1 only, never portal 2's row", portal_2_row_deleted, {}, {}, {"1"}, "", {0, 2, 3, 6, 8, 9, 11}},
      {"portal 1 only, begun at an element of portal 2",
       portal_2_row_deleted,
       {{1, 0}},
       {{2, 3}},
       {"1"},
       "Портал 2 ищется в строке 2 таблицы порталов, а в ней номер \"3\"",
       {}},
      {"the first row, clear of the portal", portal_on_element_5, {{0, 0}}, {{0, 3}}, {}, "", {0, 1, 2}},
      {"the second row, over the portal",
       portal_on_element_5,
       {{1, 0}},
       {{1, 2}},
       {},
       "Элемент 5 (X = 11 мм, Y = 11 мм) доходит до места портала 3",
       {}},
      {"portal 1 only, never element 5 of portal 2", portal_on_element_5, {}, {}, {"1"}, "", {0, 2, 3, 6, 8, 9, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BenchSetup setup = SmallJob();
    setup.portals.push_back({"100", "100", "2", RGBToColor(0, 0, 255)});  // portal 3, used by no element
    RunRig rig(setup);
    c.fault(rig);
    if (c.from) {
      rig.tab.WorkFromStartToStop();
      rig.tab.MRowStart.SetItemIndex(c.from->first);
      rig.tab.MColStart.SetItemIndex(c.from->second);
      rig.tab.MRowStop.SetItemIndex(c.to->first);
      rig.tab.MColStop.SetItemIndex(c.to->second);
    }
    if (!c.only.empty()) {
      rig.tab.WorkOnlySelectedPortals();
      rig.tab.XMLSP.SetItems(c.only);
    }
    if (!c.message.empty()) {
      ExpectStartRefusedBeforeAnyMotion(rig, c.message);
      continue;
    }
    rig.run.StartRun();
    rig.WaitForEnd();
    EXPECT_EQ(rig.run.RunError(), "");
    const std::vector<PutDown> put_downs = rig.Sim().PutDowns();
    ASSERT_EQ(put_downs.size(), c.laid.size());
    for (std::size_t i = 0; i < c.laid.size(); ++i) {
      EXPECT_NEAR(rig.Mm(put_downs[i].at.x), rig.Element(c.laid[i]).X, rig.StepMm());
      EXPECT_NEAR(rig.Mm(put_downs[i].at.y), rig.Element(c.laid[i]).Y, rig.StepMm());
    }
  }
}

// Without a matrix of the open project in work "Старт" says so and does nothing else: no Z move, no run that
// ends "0 из 0" at once, no status. A refused choice (a portal number that is no integer) leaves none; so does
// a new project, though the previous one's elements are still held.
TEST(RunControl, AStartWithoutAChosenMatrixSaysSoAndMovesNothing) {
  RunRig rig;
  MosaicSpec spec;
  spec.matrices = {{{"1", "x"}}};
  const TempFile bad("bad_np.rzk", ProjectFileText(MakeMosaic(spec)));
  const std::function<void()> no_choice[] = {
      [&] {
        rig.tab.OpenProject(bad.path());
        rig.tab.MatrixList.SetItemIndex(0);
        EXPECT_THROW(rig.tab.ChooseMatrix(), Error);
      },
      [&] { rig.tab.OpenProject(rig.ProjectPath()); },
  };
  for (const auto& leave_no_matrix : no_choice) {
    leave_no_matrix();
    ASSERT_FALSE(rig.tab.MatrixInWork());
    const std::string status = rig.tab.Status.Get();
    const std::vector<std::string> memo3 = rig.tab.Memo3.Lines();
    ExpectStartRefusedBeforeAnyMotion(rig, "Матрица не выбрана");
    EXPECT_EQ(rig.tab.Status.Get(), status);
    EXPECT_EQ(rig.tab.Memo3.Lines(), memo3);
    EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
    EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kStartCaption);
  }
  // A choice of the new project's matrix lays it.
  rig.tab.MatrixList.SetItemIndex(0);
  rig.tab.ChooseMatrix();
  rig.run.StartRun();
  rig.WaitForEnd();
  EXPECT_EQ(rig.run.RunError(), "");
  EXPECT_EQ(rig.Sim().PutDowns().size(), rig.tab.Work.ElementCount());
}

TEST(RunControl, BurnsEveryElementDownToItsPortalsDepth) {
  BenchSetup setup = SmallJob();
  setup.portals[0].z = "-2";
  setup.portals[1].z = "-4";
  RunRig rig(setup);
  ReleaseRecorder releases(rig);
  rig.run.ChooseBurning();
  rig.run.StartRun();
  rig.WaitForEnd();

  const auto elements = rig.tab.Work.SelectedElements();
  const std::vector<StepPosition> at = releases.At();
  ASSERT_EQ(at.size(), elements->size());
  const double step = rig.StepMm() + 1e-9;
  for (std::size_t k = 0; k < at.size(); ++k) {
    SCOPED_TRACE("element " + std::to_string(k));
    EXPECT_NEAR(rig.Mm(at[k].x), (*elements)[k].X, step);
    EXPECT_NEAR(rig.Mm(at[k].y), (*elements)[k].Y, step);
    EXPECT_NEAR(rig.Mm(at[k].z), (*elements)[k].P == 1 ? -2 : -4, step);
  }
  ExpectNoStepLost(rig);
  EXPECT_NEAR(rig.motion.Position.PosZ.load(), 15, step);
}

TEST(RunControl, StartPositionIsRowAndColumnCountedFromOne) {
  struct Case {
    std::string row, column, kxs;
    int index;
  };
  const Case cases[] = {{"1", "1", "10", 0}, {"2", "3", "10", 12}, {"3", "1", "4", 8}, {"1", "4", "4", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row + "/" + c.column + "/" + c.kxs);
    RunRig rig;
    rig.tab.MRowStart.SetText(c.row);
    rig.tab.MColStart.SetText(c.column);
    rig.tab.KXS.Set(c.kxs);
    EXPECT_EQ(rig.run.Cycle.StartElementIndex(), c.index);
  }
}

TEST(RunControl, StartWithAnUnchosenStartPositionFailsBeforeZMoves) {
  RunRig rig;
  rig.tab.WorkFromStartToStop();  // the matrix choice left the lists without a chosen item
  rig.tab.Work.TilePicked.Set(true);
  try {
    rig.run.StartRun();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_THAT(error.what(), HasSubstr("Позиция Старт, ряд: '' не является правильным целым числом"));
  }
  EXPECT_FALSE(rig.tab.Work.TilePicked.Get());  // cleared before the failure, as the start goes
  EXPECT_EQ(rig.Sim().Position().z, 0);
  EXPECT_EQ(rig.run.CurrentPhase(), RunControl::Phase::Idle);
  EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
  EXPECT_FALSE(rig.run.RunActive());
}

TEST(RunControl, StopBeforeAnyStartChangesOnlyTheButton) {
  RunRig rig;
  rig.run.SuspendRun();  // "Пауза" first: "Продолжить"
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kResumeCaption);
  rig.run.BitBtn38Enabled.Set(false);
  const auto memo3 = rig.tab.Memo3.Lines();
  rig.run.StopRun();
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kStartCaption);
  EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
  EXPECT_EQ(rig.tab.Memo3.Lines(), memo3);
  EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), 0);
  EXPECT_EQ(rig.run.CurrentPhase(), RunControl::Phase::Idle);
  EXPECT_TRUE(rig.machine.THWork.Stopped());
  EXPECT_EQ(rig.Sim().Position(), (StepPosition{0, 0, 0}));
}

TEST(RunControl, PauseAndResumeWithStartPositionGoOnFromTheStartPositionAndRefuseASecondStart) {
  BenchSetup setup = SmallJob();
  RunRig rig(setup);
  rig.settings.TimeSleep.Set("20000");
  rig.tab.WorkFromStartToStop();
  rig.tab.MRowStart.SetItemIndex(0);
  rig.tab.MColStart.SetItemIndex(1);  // element 1
  rig.tab.MRowStop.SetItemIndex(2);
  rig.tab.MColStop.SetItemIndex(3);                 // element 11: laid up to element 10
  auto third = std::make_unique<TileGate>(rig, 3);  // the third tile in hand, two down
  rig.run.StartRun();
  ASSERT_TRUE(third->WaitHeld());
  EXPECT_THROW(rig.run.StartRun(), Error);  // the run is active and not paused
  rig.tab.MatrixList.SetItemIndex(0);
  EXPECT_THROW(rig.tab.ChooseMatrix(), Error);  // nor is the work state to be replaced under it

  rig.run.SuspendRun();
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kResumeCaption);
  EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
  third.reset();
  rig.WaitForPause();
  const std::size_t before = rig.Sim().PutDowns().size();
  const int paused_at = rig.tab.Work.ElementIndex.Get();
  const bool held = rig.tab.Work.TilePicked.Get() && !rig.tab.Work.TilePlaced.Get();
  EXPECT_GE(paused_at, 2);

  TileGate next(rig);
  rig.run.StartRun();  // "Продолжить"
  ASSERT_TRUE(next.WaitHeld());
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kStartCaption);
  EXPECT_FALSE(rig.run.BitBtn38Enabled.Get());  // stays disabled until a pause
  EXPECT_THROW(rig.run.StartRun(), Error);
  next.Open();
  rig.WaitForEnd();

  // The first tile after the resume is element 1 again (or 2, when element 1 was finished at the pause);
  // a tile that was in the gripper at the pause goes to its own place first.
  const std::vector<PutDown> put_downs = rig.Sim().PutDowns();
  ASSERT_GT(put_downs.size(), before);
  const double step = rig.StepMm() + 1e-9;
  const WorkElement resumed = rig.Element(held ? paused_at : 1), or_next = rig.Element(held ? paused_at : 2);
  const double y = rig.Mm(put_downs[before].at.y);
  EXPECT_NEAR(rig.Mm(put_downs[before].at.x), resumed.X, step);
  EXPECT_TRUE(std::fabs(y - resumed.Y) <= step || std::fabs(y - or_next.Y) <= step) << y;
  EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), 11);
  EXPECT_NEAR(rig.Mm(put_downs.back().at.y), rig.Element(10).Y, step);
  EXPECT_NEAR(rig.Mm(put_downs.back().at.x), rig.Element(10).X, step);
  EXPECT_EQ(rig.Ended(), 1);
  ExpectNoStepLost(rig);
}

// A pause (or a stop) with a tile in the gripper: the start goes on to that tile's place. Beginning the
// element again would take the head back to the portal and lower the held tile into the stack there.
TEST(RunControl, AStartWithATileInTheGripperPutsThatTileInItsPlaceFirst) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "Стоп, then Старт" : "Пауза, then Продолжить");
    RunRig rig(SmallJob());
    rig.settings.TimeSleep.Set("20000");
    rig.tab.WorkFromStartToStop();  // a resume from the start position must not take the held tile elsewhere
    rig.tab.MRowStart.SetItemIndex(0);
    rig.tab.MColStart.SetItemIndex(0);
    rig.tab.MRowStop.SetItemIndex(2);
    rig.tab.MColStop.SetItemIndex(3);
    auto third = std::make_unique<TileGate>(rig, 3);  // the button comes with the third tile in hand
    rig.run.StartRun();
    ASSERT_TRUE(third->WaitHeld());
    if (stop) {
      rig.run.StopRun();
      third.reset();
      rig.WaitForEnd();
    } else {
      rig.run.SuspendRun();
      third.reset();
      rig.WaitForPause();
    }
    ASSERT_TRUE(rig.tab.Work.TilePicked.Get());
    ASSERT_FALSE(rig.tab.Work.TilePlaced.Get());
    ASSERT_EQ(rig.Sim().PutDowns().size(), 2u);
    const std::size_t before = rig.Sim().PutDowns().size();
    const int in_hand = rig.tab.Work.ElementIndex.Get();
    // Whether the start kept the tile is read off the table afterwards: right after the start the work
    // thread may already have put it down and moved on, so the flags then say nothing.
    rig.run.StartRun();
    rig.WaitForEnd(stop ? 2 : 1);
    const std::vector<PutDown> put_downs = rig.Sim().PutDowns();
    ASSERT_GT(put_downs.size(), before);
    const double step = rig.StepMm() + 1e-9;
    EXPECT_NEAR(rig.Mm(put_downs[before].at.x), rig.Element(in_hand).X, step);
    EXPECT_NEAR(rig.Mm(put_downs[before].at.y), rig.Element(in_hand).Y, step);
    // Elements 0 to 10 (the stop position is element 11), each once.
    EXPECT_EQ(put_downs.size(), 11u);
    EXPECT_EQ(before, static_cast<std::size_t>(in_hand));
  }
}

TEST(RunControl, ResumeGoesOnWithThePausedKindEvenAfterAJogReplacedCurrentAction) {
  RunRig rig(SmallJob());
  rig.settings.TimeSleep.Set("20000");
  auto second = std::make_unique<TileGate>(rig, 2);  // paused with a tile down and the next in hand
  rig.run.StartRun();
  ASSERT_TRUE(second->WaitHeld());
  rig.run.SuspendRun();
  second.reset();
  rig.WaitForPause();
  rig.run.ChooseBurning();
  rig.motion.CurrentAction.Set([&] { rig.motion.StepXPlus(); });  // a jog press during the pause
  const std::size_t before = rig.Sim().PutDowns().size();
  const int paused_at = rig.tab.Work.ElementIndex.Get();
  rig.settings.TimeSleep.Set("-1");
  rig.run.StartRun();
  rig.WaitForEnd();

  // Still laying: tiles taken at portals and put down at the release height, up to the last element.
  const std::size_t first = static_cast<std::size_t>(paused_at) +
                            (rig.Sim().PutDowns().size() - before == 12 - static_cast<std::size_t>(paused_at) ? 0 : 1);
  ExpectLaidTileByTile(rig, before, first);
}

// A jog thread that calls CurrentAction after a start (TH2 finishing a counted move) must not run the work
// pass beside the work thread: the machine stays where the paused run left it, and no pass is counted.
TEST(RunControl, AStartLeavesNoWorkPassInCurrentActionForTheJogThreads) {
  for (const bool burning : {false, true}) {
    SCOPED_TRACE(burning ? "burning" : "laying");
    RunRig rig(SmallJob());
    if (burning) rig.run.ChooseBurning();
    rig.settings.TimeSleep.Set("20000");
    auto first = std::make_unique<TileGate>(rig);  // the pause comes before the run is over
    rig.run.StartRun();
    ASSERT_TRUE(first->WaitHeld());
    rig.run.SuspendRun();
    first.reset();
    rig.WaitForPause();
    const std::uint64_t passes = rig.run.Progress.Read().passes;
    const StepPosition at = rig.Sim().Position();
    const int index = rig.tab.Work.ElementIndex.Get();

    for (int call = 0; call < 2000; ++call) rig.motion.CurrentAction.Call();  // this thread stands for TH2

    EXPECT_EQ(rig.run.Progress.Read().passes, passes);
    EXPECT_EQ(rig.Sim().Position(), at);
    EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), index);
    rig.run.StopRun();
    rig.WaitForEnd();
  }
}

TEST(RunControl, StopThenStartGoesOnFromTheCurrentElement) {
  RunRig rig(SmallJob());
  rig.settings.TimeSleep.Set("20000");
  auto third = std::make_unique<TileGate>(rig, 3);  // "Стоп" with two tiles down, before the run is over
  rig.run.StartRun();
  ASSERT_TRUE(third->WaitHeld());
  rig.run.StopRun();
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kStartCaption);
  EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
  third.reset();
  rig.WaitForEnd();
  EXPECT_FALSE(rig.run.RunActive());
  const std::size_t before = rig.Sim().PutDowns().size();
  const int stopped_at = rig.tab.Work.ElementIndex.Get();
  const bool done = rig.tab.Work.ElementDone.Get();

  rig.settings.TimeSleep.Set("-1");
  rig.run.StartRun();
  rig.WaitForEnd(2);
  ExpectLaidTileByTile(rig, before, static_cast<std::size_t>(stopped_at) + (done ? 1 : 0));
  EXPECT_EQ(rig.run.Progress.Read().done, 12u);  // the same list: the record goes on
}

// Each state of a run says so itself: the status line, the progress text and the pause button.
TEST(RunControl, EveryStateOfTheRunShowsItsOwnStatus) {
  RunRig rig(SmallJob());
  auto second = std::make_unique<TileGate>(rig, 2);  // "Пауза" with a tile down and the next in hand
  rig.run.StartRun();
  ASSERT_TRUE(second->WaitHeld());
  rig.run.SuspendRun();
  second.reset();
  rig.WaitForPause();
  // The pass that was running when the button was pressed ends by writing the pause over its own status.
  ASSERT_TRUE(Eventually([&] { return rig.tab.Status.Get() == kStatusPaused; })) << rig.tab.Status.Get();
  EXPECT_FALSE(rig.run.BitBtn39Enabled.Get());
  EXPECT_THAT(ProgressText(rig.run.Progress.Read()), HasSubstr(", пауза, осталось "));

  const std::size_t laid = rig.Sim().PutDowns().size();
  // The tile in hand goes on to its place, the next one is taken; "Стоп" comes before the run is over.
  auto next = std::make_unique<TileGate>(rig, 2);
  rig.run.StartRun();  // "Продолжить"
  EXPECT_TRUE(rig.run.BitBtn39Enabled.Get());
  EXPECT_THAT(ProgressText(rig.run.Progress.Read()), Not(HasSubstr("пауза")));
  ASSERT_TRUE(next->WaitHeld());
  EXPECT_GT(rig.Sim().PutDowns().size(), laid);
  EXPECT_NE(rig.tab.Status.Get(), kStatusPaused);  // every tile put down writes the next element's status

  rig.run.StopRun();
  next.reset();
  rig.WaitForEnd();
  EXPECT_EQ(rig.tab.Status.Get(), kStatusStopped);
  EXPECT_THAT(ProgressText(rig.run.Progress.Read()), ::testing::EndsWith(", остановлено"));
  EXPECT_TRUE(rig.run.BitBtn39Enabled.Get());

  rig.settings.TimeSleep.Set("-1");
  rig.run.StartRun();
  rig.WaitForEnd(2);
  EXPECT_EQ(rig.tab.Status.Get(), kStatusFinished);
  EXPECT_EQ(ProgressText(rig.run.Progress.Read()), "Выполнено 12 из 12, готово");
}

TEST(RunControl, StopOfAPausedRunEndsItAtOnce) {
  RunRig rig(SmallJob());
  auto first = std::make_unique<TileGate>(rig);  // the pause comes before the run is over
  rig.run.StartRun();
  ASSERT_TRUE(first->WaitHeld());
  rig.run.SuspendRun();
  first.reset();
  rig.WaitForPause();
  rig.run.StopRun();
  EXPECT_EQ(rig.Ended(), 1);
  EXPECT_EQ(rig.run.CurrentPhase(), RunControl::Phase::Idle);
  EXPECT_FALSE(rig.run.RunActive());
}

TEST(RunControl, AnErrorInAPassEndsTheRunWithItsTextInMemo1AndLabel78) {
  RunRig rig(SmallJob());
  rig.portals.Rows.SetCell(PortalTable::kXCol, 2, "сорок");  // element 1 takes its tile at portal 2
  rig.run.StartRun();
  rig.WaitForEnd();
  const std::string text = "Портал 2, X: 'сорок' не является правильным числом с плавающей точкой";
  EXPECT_EQ(rig.tab.Status.Get(), text);
  EXPECT_EQ(rig.LogCount(rig.Memo1, text), 1);
  EXPECT_EQ(rig.run.RunError(), text);
  EXPECT_EQ(rig.Sim().PutDowns().size(), 1u);
  EXPECT_EQ(rig.tab.Work.ElementIndex.Get(), 1);
  EXPECT_TRUE(rig.run.BitBtn38Enabled.Get());
  EXPECT_FALSE(rig.run.RunActive());
}

TEST(RunControl, LimitSwitchPausesTheRunAndAPauseAndResumeFinishIt) {
  RunRig rig(SmallJob());
  rig.CloseBoxesAtOnce();
  rig.settings.XSize.Set("35");  // the X switch closes beyond 35 mm; portal 2 at X 40 lies beyond it
  rig.run.StartRun();
  rig.WaitForPause();
  EXPECT_EQ(rig.run.CurrentPhase(), RunControl::Phase::Paused);
  EXPECT_GE(rig.run.LimitBox.ShownCount(), 1u);
  EXPECT_GE(rig.LogCount(rig.Memo1, kLimitSwitchMessage), 1);
  EXPECT_EQ(rig.run.BitBtn38Caption.Get(), kStartCaption);  // the limit leaves the button as it was
  EXPECT_FALSE(rig.run.BitBtn38Enabled.Get());
  EXPECT_EQ(rig.Ended(), 0);
  const std::size_t laid = rig.Sim().PutDowns().size();
  const int index = rig.tab.Work.ElementIndex.Get();
  EXPECT_LT(laid, 12u);

  rig.settings.XSize.Set("1000");  // the operator frees the switch; the start's BindSignals rewires
  rig.run.SuspendRun();
  rig.run.StartRun();
  rig.WaitForEnd();
  ExpectLaidTileByTile(rig, laid, static_cast<std::size_t>(index));
}

TEST(RunControl, ComboBox2SetsTheRunningWorkersPriorityAtOnce) {
  RunRig rig(SmallJob());
  rig.settings.TimeSleep.Set("200000");
  EXPECT_EQ(rig.run.ComboBox2.Text(), "Обычный");
  TileGate gate(rig);  // the worker runs while its priority is set
  rig.run.StartRun();
  ASSERT_TRUE(gate.WaitHeld());
  EXPECT_FALSE(rig.machine.THWork.Stopped());
  for (int item = 0; item < 7; ++item) {
    SCOPED_TRACE(kPriorityCaptions[item]);
    rig.run.ComboBox2.SetItemIndex(item);
    rig.run.ApplyWorkPriority();
    EXPECT_EQ(rig.machine.THWork.Priority(), kPriorityOfItem[item]);
  }
  rig.run.ComboBox2.SetText("Быстрый");  // typed, no item chosen
  rig.run.ApplyWorkPriority();
  EXPECT_EQ(rig.machine.THWork.Priority(), ThreadPriority::TimeCritical);
  EXPECT_TRUE(rig.run.RunActive());
  rig.run.StopRun();
  gate.Open();
  rig.WaitForEnd();
}

}  // namespace
}  // namespace rzk::testing
