#pragma once
// The position bar above the tabs: `XTablo`, `YTablo`, `ZTablo`, refreshed by `TimerTablo` every 300 ms.
#include <string>

#include "base/Observable.h"
#include "machine/MachinePosition.h"

namespace rzk {

// A position as the bar shows it: to the nearest thousandth (a half goes to the even neighbour), then the
// general number format with the current decimal separator ("12,345", "-0,1", "0"). Thread-safe.
std::string PositionText(double position);

// One reading of the three positions, with the texts the bar shows for them.
struct PositionSample {
  double x = 0, y = 0, z = 0;
  std::string x_text = "0", y_text = "0", z_text = "0";
};

class PositionDisplay {
 public:
  static constexpr int kTimerTabloIntervalMs = 300;

  // `position` must outlive the display.
  explicit PositionDisplay(const MachinePosition& position) : position_(position) {}

  TextField XTablo{"0"};
  TextField YTablo{"0"};
  TextField ZTablo{"0"};

  // Reads the position once, writes it into the bar's three texts and returns it. Every other readout of the
  // position (the live view) shows such a sample, so it and the bar never disagree: during motion the bar is
  // at most as old as the last sample, and a view that samples more often brings the bar along. A field
  // notifies only when its text changes, so an idle machine costs the window nothing. Any thread; the window
  // calls it from its 300 ms timer.
  PositionSample Sample();

 private:
  const MachinePosition& position_;
};

}  // namespace rzk
