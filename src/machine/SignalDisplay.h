#pragma once
// The switch lamps of the position bar: each limit switch open or closed and the gripper open or closed, read
// from the port each time the bar is refreshed. A signal with no pin shows as unbound.
#include "base/Observable.h"
#include "machine/Signals.h"

namespace rzk {

enum class SwitchState { Unbound, Open, Closed };

class SignalDisplay {
 public:
  // `signal_slots` must outlive the display.
  explicit SignalDisplay(const SignalSlots& signal_slots) : slots_(signal_slots) {}

  Field<SwitchState> XLimit{SwitchState::Unbound};
  Field<SwitchState> YLimit{SwitchState::Unbound};
  Field<SwitchState> ZLimit{SwitchState::Unbound};
  // Closed while control output 1 is at its active level, as the work cycle leaves it holding a tile.
  Field<SwitchState> Gripper{SwitchState::Unbound};

  // Reads the four signals; a field notifies only when its state changes. Safe from any thread.
  void Refresh();

 private:
  const SignalSlots& slots_;
};

}  // namespace rzk
