#pragma once
// The position bar above the tabs: `XTablo`, `YTablo`, `ZTablo`, refreshed by `TimerTablo` every 300 ms.
#include <string>

#include "base/Observable.h"
#include "machine/MachinePosition.h"

namespace rzk {

// A position as the bar shows it: to the nearest thousandth (a half goes to the even neighbour), then the
// general number format with the current decimal separator ("12,345", "-0,1", "0"). Thread-safe.
std::string PositionText(double position);

class PositionDisplay {
 public:
  static constexpr int kTimerTabloIntervalMs = 300;

  // `position` must outlive the display.
  explicit PositionDisplay(const MachinePosition& position) : position_(position) {}

  TextField XTablo{"0"};
  TextField YTablo{"0"};
  TextField ZTablo{"0"};

  // `TimerTabloTimer`: writes the three positions. A field notifies only when its text changes, so an idle
  // machine costs the window nothing. Safe from any thread; the window calls it from its 300 ms timer.
  void TimerTabloTimer();

 private:
  const MachinePosition& position_;
};

}  // namespace rzk
