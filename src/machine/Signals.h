#pragma once
// The machine's logical signals and their binding to pins. Motion and work code call the signal slots
// (XStepToggle, XDirPlus, XLimitActive, ...) and never deal with pins or polarity; BindSignals fills the
// slots from the "LPT пины" boxes.
//
// A slot holds a bound operation: a pointer to an immutable routine object that lives as long as the
// SignalSlots (or, for a routine set from outside, as long as its owner keeps it). A slot may be replaced at
// any time from any thread and called from any thread at the same time: the replacement is one atomic
// store, and a caller runs either the old routine or the new one, never a mix.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "base/Mutex.h"
#include "machine/PinSettings.h"
#include "machine/Pins.h"

namespace rzk {

// A routine with no arguments and no result, bound to its object.
class SignalAction {
 public:
  virtual ~SignalAction() = default;
  virtual void operator()() const = 0;
};

// A routine with no arguments and a Boolean result, bound to its object.
class SignalPredicate {
 public:
  virtual ~SignalPredicate() = default;
  virtual bool operator()() const = 0;
};

// A slot for a SignalAction; nil until set.
class ActionSlot {
 public:
  explicit ActionSlot(const char* name) : name_(name) {}
  ActionSlot(const ActionSlot&) = delete;
  ActionSlot& operator=(const ActionSlot&) = delete;

  // Runs the routine. Throws Error "Сигнал <name> не назначен" when the slot is nil, so a worker ends with
  // that message in the event log instead of crashing.
  void operator()() const;
  // `action` (may be nullptr) must outlive every call that may still load it.
  void Set(const SignalAction* action) { action_.store(action, std::memory_order_release); }
  const SignalAction* Get() const { return action_.load(std::memory_order_acquire); }
  bool IsBound() const { return Get() != nullptr; }
  const char* Name() const { return name_; }

 private:
  const char* name_;
  std::atomic<const SignalAction*> action_{nullptr};
};

// A slot for a SignalPredicate; nil until set.
class PredicateSlot {
 public:
  explicit PredicateSlot(const char* name) : name_(name) {}
  PredicateSlot(const PredicateSlot&) = delete;
  PredicateSlot& operator=(const PredicateSlot&) = delete;

  // Throws Error "Сигнал <name> не назначен" when the slot is nil.
  bool operator()() const;
  void Set(const SignalPredicate* predicate) { predicate_.store(predicate, std::memory_order_release); }
  const SignalPredicate* Get() const { return predicate_.load(std::memory_order_acquire); }
  bool IsBound() const { return Get() != nullptr; }
  const char* Name() const { return name_; }

 private:
  const char* name_;
  std::atomic<const SignalPredicate*> predicate_{nullptr};
};

// The twelve signals in binding order.
enum class Signal { XStep, YStep, ZStep, XDir, YDir, ZDir, Control1, Control2, XLimit, YLimit, ZLimit, Enable };
inline constexpr std::size_t kSignalCount = 12;

// How one signal is bound: its pin and its level box ("1" gives 1, any other text 0). pin 0: never bound.
struct SignalWire {
  int pin = 0;
  int level = 0;
  bool operator==(const SignalWire&) const = default;
};

// The binding of all twelve signals as the slots hold it.
struct SignalWiring {
  std::array<SignalWire, kSignalCount> wires{};
  const SignalWire& operator[](Signal signal) const { return wires[static_cast<std::size_t>(signal)]; }
  SignalWire& operator[](Signal signal) { return wires[static_cast<std::size_t>(signal)]; }
  bool operator==(const SignalWiring&) const = default;
};

class SignalSlots {
 public:
  // The routines act on `pins`, which must outlive this object.
  explicit SignalSlots(PinOperations& pins);
  ~SignalSlots();
  SignalSlots(const SignalSlots&) = delete;
  SignalSlots& operator=(const SignalSlots&) = delete;

  // Step outputs: invert the step pin, one edge = one step.
  ActionSlot XStepToggle{"XStepToggle"};
  ActionSlot YStepToggle{"YStepToggle"};
  ActionSlot ZStepToggle{"ZStepToggle"};
  // Direction outputs: drive the pin to the level for + or - travel.
  ActionSlot XDirPlus{"XDirPlus"};
  ActionSlot XDirMinus{"XDirMinus"};
  ActionSlot YDirPlus{"YDirPlus"};
  ActionSlot YDirMinus{"YDirMinus"};
  ActionSlot ZDirPlus{"ZDirPlus"};
  ActionSlot ZDirMinus{"ZDirMinus"};
  // Control outputs: drive to the active level (On) or the other level (Off). Control 1 is the gripper.
  ActionSlot Control1On{"Control1On"};
  ActionSlot Control1Off{"Control1Off"};
  ActionSlot Control2On{"Control2On"};
  ActionSlot Control2Off{"Control2Off"};
  // Inputs: the pin is at the level at which the switch counts as active.
  PredicateSlot XLimitActive{"XLimitActive"};
  PredicateSlot YLimitActive{"YLimitActive"};
  PredicateSlot ZLimitActive{"ZLimitActive"};
  PredicateSlot EnableActive{"EnableActive"};

  // Reads the boxes of `settings` signal by signal in binding order (X, Y, Z step; X, Y, Z direction;
  // control 1, 2; X, Y, Z limit; enable) and rebinds each signal:
  //  - a pin text that is not an integer throws ConvertError ("'x' не является правильным целым числом"): the
  //    signals before it are already bound anew, it and those after it keep their binding;
  //  - an integer outside the pins the signal accepts (output pins for steps, directions and controls;
  //    1..17 for limits and enable) leaves that signal as it was and goes on;
  //  - otherwise the level is 1 exactly when the level box's text is "1", and the slots get the routines
  //    of that pin: step Toggle; DirPlus/ControlOn SetHigh at level 1, SetLow at 0; DirMinus/ControlOff the
  //    other one; limits and enable PinIsHigh at level 1, PinIsLow at 0.
  // Safe while other threads call the slots. Calls to BindSignals itself must not overlap.
  void BindSignals(const PinSettings& settings);

  // All slots nil, wiring cleared (the start-up reset).
  void Reset();

  // The wiring the slots hold now. Thread-safe.
  SignalWiring Wiring() const;

  // The pin model's routines fixed to one pin; nullptr for a pin that the operation does not serve
  // (changes: output pins only; queries: 1..17).
  const SignalAction* TogglePinRoutine(int pin) const;
  const SignalAction* SetPinHighRoutine(int pin) const;
  const SignalAction* SetPinLowRoutine(int pin) const;
  const SignalPredicate* PinIsHighRoutine(int pin) const;
  const SignalPredicate* PinIsLowRoutine(int pin) const;

 private:
  class PinChange;
  class PinQuery;
  void SetWire(Signal signal, SignalWire wire);

  std::vector<std::unique_ptr<PinChange>> toggle_, set_high_, set_low_;  // index: pin, nullptr if not served
  std::vector<std::unique_ptr<PinQuery>> is_high_, is_low_;
  mutable Mutex wiring_mutex_;
  SignalWiring wiring_ GUARDED_BY(wiring_mutex_);
};

}  // namespace rzk
