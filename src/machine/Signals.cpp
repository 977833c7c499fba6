/*
 * Connects named machine signals to pin operations chosen at run time. The SignalSlots constructor
 * builds one routine object per pin and operation, and BindSignals reads the pin and level
 * settings and points each slot at the matching routine, so rebinding swaps pointers and creates
 * nothing. Calling a slot runs its routine, which goes through PinOperations to the port; an
 * unbound slot throws Error instead. The pin and level behind each signal are kept separately
 * under a mutex, for readers such as the signal lamps.
 */
#include "machine/Signals.h"

#include <string>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

namespace {

[[noreturn]] void ThrowUnbound(const char* name) { throw Error(Tr("Сигнал %1 не назначен", {name})); }

}  // namespace

void ActionSlot::operator()() const {
  // The slot is read once into a local, so the pointer tested is the pointer called even if
  // another thread rebinds the slot in between.
  const SignalAction* action = Get();
  if (!action) ThrowUnbound(name_);
  (*action)();
}

bool PredicateSlot::operator()() const {
  const SignalPredicate* predicate = Get();
  if (!predicate) ThrowUnbound(name_);
  return (*predicate)();
}

// One pin change fixed to its pin.
class SignalSlots::PinChange : public SignalAction {
 public:
  enum class Kind { Toggle, SetHigh, SetLow };
  PinChange(PinOperations& pins, Kind kind, int pin) : pins_(pins), kind_(kind), pin_(pin) {}
  void operator()() const override {
    switch (kind_) {
      case Kind::Toggle:
        pins_.TogglePin(pin_);
        break;
      case Kind::SetHigh:
        pins_.SetPinHigh(pin_);
        break;
      case Kind::SetLow:
        pins_.SetPinLow(pin_);
        break;
    }
  }

 private:
  PinOperations& pins_;
  Kind kind_;
  int pin_;
};

// One pin query fixed to its pin.
class SignalSlots::PinQuery : public SignalPredicate {
 public:
  PinQuery(PinOperations& pins, bool high, int pin) : pins_(pins), high_(high), pin_(pin) {}
  // One class serves both questions: with `high_` false and the pin low, false == false answers
  // true.
  bool operator()() const override { return pins_.PinIsHigh(pin_) == high_; }

 private:
  PinOperations& pins_;
  bool high_;
  int pin_;
};

SignalSlots::SignalSlots(PinOperations& pins) {
  // 18 entries, so that a pin number is its own index; entry 0 stays null.
  const std::size_t size = kLastPin + 1;
  toggle_.resize(size);
  set_high_.resize(size);
  set_low_.resize(size);
  is_high_.resize(size);
  is_low_.resize(size);
  for (int pin = kFirstPin; pin <= kLastPin; ++pin) {
    const auto index = static_cast<std::size_t>(pin);
    // Input pins 10 to 13 and 15 keep null entries in the three change tables, but can still be
    // queried.
    if (IsOutputPin(pin)) {
      toggle_[index] = std::make_unique<PinChange>(pins, PinChange::Kind::Toggle, pin);
      set_high_[index] = std::make_unique<PinChange>(pins, PinChange::Kind::SetHigh, pin);
      set_low_[index] = std::make_unique<PinChange>(pins, PinChange::Kind::SetLow, pin);
    }
    is_high_[index] = std::make_unique<PinQuery>(pins, true, pin);
    is_low_[index] = std::make_unique<PinQuery>(pins, false, pin);
  }
}

SignalSlots::~SignalSlots() = default;

namespace {
template <class Routine>
const Routine* RoutineAt(const std::vector<std::unique_ptr<Routine>>& table, int pin) {
  if (pin < kFirstPin || pin > kLastPin) return nullptr;
  return table[static_cast<std::size_t>(pin)].get();
}
}  // namespace

const SignalAction* SignalSlots::TogglePinRoutine(int pin) const { return RoutineAt(toggle_, pin); }
const SignalAction* SignalSlots::SetPinHighRoutine(int pin) const { return RoutineAt(set_high_, pin); }
const SignalAction* SignalSlots::SetPinLowRoutine(int pin) const { return RoutineAt(set_low_, pin); }
const SignalPredicate* SignalSlots::PinIsHighRoutine(int pin) const { return RoutineAt(is_high_, pin); }
const SignalPredicate* SignalSlots::PinIsLowRoutine(int pin) const { return RoutineAt(is_low_, pin); }

// Unbinds the slots first and clears the wiring afterwards. The two are not one atomic step, so a
// reader may briefly see the old wiring beside empty slots.
void SignalSlots::Reset() {
  for (ActionSlot* slot : {&XStepToggle, &YStepToggle, &ZStepToggle, &XDirPlus, &XDirMinus, &YDirPlus, &YDirMinus,
                           &ZDirPlus, &ZDirMinus, &Control1On, &Control1Off, &Control2On, &Control2Off})
    slot->Set(nullptr);
  for (PredicateSlot* slot : {&XLimitActive, &YLimitActive, &ZLimitActive, &EnableActive}) slot->Set(nullptr);
  MutexLock lock(wiring_mutex_);
  wiring_ = SignalWiring{};
}

SignalWiring SignalSlots::Wiring() const {
  MutexLock lock(wiring_mutex_);
  return wiring_;
}

void SignalSlots::SetWire(Signal signal, SignalWire wire) {
  MutexLock lock(wiring_mutex_);
  wiring_[signal] = wire;
}

// Binds the signals one after another in table order, each from the current texts of its boxes.
// Signals handled before a conversion error keep their new binding.
void SignalSlots::BindSignals(const PinSettings& settings) {
  enum class Role { Step, Output, Input };
  struct Binding {
    Signal signal;
    const ItemList& pin_box;
    const ItemList* level_box;
    Role role;
    ActionSlot* first;   // step toggle, DirPlus or ControlOn
    ActionSlot* second;  // DirMinus or ControlOff
    PredicateSlot* query;
  };
  const Binding bindings[] = {
      {Signal::XStep, settings.XStepPin, nullptr, Role::Step, &XStepToggle, nullptr, nullptr},
      {Signal::YStep, settings.YStepPin, nullptr, Role::Step, &YStepToggle, nullptr, nullptr},
      {Signal::ZStep, settings.ZStepPin, nullptr, Role::Step, &ZStepToggle, nullptr, nullptr},
      {Signal::XDir, settings.XDirPin, &settings.XDirLevel, Role::Output, &XDirPlus, &XDirMinus, nullptr},
      {Signal::YDir, settings.YDirPin, &settings.YDirLevel, Role::Output, &YDirPlus, &YDirMinus, nullptr},
      {Signal::ZDir, settings.ZDirPin, &settings.ZDirLevel, Role::Output, &ZDirPlus, &ZDirMinus, nullptr},
      {Signal::Control1, settings.Cntrl1Pin, &settings.Cntrl1Level, Role::Output, &Control1On, &Control1Off, nullptr},
      {Signal::Control2, settings.Cntrl2Pin, &settings.Cntrl2Level, Role::Output, &Control2On, &Control2Off, nullptr},
      {Signal::XLimit, settings.XKPin, &settings.XKLevel, Role::Input, nullptr, nullptr, &XLimitActive},
      {Signal::YLimit, settings.YKPin, &settings.YKLevel, Role::Input, nullptr, nullptr, &YLimitActive},
      {Signal::ZLimit, settings.ZKPin, &settings.ZKLevel, Role::Input, nullptr, nullptr, &ZLimitActive},
      {Signal::Enable, settings.EnablePin, &settings.EnableLevel, Role::Input, nullptr, nullptr, &EnableActive},
  };
  for (const Binding& binding : bindings) {
    const int pin = StrToInt(binding.pin_box.Text());  // throws: this signal and the rest stay as they were
    // An input may use any of the 17 pins, since an output pin can be read back as well. A refused
    // number leaves the signal's earlier slots and wire untouched and the loop goes on.
    const bool accepted = binding.role == Role::Input ? IsPortPin(pin) : IsOutputPin(pin);
    if (!accepted) continue;
    // Anything but exactly "1" counts as level 0, and so does a step signal, which has no level
    // box.
    const int level = binding.level_box && binding.level_box->Text() == "1" ? 1 : 0;
    switch (binding.role) {
      case Role::Step:
        binding.first->Set(TogglePinRoutine(pin));
        break;
      case Role::Output:
        // The level belongs to the first action and the second gets the opposite. With XDir on pin
        // 3 at level 1, XDirPlus drives pin 3 high and XDirMinus drives it low; level 0 swaps
        // them.
        binding.first->Set(level ? SetPinHighRoutine(pin) : SetPinLowRoutine(pin));
        binding.second->Set(level ? SetPinLowRoutine(pin) : SetPinHighRoutine(pin));
        break;
      case Role::Input:
        // The limit or enable signal is active when its pin is at the configured level, so level 0
        // selects the query that is true for a low pin.
        binding.query->Set(level ? PinIsHighRoutine(pin) : PinIsLowRoutine(pin));
        break;
    }
    // Recorded after the slots are set, and just for accepted pins, so a wire with a pin above 0
    // belongs to a signal that has been bound.
    SetWire(binding.signal, SignalWire{pin, level});
  }
}

}  // namespace rzk
