#pragma once
// The pin wiring of the test rigs and benchmarks: each signal on its own pin, as a real machine would be
// wired. Steps and directions on the data register (2-7), the controls on 8 and 9, the limit switches and
// the enable input on status pins. Only the boxes' texts are set; the caller binds them.
#include "base/ItemList.h"
#include "machine/PinSettings.h"

namespace rzk::testing {

// `gripper_closes_high`: control 1 (the gripper) is active at level 1; otherwise its level box keeps its text.
inline void WireEachSignalOnItsOwnPin(PinSettings& pins, bool gripper_closes_high) {
  pins.XStepPin.SetText("2");
  pins.XDirPin.SetText("3");
  pins.YStepPin.SetText("4");
  pins.YDirPin.SetText("5");
  pins.ZStepPin.SetText("6");
  pins.ZDirPin.SetText("7");
  pins.Cntrl1Pin.SetText("8");
  if (gripper_closes_high) pins.Cntrl1Level.SetText("1");
  pins.Cntrl2Pin.SetText("9");
  for (ItemList* level : {&pins.XDirLevel, &pins.YDirLevel, &pins.ZDirLevel}) level->SetText("1");
  pins.XKPin.SetText("10");
  pins.YKPin.SetText("12");
  pins.ZKPin.SetText("13");
  pins.EnablePin.SetText("15");
}

}  // namespace rzk::testing
