#include "machine/SignalDisplay.h"

#include "base/Error.h"

namespace rzk {
namespace {

SwitchState StateOf(const PredicateSlot& active) {
  if (!active.IsBound()) return SwitchState::Unbound;
  try {
    return active() ? SwitchState::Closed : SwitchState::Open;
  } catch (const Error&) {
    return SwitchState::Unbound;  // unbound between the look and the call
  }
}

}  // namespace

void SignalDisplay::Refresh() {
  XLimit.Set(StateOf(slots_.XLimitActive));
  YLimit.Set(StateOf(slots_.YLimitActive));
  ZLimit.Set(StateOf(slots_.ZLimitActive));
  // The gripper is an output: its pin is read back and compared with the level that closes it.
  const SignalWire wire = slots_.Wiring()[Signal::Control1];
  const SignalPredicate* high = wire.pin > 0 ? slots_.PinIsHighRoutine(wire.pin) : nullptr;
  if (!high || !slots_.Control1On.IsBound()) {
    Gripper.Set(SwitchState::Unbound);
  } else {
    Gripper.Set((*high)() == (wire.level == 1) ? SwitchState::Closed : SwitchState::Open);
  }
}

}  // namespace rzk
