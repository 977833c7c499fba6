// The demo profile shipped in data/profiles must drive the simulated machine as it stands.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/NumberText.h"
#include "base/TextLines.h"
#include "machine/Machine.h"
#include "profile/MachineProfile.h"
#include "sim/SimulatedPort.h"
#include "support/SeparatorScope.h"
#include "support/SourceTree.h"

namespace rzk {
namespace {

const std::string kDemoProfile = testing::DemoProfile();

TEST(DemoProfileTest, WiresTheSimulatedMachineWithDistinctPortals) {
  // Stays in force to the end of the test, because the StrToFloat calls further down read the same
  // decimals as the load does.
  const testing::SeparatorScope point('.');  // the demo writes its decimals with a point
  {
    MotionSettings motion;
    TextLines memo;
    SimulatedMachine simulator(motion);
    // The simulator is declared before the machine and so is destroyed after it; the machine's
    // hooks are made from its address.
    Machine machine(MakeSimulatedPort(simulator), motion, memo, SimulatorHooks(&simulator));
    machine.BindSignals();
    machine.FillPortList();
    PortalTable portals;
    // The test makes no BindSignals call of its own after Load; rebinding is handed over here as a
    // callback. It captures the machine by reference, so the machine has to outlive the profile.
    MachineProfile profile(motion, machine.SignalPins, portals, [&] { machine.BindSignals(); });
    profile.Load(kDemoProfile);

    const SignalWiring wiring = machine.Signals.Wiring();
    struct Case {
      Signal signal;
      int pin;
      int level;
    };
    for (const Case& c : {Case{Signal::XStep, 2, 0}, Case{Signal::YStep, 4, 0}, Case{Signal::ZStep, 6, 0},
                          Case{Signal::XDir, 3, 1}, Case{Signal::YDir, 5, 1}, Case{Signal::ZDir, 7, 1},
                          Case{Signal::Control1, 8, 1}, Case{Signal::Control2, 9, 1}, Case{Signal::XLimit, 10, 0},
                          Case{Signal::YLimit, 11, 0}, Case{Signal::ZLimit, 12, 0}, Case{Signal::Enable, 13, 0}}) {
      EXPECT_EQ(wiring[c.signal].pin, c.pin) << static_cast<int>(c.signal);
      // For the three step signals only the pin is compared: the 0 given as their level in the
      // table is not read. XDir, for example, must match both pin 3 and level 1.
      if (c.signal != Signal::XStep && c.signal != Signal::YStep && c.signal != Signal::ZStep) {
        EXPECT_EQ(wiring[c.signal].level, c.level) << static_cast<int>(c.signal);
      }
    }
    // At the start position no limit switch is closed, so the machine can move at once.
    EXPECT_FALSE(machine.Signals.XLimitActive());
    EXPECT_FALSE(machine.Signals.YLimitActive());
    EXPECT_FALSE(machine.Signals.ZLimitActive());

    // A step size of 0 fails here, while a TimeSleep of 0 passes below.
    for (const TextField* field : {&motion.Xd, &motion.Yd, &motion.Zd}) EXPECT_GT(StrToFloat(field->Get()), 0.0);
    EXPECT_GE(StrToInt(motion.TimeSleep.Get()), 0);

    const int count = portals.PortalCount();
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 6);
    std::set<TColor> colors;
    std::set<std::string> labels;
    for (int row = 1; row <= count; ++row) {
      // A portal is looked up by its number as a row index.
      EXPECT_EQ(StrToInt(portals.Rows.Cell(PortalTable::kNumberCol, row)), row);
      for (int col : {PortalTable::kXCol, PortalTable::kYCol, PortalTable::kZCol}) {
        const double mm = StrToFloat(portals.Rows.Cell(col, row));
        EXPECT_GE(mm, 0.0);
        // Each coordinate is held to the size of its own axis, and both ends are allowed: 0 and
        // the full size pass.
        EXPECT_LE(mm, StrToFloat(col == PortalTable::kXCol   ? motion.XSize.Get()
                                 : col == PortalTable::kYCol ? motion.YSize.Get()
                                                             : motion.ZSize.Get()));
      }
      colors.insert(portals.PortalColor(rzk::PortalRow(row)));
      labels.insert(portals.Rows.Cell(PortalTable::kLabelCol, row));
    }
    // A set drops duplicates, so its size equals the count only if no two portals share a value: 4
    // portals with one colour repeated would give 3.
    EXPECT_EQ(colors.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(count));
    // Compared byte for byte, so a label read in the wrong encoding fails here.
    EXPECT_EQ(portals.Rows.Cell(PortalTable::kLabelCol, 1), "Красный");
  }
}

}  // namespace
}  // namespace rzk
