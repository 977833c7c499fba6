// The Z move to the travel height. Unlike a pass it loops until it arrives, one Z step per busy-wait, so the
// caller (a pass, or the start on the UI thread) waits for it.
#include <cmath>

#include "project/WorkCycle.h"
#include "project/WorkSettingText.h"

namespace rzk {

void WorkCycle::GoToFlatLevel() {
  const MotionSettings& settings = machine_.Mechanics;
  std::atomic<double>& z = motion_.Position.PosZ;
  for (;;) {
    // Both read afresh at every step, as the operator may change them while Z moves.
    const long double flat_level = IntOf(tab_.FlatLevel.Get(), "FlatLevel");
    const long double zd = ArrivalStep(Axis::Z);
    if (!(std::fabs(z.load() - flat_level) > zd)) return;
    if (LimitActive()) {
      thread_.PauseRun();
      machine_.EventLog.Add(kLimitSwitchMessage);
      SetStatus(kLimitSwitchMessage);
      return;
    }
    const long long left =
        StepsLeftAfterNext(static_cast<double>(z.load() - flat_level), settings.StepSize(Axis::Z).ForWork());
    if (z.load() - flat_level > zd) motion_.Step(Axis::Z, Travel::Minus, left);
    if (z.load() - flat_level < -zd) motion_.Step(Axis::Z, Travel::Plus, left);
    motion_.Pacer.Wait();
  }
}

}  // namespace rzk
