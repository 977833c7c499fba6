#include <gtest/gtest.h>

#include <string>

#include "../machine/PinWiring.h"
#include "base/Error.h"
#include "form/Controller.h"
#include "sim/SimulatedMachine.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

long long AllStepEdges(const Controller& c) {
  const SimulatedMachine& sim = *c.Simulator();
  return sim.StepEdges(Axis::X) + sim.StepEdges(Axis::Y) + sim.StepEdges(Axis::Z);
}

// The order the start-up keeps, and why: the presence test writes patterns to the data register, which are
// steps once a step pin sits on a data pin.
TEST(Controller, StartingBeforeTheWiringStepsNothing) {
  Controller started_first;
  ASSERT_TRUE(started_first.Start());
  testing::WireEachSignalOnItsOwnPin(started_first.machine.SignalPins, /*gripper_closes_high=*/true);
  started_first.machine.BindSignals();
  EXPECT_EQ(AllStepEdges(started_first), 0);
  EXPECT_EQ(started_first.machine.SignalPins.PortAddress.Items(), std::vector<std::string>{"$378"});

  // The same wiring bound before the port list: the presence test's patterns reach the step pins.
  Controller wired_first;
  testing::WireEachSignalOnItsOwnPin(wired_first.machine.SignalPins, /*gripper_closes_high=*/true);
  wired_first.machine.BindSignals();
  wired_first.Start();
  EXPECT_GT(AllStepEdges(wired_first), 0);
}

TEST(Controller, AProfileThatDoesNotLoadLeavesTheSettingsAsTheyWere) {
  Controller c;
  ASSERT_TRUE(c.Start());
  c.Settings.Xd.Set("0,25");
  EXPECT_THROW(c.LoadProfile("/nonexistent/rzk-profile.ini"), Error);
  EXPECT_THROW(c.ReadProfile("/nonexistent/rzk-profile.ini"), Error);
  EXPECT_EQ(c.Settings.Xd.Get(), "0,25");
  EXPECT_EQ(c.Memo1.Lines(), std::vector<std::string>{Controller::kFirstLogLine});
}

// A key that reads as no number is loaded as it stands (it is refused where it is used), but the log says so
// at once, one line a key; a good profile says nothing.
TEST(Controller, AProfileSaysWhichKeysReadAsNoNumber) {
  const testing::TempDir dir("profile");
  const std::string bad = dir.Write("bad.ini",
                                    "[MechOptions]\nXSize=wide\nYSize=400.5\nZd=0,02\nSleepTime=1,5\nPulseUs=fast\n"
                                    "XMaxSpeed=\n"
                                    "[LPTOptions]\nXStepPin=two\n[Portals]\nPortalCount=1\nP1X=1\nP1Y=\nP1Z=3\n");
  Controller c;
  ASSERT_TRUE(c.Start());
  EXPECT_THROW(c.LoadProfile(bad), ConvertError);  // the pin does not bind, as before
  EXPECT_EQ(c.Settings.XSize.Get(), "wide");
  const std::string in_file = "Профиль \"" + bad + "\", раздел ";
  EXPECT_EQ(c.Memo1.Lines(), (std::vector<std::string>{
                                 Controller::kFirstLogLine,
                                 in_file + "MechOptions, ключ SleepTime: '1,5' не является правильным целым числом",
                                 in_file + "MechOptions, ключ XSize: 'wide' не является правильным числом с "
                                           "плавающей точкой",
                                 in_file + "MechOptions, ключ PulseUs: 'fast' не является правильным числом с "
                                           "плавающей точкой",
                                 in_file + "LPTOptions, ключ XStepPin: 'two' не является правильным целым числом",
                                 in_file + "Portals, ключ P1Y: '' не является правильным числом с плавающей точкой",
                             }));

  const std::string good = dir.Write("good.ini", "[MechOptions]\nXSize=600\nZd=0,02\n[LPTOptions]\nXStepPin=2\n");
  c.Memo1.Clear();
  c.LoadProfile(good);
  EXPECT_TRUE(c.Memo1.Lines().empty());
}

TEST(Controller, APortThatDoesNotOpenStillListsAndFillsButReportsIt) {
  Controller c("/dev/rzk-no-such-parport");
  EXPECT_FALSE(c.Start());
  EXPECT_NE(c.StartupErrorText().find("Ошибка при создании объекта Lpt"), std::string::npos);
  EXPECT_EQ(c.portals.PortalNumbers.Items(), std::vector<std::string>{" 1"});
  c.Stop();
  c.Stop();  // a second stop does nothing
}

// A head kept elsewhere (a simulated table file) becomes the program's position at the settings' step sizes;
// a step size that does not convert, or is 0, changes no axis, not even the ones read before it.
TEST(Controller, TakesTheHeadAsItsPositionOrChangesNothing) {
  struct Case {
    const char *xd, *yd, *zd;
    StepPosition head;
    bool taken;
    double x, y, z;
  };
  const Case cases[] = {
      {"0,1", "0,2", "0,05", {100, -30, 40}, true, 10, -6, 2},
      {"0,1", "0,1", "0,1", {0, 0, 0}, true, 0, 0, 0},
      {"0,1", "0,1", "0", {100, 100, 100}, false, 0, 0, 0},
      {"0,1", "abc", "0,1", {100, 100, 100}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Controller controller;
    controller.Settings.Xd.Set(c.xd);
    controller.Settings.Yd.Set(c.yd);
    controller.Settings.Zd.Set(c.zd);
    controller.Position.PosX.store(-1);
    controller.Position.PosY.store(-1);
    controller.Position.PosZ.store(-1);
    if (c.taken) {
      controller.TakeHeadAsPosition(c.head);
      EXPECT_DOUBLE_EQ(controller.Position.PosX.load(), c.x) << c.xd;
      EXPECT_DOUBLE_EQ(controller.Position.PosY.load(), c.y) << c.yd;
      EXPECT_DOUBLE_EQ(controller.Position.PosZ.load(), c.z) << c.zd;
    } else {
      EXPECT_THROW(controller.TakeHeadAsPosition(c.head), Error) << c.yd << " " << c.zd;
      EXPECT_EQ(controller.Position.PosX.load(), -1);
      EXPECT_EQ(controller.Position.PosY.load(), -1);
      EXPECT_EQ(controller.Position.PosZ.load(), -1);
    }
  }
}

}  // namespace
}  // namespace rzk
