#pragma once
// `PosX`, `PosY`, `PosZ`: the machine position in mm, counted from the steps made since the last zeroing, each
// weighted by the step size in force at that step. Nothing reads the machine's real position; the counters
// are only as true as the steps that were made.
//
// Thread-safe: the step operations of several stepping threads add to the same axis, the display and the
// portal table read it, the zero button clears it. Each add is one atomic read-modify-write, so no step is
// ever lost from the count.
#include <atomic>

namespace rzk {

struct MachinePosition {
  std::atomic<double> PosX{0.0};
  std::atomic<double> PosY{0.0};
  std::atomic<double> PosZ{0.0};

  // The jog panel's "0" (ManualJog::ZeroPosition): all three to 0 together. Motion is not affected; counting goes on
  // from 0.
  void Zero() {
    PosX.store(0.0);
    PosY.store(0.0);
    PosZ.store(0.0);
  }
};

}  // namespace rzk
