#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MotionRig.h"
#include "base/Error.h"
#include "machine/ManualJog.h"
#include "support/SeparatorScope.h"

namespace rzk {
namespace {

using testing::Decimal;
using testing::Eventually;
using testing::MotionRig;
using testing::SeparatorScope;
using testing::SimAxis;
using testing::WaitUntilEnded;

class ManualJogTest : public ::testing::TestWithParam<char> {
 protected:
  // A click shorter than the hold interval: press, release, and the counted move (if any) runs to its end.
  void Click(JogButton button) {
    rig_.jog.Press(button);
    rig_.jog.Release(button);
    WaitUntilEnded(rig_.machine.TH2);
  }

  SeparatorScope separator_{GetParam()};
  MotionRig rig_;
};

TEST_P(ManualJogTest, AClickMakesTheCountedMoveOfTheFixedStepFields) {
  struct Case {
    const char* delta;  // CalStepDelta, with ',' for the separator
    const char* imp;    // CalStepImp
    const char* xd;
    std::optional<int> logged;  // the "Сделать N шагов" count, none when no move is asked for
    int steps;
  };
  for (const Case& c :
       {Case{"1", "0", "0,1", 10, 10}, Case{"0,04", "0", "0,1", 0, 0},
        Case{"0,05", "0", "0,1", 0, 0},  // 0.5 steps: the half goes to the even 0
        Case{"1,25", "0", "0,5", 2, 2}, Case{"1,75", "0", "0,5", 4, 4}, Case{"1,5", "0", "-0,5", -3, 0},
        Case{"-0,3", "0", "0,1", -3, 0}, Case{"0,0", "0", "0,1", 0, 0},  // "0,0" is not "0": the field counts as set
        Case{"0", "5", "0,1", 5, 5}, Case{"0", "5", "3", 5, 5}, Case{"0", "-3", "0,1", -3, 0},
        Case{"1", "5", "0,1", std::nullopt, 0}, Case{"0", "0", "0,1", std::nullopt, 0}}) {
    MotionRig rig;
    rig.settings.CalStepDelta.Set(Decimal(c.delta));
    rig.settings.CalStepImp.Set(c.imp);
    rig.settings.Xd.Set(Decimal(c.xd));
    rig.jog.Press(JogButton::CalLX);
    rig.jog.Release(JogButton::CalLX);
    WaitUntilEnded(rig.machine.TH2);

    const std::string where = std::string(c.delta) + " / " + c.imp + " / " + c.xd;
    if (c.logged) {
      EXPECT_EQ(rig.Memo1.Count(), 2u) << where;
      EXPECT_EQ(rig.Memo1.Last(), "Сделать " + std::to_string(*c.logged) + " шагов") << where;
    } else {
      EXPECT_EQ(rig.Memo1.Count(), 1u) << where;
    }
    EXPECT_EQ(rig.Sim().Position(SimAxis::X), c.steps) << where;
    double expected = 0.0;
    for (int i = 0; i < c.steps; ++i) expected += StrToFloat(Decimal(c.xd));
    EXPECT_EQ(rig.motion.Position.PosX.load(), expected) << where;
  }
}

TEST_P(ManualJogTest, EachButtonMovesItsAxisInItsDirection) {
  rig_.settings.CalStepImp.Set("3");
  struct Case {
    JogButton button;
    SimAxis axis;
    int direction;
  };
  for (const Case& c : {Case{JogButton::CalLX, SimAxis::X, 1}, Case{JogButton::CalRX, SimAxis::X, -1},
                        Case{JogButton::CalUY, SimAxis::Y, 1}, Case{JogButton::CalDY, SimAxis::Y, -1},
                        Case{JogButton::CalZUp, SimAxis::Z, 1}, Case{JogButton::CalZDown, SimAxis::Z, -1}}) {
    const long long before = rig_.Sim().Position(c.axis);
    Click(c.button);
    EXPECT_EQ(rig_.Sim().Position(c.axis), before + 3 * c.direction) << JogButtonOf(c.button).name;
  }
  EXPECT_EQ(rig_.Sim().Position(), StepPosition{});
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), 0.0, 1e-12);
}

// The refusal of a jog step towards the closed switch of its axis.
std::string SwitchRefusal(const char* toward, const char* axis, const char* away) {
  return std::string("Перемещение ") + toward + " остановлено: концевой выключатель оси " + axis +
         " сработал в этом направлении; от выключателя ось отводится кнопкой " + away;
}

TEST_P(ManualJogTest, ACountedMoveFromAClosedSwitchIsMadeInFullOnlyAwayFromIt) {
  // The counted move asks the switches once, before its first step, and reports a closed one. An axis that has
  // not moved since start-up sits on its - switch, where calibration leaves it: the move away is made in full,
  // the move into it not at all.
  struct Case {
    SimAxis closed;  // the axis sitting on its - switch at the click
    JogButton button;
    SimAxis moved;
    int steps;            // made, with their sign
    std::string refusal;  // the last line, when the move is refused
  };
  for (const Case& c :
       {Case{SimAxis::Z, JogButton::CalLX, SimAxis::X, 4, ""}, Case{SimAxis::X, JogButton::CalLX, SimAxis::X, 4, ""},
        Case{SimAxis::X, JogButton::CalRX, SimAxis::X, 0, SwitchRefusal("X-", "X", "X+")},
        Case{SimAxis::Y, JogButton::CalDY, SimAxis::Y, 0, SwitchRefusal("Y-", "Y", "Y+")},
        Case{SimAxis::Z, JogButton::CalZDown, SimAxis::Z, 0, SwitchRefusal("Z-", "Z", "Z+")},
        Case{SimAxis::Z, JogButton::CalZUp, SimAxis::Z, 4, ""}}) {
    MotionRig rig;
    StepPosition start{};
    const long long at_switch = rig.Sim().Placement(c.closed).minus_closed_at;
    (c.closed == SimAxis::X ? start.x : c.closed == SimAxis::Y ? start.y : start.z) = at_switch;
    rig.Sim().SetPosition(start);
    rig.settings.CalStepImp.Set("4");
    rig.jog.Press(c.button);
    rig.jog.Release(c.button);
    WaitUntilEnded(rig.machine.TH2);

    const std::string where = JogButtonOf(c.button).name;
    std::vector<std::string> lines{"События системы...", kLimitSwitchMessage, "Сделать 4 шагов"};
    if (!c.refusal.empty()) lines.push_back(c.refusal);
    EXPECT_EQ(rig.Memo1.Lines(), lines) << where;
    const long long from = c.moved == c.closed ? at_switch : 0;
    EXPECT_EQ(rig.Sim().Position(c.moved), from + c.steps) << where;
    EXPECT_EQ(rig.Sim().StepEdges(c.moved), std::abs(c.steps)) << where;
    EXPECT_EQ(rig.jog.SwitchRefusals.load(), c.refusal.empty() ? 0 : 1) << where;
    EXPECT_EQ(rig.motion.StepsLeftHint.load(), kStepsUnbounded) << where;  // the refused move left no count
  }
}

TEST_P(ManualJogTest, ACountedMoveStopsAtTheSwitchItRunsOnto) {
  // The + switch of a 100 mm table closes beyond its last step; the move towards it ends there.
  rig_.settings.XSize.Set("100");
  rig_.machine.BindSignals();  // the simulated machine places its switches at each wiring
  const long long plus = rig_.Sim().Placement(SimAxis::X).plus_closed_at;
  rig_.Sim().SetPosition({plus - 3, 0, 0});
  rig_.settings.CalStepImp.Set("20000");
  Click(JogButton::CalLX);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), plus);
  EXPECT_EQ(rig_.Memo1.Last(), SwitchRefusal("X+", "X", "X-"));
  EXPECT_EQ(rig_.LogCount(kLimitSwitchMessage), 0);  // open when the move began
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), 3 * 0.1, 1e-9);

  rig_.settings.CalStepImp.Set("5");
  Click(JogButton::CalRX);  // off the switch, in full
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), plus - 5);
  EXPECT_EQ(rig_.Memo1.Last(), "Сделать 5 шагов");
  EXPECT_EQ(rig_.jog.SwitchRefusals.load(), 1);
}

TEST_P(ManualJogTest, TheSideOfAClosedSwitchHoldsWhileTheJogLeavesItAndFollowsOtherMovers) {
  // Deep in the - switch: a step off it leaves the switch closed, and the next move into it is still refused,
  // although the axis's last travel was +.
  const long long minus = rig_.Sim().Placement(SimAxis::X).minus_closed_at;
  rig_.Sim().SetPosition({minus - 3, 0, 0});
  rig_.settings.CalStepImp.Set("1");
  Click(JogButton::CalRX);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), minus - 3);
  Click(JogButton::CalLX);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), minus - 2);
  ASSERT_TRUE(rig_.Sim().LimitClosed(SimAxis::X));
  rig_.settings.CalStepImp.Set("4");
  Click(JogButton::CalRX);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), minus - 2);
  EXPECT_EQ(rig_.Memo1.Last(), SwitchRefusal("X-", "X", "X+"));

  // Another mover (the work) drives the axis onto the + switch: that is the switch's side now.
  const long long plus = rig_.Sim().Placement(SimAxis::X).plus_closed_at;
  rig_.Sim().SetPosition({plus - 1, 0, 0});
  rig_.motion.StepXPlus();
  ASSERT_TRUE(rig_.Sim().LimitClosed(SimAxis::X));
  Click(JogButton::CalLX);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), plus);
  EXPECT_EQ(rig_.Memo1.Last(), SwitchRefusal("X+", "X", "X-"));
  Click(JogButton::CalRX);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), plus - 4);
  EXPECT_EQ(rig_.jog.SwitchRefusals.load(), 3);
}

TEST_P(ManualJogTest, ATH2ErrorEndsTheMoveWithoutAStepAndIsLogged) {
  struct Case {
    const char* time_sleep;
    const char* delta;
    const char* imp;
    const char* xd;
    const char* message;
  };
  for (const Case& c : {Case{"abc", "0", "5", "0,1", "'abc' не является правильным целым числом"},
                        Case{"100", "0", "5x", "0,1", "'5x' не является правильным целым числом"},
                        Case{"100", "", "0", "0,1", "'' не является правильным числом с плавающей точкой"},
                        Case{"100", "1", "0", "0", "Floating point division by zero"},
                        Case{"100", "0,0", "0", "0", "Invalid floating point operation"},
                        Case{"100", "1e300", "0", "1e-300", "Invalid floating point operation"}}) {
    MotionRig rig;
    rig.settings.TimeSleep.Set(c.time_sleep);
    rig.settings.CalStepDelta.Set(Decimal(c.delta));
    rig.settings.CalStepImp.Set(c.imp);
    rig.settings.Xd.Set(Decimal(c.xd));
    rig.jog.Press(JogButton::CalLX);
    rig.jog.Release(JogButton::CalLX);
    WaitUntilEnded(rig.machine.TH2);
    EXPECT_EQ(rig.Memo1.Last(), Decimal(c.message)) << c.message;
    EXPECT_EQ(rig.Memo1.Count(), 2u) << c.message;
    EXPECT_EQ(rig.Sim().StepEdges(SimAxis::X), 0) << c.message;
  }
}

TEST_P(ManualJogTest, AStepSizeChangedDuringTheMoveIsLoggedAndStopsIt) {
  // The counted move reads Xd at each step; a text that stops converting ends the move at that step.
  rig_.settings.XSize.Set("1000000");  // the + switch out of reach, however far the move gets meanwhile
  rig_.settings.CalStepImp.Set("1000000");
  rig_.jog.Press(JogButton::CalLX);
  ASSERT_TRUE(Eventually([&] { return rig_.Sim().StepEdges(SimAxis::X) >= 5; }));
  rig_.settings.Xd.Set("x");
  WaitUntilEnded(rig_.machine.TH2);
  rig_.jog.Release(JogButton::CalLX);
  EXPECT_EQ(rig_.Memo1.Last(), "'x' не является правильным числом с плавающей точкой");
  EXPECT_LT(rig_.Sim().Position(SimAxis::X), 1000000);
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), rig_.Sim().Position(SimAxis::X) * 0.1, 1e-6);
}

TEST_P(ManualJogTest, HoldingStepsContinuouslyUntilTheRelease) {
  // Far from the switch, so only the release ends the run.
  const long long start = 100000;
  rig_.settings.XSize.Set("100000");  // the + switch a million steps out
  rig_.Sim().SetPosition({start, 0, 0});
  rig_.settings.TimeSleep.Set("20000");
  rig_.jog.Press(JogButton::CalRX);
  EXPECT_TRUE(rig_.jog.JogHeld.load());
  EXPECT_TRUE(rig_.motion.KlavT.Enabled());
  EXPECT_TRUE(rig_.machine.TH2.Stopped());  // both fields "0": no counted move

  rig_.jog.KlavTTimer();  // the hold interval has elapsed
  EXPECT_FALSE(rig_.jog.JogHeld.load());
  ASSERT_TRUE(Eventually([&] { return rig_.Sim().Position(SimAxis::X) <= start - 20; }));
  EXPECT_FALSE(rig_.motion.KlavT.Enabled());  // switched off by the passes

  rig_.jog.Release(JogButton::CalRX);
  rig_.machine.TH1.WaitFor();
  const long long moved = rig_.Sim().Position(SimAxis::X) - start;
  EXPECT_LE(moved, -20);
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), moved * 0.1, 1e-6);
  EXPECT_EQ(rig_.Memo1.Count(), 1u);
  // Released: no further step.
  const long long edges = rig_.Sim().StepEdges(SimAxis::X);
  rig_.jog.KlavTTimer();
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::X), edges);
}

TEST_P(ManualJogTest, HoldingRunsOntoTheLimitSwitchAndStopsThere) {
  rig_.jog.Press(JogButton::CalRX);
  rig_.jog.KlavTTimer();
  WaitUntilEnded(rig_.machine.TH1);  // ends by itself at the switch
  rig_.jog.Release(JogButton::CalRX);

  EXPECT_TRUE(rig_.Sim().LimitClosed(SimAxis::X));
  // The pass that finds the switch calls its step once more, which is refused: no step deeper into it.
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), rig_.Sim().Placement(SimAxis::X).minus_closed_at);
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), rig_.Sim().Position(SimAxis::X) * 0.1, 1e-9);
  EXPECT_EQ(rig_.LogCount(kLimitSwitchMessage), 1);
  EXPECT_EQ(rig_.Memo1.Last(), SwitchRefusal("X-", "X", "X+"));
}

TEST_P(ManualJogTest, TheHoldTimerDoesNothingWhenOffOrAfterTheRelease) {
  rig_.jog.Press(JogButton::CalLX);
  rig_.motion.KlavT.SwitchOff();  // a pass switched it off before the interval elapsed
  rig_.jog.KlavTTimer();
  EXPECT_TRUE(rig_.machine.TH1.Stopped());
  EXPECT_TRUE(rig_.jog.JogHeld.load());

  rig_.motion.KlavT.SwitchOn();
  rig_.jog.Release(JogButton::CalLX);
  EXPECT_FALSE(rig_.motion.KlavT.Enabled());
  rig_.jog.KlavTTimer();
  EXPECT_TRUE(rig_.machine.TH1.Stopped());
  EXPECT_EQ(rig_.Sim().StepEdges(SimAxis::X), 0);
}

TEST_P(ManualJogTest, ACountedMoveRearmsTheHoldTimerSoAHeldButtonGoesOnStepping) {
  rig_.settings.CalStepImp.Set("4");
  const std::uint64_t at_press = rig_.motion.KlavT.Generation();
  rig_.jog.Press(JogButton::CalUY);
  WaitUntilEnded(rig_.machine.TH2);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::Y), 4);
  EXPECT_TRUE(rig_.motion.KlavT.Enabled());
  // On after the move: the move rearmed it. How many flips that took depends on whether the press switched it
  // on before the move's first pass switched it off, which is the threads' race, not the rule.
  EXPECT_GT(rig_.motion.KlavT.Generation(), at_press);

  rig_.jog.KlavTTimer();  // two seconds after the first step, still held
  ASSERT_TRUE(Eventually([&] { return rig_.Sim().Position(SimAxis::Y) >= 10; }));
  rig_.jog.Release(JogButton::CalUY);
  rig_.machine.TH1.WaitFor();
  EXPECT_NEAR(rig_.motion.Position.PosY.load(), rig_.Sim().Position(SimAxis::Y) * 0.1, 1e-9);
}

TEST_P(ManualJogTest, APinTextThatDoesNotConvertMakesThePressDoNothing) {
  rig_.settings.CalStepImp.Set("3");
  rig_.machine.SignalPins.XStepPin.SetText("a");
  EXPECT_THROW(rig_.jog.Press(JogButton::CalLX), ConvertError);
  EXPECT_FALSE(rig_.jog.JogHeld.load());
  EXPECT_FALSE(rig_.motion.KlavT.Enabled());
  EXPECT_TRUE(rig_.machine.TH2.Stopped());
  EXPECT_TRUE(rig_.motion.CurrentAction.IsNil());
}

TEST_P(ManualJogTest, CalStopZeroesAndCountingGoesOnFromZero) {
  rig_.settings.CalStepImp.Set("5");
  Click(JogButton::CalLX);
  Click(JogButton::CalUY);
  EXPECT_GT(rig_.motion.Position.PosX.load(), 0.0);
  rig_.jog.ZeroPosition();
  EXPECT_EQ(rig_.motion.Position.PosX.load(), 0.0);
  EXPECT_EQ(rig_.motion.Position.PosY.load(), 0.0);
  Click(JogButton::CalRX);
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), -0.5, 1e-12);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), 0);
}

TEST_P(ManualJogTest, JogAndCountedMoveRunningAtOnceAgreeWithTheMachine) {
  // A long counted move on TH2, a continuous jog on TH1 with presses turning both threads' direction,
  // and the display reading all the while.
  const long long start = 100000;  // far from both switches
  rig_.settings.XSize.Set("100000");
  rig_.Sim().SetPosition({start, 0, 0});
  rig_.settings.Xd.Set(Decimal("0,25"));
  rig_.settings.TimeSleep.Set("2000");
  rig_.settings.CalStepImp.Set("3000");
  rig_.jog.Press(JogButton::CalLX);
  ASSERT_TRUE(Eventually([&] { return rig_.Memo1.Last() == "Сделать 3000 шагов"; }));
  rig_.settings.CalStepImp.Set("0");  // later presses ask for no counted move
  rig_.jog.KlavTTimer();
  PositionDisplay display(rig_.motion.Position);
  for (int i = 0; i < 200; ++i) {
    if (i % 2) {
      rig_.jog.Press(JogButton::CalLX);
    } else {
      rig_.jog.Press(JogButton::CalRX);
    }
    display.Sample();
    if (rig_.machine.TH1.Stopped()) rig_.jog.KlavTTimer();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  rig_.jog.Release(JogButton::CalLX);
  WaitUntilEnded(rig_.machine.TH2);
  rig_.machine.TH1.WaitFor();

  const long long moved = rig_.Sim().Position(SimAxis::X) - start;
  EXPECT_EQ(rig_.motion.Position.PosX.load(), moved * 0.25);
  EXPECT_EQ(rig_.LogCount(kLimitSwitchMessage), 0);
  EXPECT_GE(rig_.Sim().StepEdges(SimAxis::X), 3000);
  EXPECT_EQ(rig_.LogCount("Сделать 3000 шагов"), 1);
}

TEST_P(ManualJogTest, ManualMotionIsRefusedWhileTheGuardsFlagIsSet) {
  BoolField running{false};
  rig_.motion.ManualGuard.Bind(running, "busy");
  rig_.settings.CalStepImp.Set("4");
  rig_.jog.Press(JogButton::CalLX);  // held from before the run
  running.Set(true);
  rig_.jog.KlavTTimer();  // the hold interval elapses during the run: no continuous stepping starts
  EXPECT_TRUE(rig_.machine.TH1.Stopped());
  rig_.jog.Release(JogButton::CalLX);
  WaitUntilEnded(rig_.machine.TH2);
  const long long x = rig_.Sim().Position(SimAxis::X);

  for (int b = 0; b < 6; ++b) {
    const auto button = static_cast<JogButton>(b);
    SCOPED_TRACE(JogButtonOf(button).name);
    try {
      rig_.jog.Press(button);
      ADD_FAILURE() << "a press during a run was not refused";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "busy");
    }
    EXPECT_FALSE(rig_.jog.JogHeld.load());
    EXPECT_TRUE(rig_.machine.TH2.Stopped());
    rig_.jog.Release(button);
  }
  EXPECT_THROW(rig_.jog.RequestFixedStep("1"), Error);
  EXPECT_THROW(rig_.calibration.StartCalibration(), Error);
  EXPECT_TRUE(rig_.calibration.AutoCalibrateEnabled.Get());
  EXPECT_TRUE(rig_.calibration.PortChoiceEnabled.Get());
  EXPECT_TRUE(rig_.machine.TH1.Stopped());
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), x);

  running.Set(false);  // the run has ended: the jog moves again
  Click(JogButton::CalUY);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::Y), 4);
}

TEST_P(ManualJogTest, OneMoverPerAxisAHeldButtonWaitsForTheCountedMoveAndRefusesANewOne) {
  rig_.settings.CalStepImp.Set("300");
  rig_.settings.PulseUs.Set("100");
  rig_.motion.Pacer.SetClockOnly(true);
  // The counted move holds at its tenth wait until the hold interval has elapsed: the timer then always comes
  // while the move is under way.
  std::mutex mutex;
  std::condition_variable changed;
  int waits = 0;
  bool timer_done = false;
  SimulatedMachine* sim = &rig_.Sim();
  rig_.motion.Pacer.SetClockSink([&, sim](double us) {
    sim->AdvanceClock(us);
    std::unique_lock lock(mutex);
    if (++waits != 10) return;
    changed.notify_all();
    changed.wait(lock, [&] { return timer_done; });
  });
  rig_.jog.Press(JogButton::CalLX);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return waits >= 10; }));
  }
  rig_.jog.KlavTTimer();  // the hold interval elapses while the counted move still runs
  {
    std::lock_guard lock(mutex);
    timer_done = true;
  }
  changed.notify_all();
  WaitUntilEnded(rig_.machine.TH2);
  EXPECT_EQ(rig_.Sim().Position(SimAxis::X), 300) << "only the counted move stepped X";
  EXPECT_TRUE(rig_.machine.TH1.Stopped());

  rig_.jog.KlavTTimer();  // the next interval, the button still held: the held jog takes over
  ASSERT_TRUE(Eventually([&] { return rig_.Sim().Position(SimAxis::X) > 310; }));
  rig_.jog.Press(JogButton::CalLX);  // a second press asks for a counted move while the held jog steps
  EXPECT_EQ(rig_.LogCount(kCountedMoveRefused), 1);
  EXPECT_EQ(rig_.LogCount("Сделать 300 шагов"), 1);
  rig_.jog.Release(JogButton::CalLX);
  rig_.machine.TH1.WaitFor();
  EXPECT_TRUE(rig_.machine.TH2.Stopped());
  EXPECT_NEAR(rig_.motion.Position.PosX.load(), static_cast<double>(rig_.Sim().Position(SimAxis::X)) * 0.1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Separators, ManualJogTest, ::testing::Values(',', '.'));

}  // namespace
}  // namespace rzk

namespace rzk::testing {
namespace {

// With acceleration a held jog speeds up to its cruise and, released, brakes to its start speed within the
// distance its acceleration allows, losing no step on motors whose limits are the ramp's.
TEST(ManualJogRampTest, AReleasedJogStopsWithinTheBrakingDistance) {
  MotionRig rig;
  rig.settings.Xd.Set(Decimal("0,05"));
  rig.settings.XSize.Set("100000000");  // a busy host may look late: the switch is far beyond any jog here
  rig.RampOnMotorsOfItsLimits(10, 100, 500);
  rig.machine.BindSignals();
  const long long start = 1000000;
  rig.Sim().SetPosition({start, 0, 0});

  rig.jog.Press(JogButton::CalLX);
  rig.jog.KlavTTimer();
  // 9,9 mm of ramp at 0,05 mm a step: 2000 steps are well into the cruise.
  ASSERT_TRUE(Eventually([&] { return rig.Sim().Position(SimAxis::X) >= start + 2000; }));
  // The jog goes on stepping while the test looks: the release takes its speed somewhere between the two
  // readings around it.
  const long long before_release = rig.Sim().StepEdges(SimAxis::X);
  rig.jog.Release(JogButton::CalLX);
  const long long after_release = rig.Sim().StepEdges(SimAxis::X);
  WaitUntilEnded(rig.machine.TH1);

  const long long end = rig.Sim().StepEdges(SimAxis::X);
  const double braking_steps = (100.0 * 100 - 10 * 10) / (2 * 500 * 0.05);  // 198
  EXPECT_GE(end - before_release, 100) << "it slowed down rather than stop at once";
  EXPECT_LE(end - after_release, static_cast<long long>(braking_steps) + 2);
  EXPECT_EQ(rig.Sim().LostSteps(SimAxis::X), 0);
  EXPECT_NEAR(rig.motion.Position.PosX.load(), static_cast<double>(rig.Sim().Position(SimAxis::X) - start) * 0.05,
              1e-6);
}

// A second button during a counted move at cruise: the move brakes in its own direction, turns at its start
// speed and speeds up again, each step within the ramp's limits. Judged from the simulated machine's own
// position after every wait, not from the planner.
TEST(ManualJogRampTest, ASecondButtonDuringACountedMoveBrakesBeforeItTurns) {
  MotionRig rig;
  const double d = 0.05, v0 = 10, accel = 500;
  rig.settings.Xd.Set(Decimal("0,05"));
  rig.settings.XSize.Set("100000000");
  rig.RampOnMotorsOfItsLimits(v0, 100, accel);
  rig.machine.BindSignals();
  const long long start = 1000000;
  rig.Sim().SetPosition({start, 0, 0});
  // The move holds at its 2000th wait, well into its cruise, until the second button is down.
  std::mutex mutex;
  std::condition_variable changed;
  bool pressed = false;
  double now = 0;
  std::vector<std::pair<double, long long>> after_wait;  // the clock and X after each wait
  SimulatedMachine* sim = &rig.Sim();
  rig.motion.Pacer.SetClockSink([&, sim](double us) {
    sim->AdvanceClock(us);
    std::unique_lock lock(mutex);
    now += us * 1e-6;
    after_wait.emplace_back(now, sim->Position(SimAxis::X));
    if (after_wait.size() != 2000) return;
    changed.notify_all();
    changed.wait(lock, [&] { return pressed; });
  });
  rig.settings.CalStepImp.Set("4000");
  rig.jog.Press(JogButton::CalLX);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return after_wait.size() >= 2000; }));
  }
  rig.settings.CalStepImp.Set("0");  // the second press asks for no counted move of its own
  rig.jog.Press(JogButton::CalRX);
  {
    std::lock_guard lock(mutex);
    pressed = true;
  }
  changed.notify_all();
  rig.jog.Release(JogButton::CalRX);
  WaitUntilEnded(rig.machine.TH2);

  // Each step goes out right after a wait: its time is that wait's end, its direction the change of X by the
  // next wait (or by the end).
  std::vector<std::pair<double, int>> steps;
  after_wait.emplace_back(now, rig.Sim().Position(SimAxis::X));
  for (std::size_t k = 0; k + 1 < after_wait.size(); ++k)
    if (const long long moved = after_wait[k + 1].second - after_wait[k].second; moved != 0)
      steps.emplace_back(after_wait[k].first, moved > 0 ? 1 : -1);
  ASSERT_EQ(steps.size(), 4000u) << "every step of the move reached the motor";
  const double one_step = std::sqrt(v0 * v0 + 2 * accel * d);
  int turns = 0;
  double before = v0;
  for (std::size_t k = 1; k < steps.size(); ++k) {
    const double v = std::max(d / (steps[k].first - steps[k - 1].first), v0);
    if (steps[k].second != steps[k - 1].second) {
      ++turns;
      EXPECT_LE(before, one_step * (1 + 1e-9)) << "the step before the turn, " << k;
      EXPECT_LE(v, one_step * (1 + 1e-9)) << "the gap of the turn, " << k;
      before = v0;
      continue;
    }
    ASSERT_LE(std::fabs(v * v - before * before) / (2 * d), accel * (1 + 1e-9)) << "step " << k << " at " << v;
    before = v;
  }
  EXPECT_EQ(turns, 1);
  EXPECT_LT(rig.Sim().Position(SimAxis::X), start + 2000) << "the rest of the move went the new way";
  EXPECT_NEAR(rig.motion.Position.PosX.load(), static_cast<double>(rig.Sim().Position(SimAxis::X) - start) * d, 1e-6);
}

// A press while a released jog still brakes: the braking jog makes its braking distance to the start
// speed, losing no step, and the press then does what it asks.
TEST(ManualJogRampTest, APressWhileAJogBrakesLetsItFinishItsBraking) {
  MotionRig rig;
  rig.settings.Xd.Set(Decimal("0,05"));
  rig.settings.XSize.Set("100000000");
  rig.settings.CalStepImp.Set("3");  // a press makes a counted move of three steps
  rig.RampOnMotorsOfItsLimits(10, 100, 500);
  // Once braking, TH1 holds at its next wait until the test lets it go on: the press below then always
  // comes while the jog still brakes.
  std::mutex mutex;
  std::condition_variable released;
  bool hold = true;
  bool held = false;
  SimulatedMachine* sim = &rig.Sim();
  rig.motion.Pacer.SetClockSink([&, sim](double us) {
    sim->AdvanceClock(us);
    if (rig.motion.BrakeStepsLeft.load() <= 0) return;
    std::unique_lock lock(mutex);
    held = true;
    released.wait(lock, [&] { return !hold; });
  });
  rig.machine.BindSignals();
  const long long start = 1000000;
  rig.Sim().SetPosition({start, 0, 0});
  rig.settings.CalStepImp.Set("0");  // the held jog itself makes no counted move
  rig.jog.Press(JogButton::CalLX);
  rig.jog.KlavTTimer();
  ASSERT_TRUE(Eventually([&] { return rig.Sim().Position(SimAxis::X) >= start + 2000; }));  // cruising
  rig.jog.Release(JogButton::CalLX);
  const long long braking = rig.motion.BrakeStepsLeft.load();
  ASSERT_GT(braking, 100) << "released at cruise, it brakes over many steps";
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(mutex);
    return held;
  }));
  const long long at_press = rig.Sim().StepEdges(SimAxis::X);

  rig.settings.CalStepImp.Set("3");
  std::thread press([&] { rig.jog.Press(JogButton::CalUY); });
  {
    std::lock_guard lock(mutex);
    hold = false;
  }
  released.notify_all();
  press.join();
  rig.jog.Release(JogButton::CalUY);
  WaitUntilEnded(rig.machine.TH1);
  WaitUntilEnded(rig.machine.TH2);

  // The pass held at the gate had stepped already; the braking steps follow it.
  EXPECT_GE(rig.Sim().StepEdges(SimAxis::X) - at_press, braking - 1);
  EXPECT_EQ(rig.Sim().LostSteps(SimAxis::X), 0);
  EXPECT_EQ(rig.Sim().Position(SimAxis::Y), 3);
  EXPECT_EQ(rig.Sim().LostSteps(SimAxis::Y), 0);
  rig.motion.Pacer.SetClockSink([sim](double us) { sim->AdvanceClock(us); });
}

}  // namespace
}  // namespace rzk::testing
