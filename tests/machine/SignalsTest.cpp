/*
 * Checks how the texts of the settings boxes become signal slots that drive or read port pins.
 * BindSignals reads a pin and, where there is one, a level for each signal and puts a matching
 * routine into its slots; calling a slot then reaches the in-memory port through PinOperations and
 * the connection. Box changes have no effect until the next binding. The tests cover the defaults,
 * the choice of routine, the resulting register values, refused or unreadable pin texts, and slots
 * that are unbound or set by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../lptio/RecordingPortBackend.h"
#include "base/Error.h"
#include "machine/Signals.h"

namespace rzk {
namespace {

using testing::RecordingPortBackend;

// Declaration order matters: pins refers to the connection and to the chooser inside settings, and
// slots is built on pins. Each member must come after those it uses. The connection owns the
// backend; port only points to it.
struct SignalRig {
  PinSettings settings;
  RecordingPortBackend* port;
  TLptPortConnection connection;
  PinOperations pins{connection, settings.PortAddress};
  SignalSlots slots{pins};

  SignalRig() : SignalRig(std::make_unique<RecordingPortBackend>()) {}

 private:
  // The raw pointer is taken before the move, which works because port is declared ahead of
  // connection.
  explicit SignalRig(std::unique_ptr<RecordingPortBackend> backend)
      : port(backend.get()), connection(std::move(backend)) {}
};

TEST(PinSettingsTest, BoxesOfferTheirPinsAndStartAtTheFormDefaults) {
  PinSettings settings;
  const std::vector<std::string> outputs = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "14", "16", "17"};
  std::vector<std::string> all;
  for (int pin = 1; pin <= 17; ++pin) all.push_back(std::to_string(pin));
  const auto boxes = settings.NamedBoxes();
  // Twelve pin boxes and nine level boxes: the three step signals have no level. The port chooser
  // is not among them.
  ASSERT_EQ(boxes.size(), 21u);
  for (const auto& [name, box] : boxes) {
    SCOPED_TRACE(name);
    const bool level = name.find("Level") != std::string::npos;
    // The second letter K marks the limit switch boxes. Their level boxes match too, so the checks
    // below test level first.
    const bool input = name[1] == 'K' || name.rfind("Enable", 0) == 0;
    const std::vector<std::string> levels = {"0", "1"};
    // Input signals may use any of the 17 pins, since an output pin can be read as well; output
    // signals get only the 12 pins that can be driven.
    EXPECT_EQ(box->Items(), level ? levels : input ? all : outputs);
    EXPECT_EQ(box->Text(), level ? "0" : "1");
  }
  EXPECT_EQ(settings.PortAddress.Count(), 0);
}

TEST(BindSignalsTest, EverySlotGetsTheRoutineOfItsPinAndLevel) {
  struct Expect {
    // Must be spelled as in the actions or queries table below, because a name found in neither is
    // skipped by both loops.
    const char* slot_name;
    const char* routine;  // "toggle", "high", "low", "is high", "is low"
    int pin;
  };
  struct Case {
    const char* box;
    const char* pin;
    const char* level_box;
    const char* level;
    std::vector<Expect> expected;
  };
  // Only the exact text "1" selects high for plus travel, on, or active. "0", an empty text and "
  // 1" all select low, and the opposite slot of a pair gets the opposite routine.
  const Case cases[] = {
      {"XStepPin", "2", nullptr, nullptr, {{"XStepToggle", "toggle", 2}}},
      {"ZStepPin", "14", nullptr, nullptr, {{"ZStepToggle", "toggle", 14}}},
      {"XDirPin", "3", "XDirLevel", "1", {{"XDirPlus", "high", 3}, {"XDirMinus", "low", 3}}},
      {"XDirPin", "3", "XDirLevel", "0", {{"XDirPlus", "low", 3}, {"XDirMinus", "high", 3}}},
      {"XDirPin", "3", "XDirLevel", "", {{"XDirPlus", "low", 3}, {"XDirMinus", "high", 3}}},
      {"XDirPin", "3", "XDirLevel", " 1", {{"XDirPlus", "low", 3}, {"XDirMinus", "high", 3}}},
      {"YDirPin", "16", "YDirLevel", "1", {{"YDirPlus", "high", 16}, {"YDirMinus", "low", 16}}},
      {"ZDirPin", "17", "ZDirLevel", "1", {{"ZDirPlus", "high", 17}, {"ZDirMinus", "low", 17}}},
      {"Cntrl1Pin", "8", "Cntrl1Level", "1", {{"Control1On", "high", 8}, {"Control1Off", "low", 8}}},
      {"Cntrl2Pin", "9", "Cntrl2Level", "0", {{"Control2On", "low", 9}, {"Control2Off", "high", 9}}},
      {"XKPin", "11", "XKLevel", "0", {{"XLimitActive", "is low", 11}}},
      {"YKPin", "12", "YKLevel", "1", {{"YLimitActive", "is high", 12}}},
      {"ZKPin", "5", "ZKLevel", "1", {{"ZLimitActive", "is high", 5}}},
      {"EnablePin", "15", "EnableLevel", "0", {{"EnableActive", "is low", 15}}},
  };
  for (const Case& test : cases) {
    // Step cases have a null level, which must not reach the string concatenation.
    SCOPED_TRACE(std::string(test.box) + "=" + test.pin + " " + (test.level ? test.level : "-"));
    SignalRig rig;
    for (const auto& [name, box] : rig.settings.NamedBoxes()) {
      if (name == test.box) box->SetText(test.pin);
      // The null test comes first because comparing a std::string with a null pointer is
      // undefined.
      if (test.level_box && name == test.level_box) box->SetText(test.level);
    }
    rig.slots.BindSignals(rig.settings);
    const std::pair<const char*, const ActionSlot*> actions[] = {
        {"XStepToggle", &rig.slots.XStepToggle}, {"ZStepToggle", &rig.slots.ZStepToggle},
        {"XDirPlus", &rig.slots.XDirPlus},       {"XDirMinus", &rig.slots.XDirMinus},
        {"YDirPlus", &rig.slots.YDirPlus},       {"YDirMinus", &rig.slots.YDirMinus},
        {"ZDirPlus", &rig.slots.ZDirPlus},       {"ZDirMinus", &rig.slots.ZDirMinus},
        {"Control1On", &rig.slots.Control1On},   {"Control1Off", &rig.slots.Control1Off},
        {"Control2On", &rig.slots.Control2On},   {"Control2Off", &rig.slots.Control2Off}};
    const std::pair<const char*, const PredicateSlot*> queries[] = {{"XLimitActive", &rig.slots.XLimitActive},
                                                                    {"YLimitActive", &rig.slots.YLimitActive},
                                                                    {"ZLimitActive", &rig.slots.ZLimitActive},
                                                                    {"EnableActive", &rig.slots.EnableActive}};
    for (const Expect& expect : test.expected) {
      const std::string routine = expect.routine;
      for (const auto& [name, slot] : actions) {
        if (std::string(name) != expect.slot_name) continue;
        // Any word other than toggle or high is taken as low.
        const SignalAction* want = routine == "toggle" ? rig.slots.TogglePinRoutine(expect.pin)
                                   : routine == "high" ? rig.slots.SetPinHighRoutine(expect.pin)
                                                       : rig.slots.SetPinLowRoutine(expect.pin);
        // Without this, an unbound slot and a missing routine would compare equal as two nulls.
        ASSERT_NE(want, nullptr);
        // Comparing addresses is enough: the lookup hands out the same routine object for a given
        // pin and action, so both pin and level are checked at once.
        EXPECT_EQ(slot->Get(), want) << name;
      }
      for (const auto& [name, slot] : queries) {
        if (std::string(name) != expect.slot_name) continue;
        const SignalPredicate* want =
            routine == "is high" ? rig.slots.PinIsHighRoutine(expect.pin) : rig.slots.PinIsLowRoutine(expect.pin);
        EXPECT_EQ(slot->Get(), want) << name;
      }
    }
  }
}

TEST(BindSignalsTest, SlotsDriveThePinsAsBound) {
  SignalRig rig;
  rig.settings.XDirPin.SetText("3");
  rig.settings.XDirLevel.SetText("1");
  rig.settings.ZStepPin.SetText("14");
  rig.settings.XKPin.SetText("11");
  rig.settings.XKLevel.SetText("0");
  rig.slots.BindSignals(rig.settings);
  // Pin 3 is bit 0x02 of the data register, so plus sets it and minus clears it again.
  rig.slots.XDirPlus();
  EXPECT_EQ(rig.port->registers[0x30], 0x02);
  rig.slots.XDirMinus();
  EXPECT_EQ(rig.port->registers[0x30], 0x00);
  // Pin 14 is bit 0x02 of the control register; the toggle turns 0C into 0E and keeps the other
  // bits.
  rig.port->registers[0x32] = 0x0C;
  rig.slots.ZStepToggle();
  EXPECT_EQ(rig.port->registers[0x32], 0x0E);
  // Pin 11 is inverted, so a set bit 0x80 means low, and low is the active level bound here.
  rig.port->registers[0x31] = 0x80;  // pin 11 low
  EXPECT_TRUE(rig.slots.XLimitActive());
  rig.port->registers[0x31] = 0x00;
  EXPECT_FALSE(rig.slots.XLimitActive());
}

TEST(BindSignalsTest, ABoxChangedAfterTheBindingTakesEffectOnlyAtTheNextOne) {
  SignalRig rig;
  rig.settings.YDirPin.SetText("3");
  rig.settings.YDirLevel.SetText("1");
  rig.slots.BindSignals(rig.settings);
  rig.settings.YDirPin.SetText("5");
  rig.settings.YDirLevel.SetText("0");
  rig.slots.YDirPlus();
  EXPECT_EQ(rig.port->registers[0x30], 0x02);  // still pin 3, still high for + travel
  rig.slots.BindSignals(rig.settings);
  rig.slots.YDirMinus();
  // Pin 5 adds 0x08 to the 0x02 left by pin 3: rebinding does not put the old pin back.
  EXPECT_EQ(rig.port->registers[0x30], 0x0A);  // now pin 5, high for - travel
}

TEST(BindSignalsTest, FormDefaultsBindEverySlotToPinOne) {
  SignalRig rig;
  rig.slots.BindSignals(rig.settings);
  EXPECT_EQ(rig.slots.XStepToggle.Get(), rig.slots.TogglePinRoutine(1));
  EXPECT_EQ(rig.slots.XDirPlus.Get(), rig.slots.SetPinLowRoutine(1));  // low for + travel
  EXPECT_EQ(rig.slots.Control1On.Get(), rig.slots.SetPinLowRoutine(1));
  EXPECT_EQ(rig.slots.ZLimitActive.Get(), rig.slots.PinIsLowRoutine(1));
  EXPECT_EQ(rig.slots.EnableActive.Get(), rig.slots.PinIsLowRoutine(1));
  for (const SignalWire& wire : rig.slots.Wiring().wires) EXPECT_EQ(wire, (SignalWire{1, 0}));
}

// A number that converts but is not allowed for the signal is passed over without an error, and
// the remaining signals are still bound. Output signals refuse the status pins 10 and 15; inputs
// refuse only numbers outside 1 to 17.
TEST(BindSignalsTest, PinOutsideTheAcceptedOnesLeavesThatSignalAsItWas) {
  struct Case {
    const char* box;
    const char* text;
    Signal signal;
  };
  const Case cases[] = {{"XStepPin", "10", Signal::XStep},
                        {"YDirPin", "15", Signal::YDir},
                        {"Cntrl1Pin", "0", Signal::Control1},
                        {"XKPin", "18", Signal::XLimit},
                        {"EnablePin", "-1", Signal::Enable}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.box);
    SignalRig rig;
    // The first binding uses pin 2, or 13 for the X limit and the enable input. The second uses 4
    // and 12, so every accepted signal visibly changes its pin.
    for (const auto& [name, box] : rig.settings.NamedBoxes())
      if (name.find("Pin") != std::string::npos) box->SetText("2");
    rig.settings.XKPin.SetText("13");
    rig.settings.EnablePin.SetText("13");
    rig.slots.BindSignals(rig.settings);
    const SignalWiring before = rig.slots.Wiring();
    const SignalAction* step_before = rig.slots.XStepToggle.Get();
    for (const auto& [name, box] : rig.settings.NamedBoxes()) {
      if (name.find("Pin") == std::string::npos) continue;
      box->SetText(name == test.box ? test.text : "4");
    }
    // These two lines overwrite what the loop just set, so they must repeat the choice of the
    // refused text.
    rig.settings.XKPin.SetText(std::string(test.box) == "XKPin" ? test.text : "12");
    rig.settings.EnablePin.SetText(std::string(test.box) == "EnablePin" ? test.text : "12");
    rig.slots.BindSignals(rig.settings);
    const SignalWiring after = rig.slots.Wiring();
    for (std::size_t i = 0; i < kSignalCount; ++i) {
      if (static_cast<Signal>(i) == test.signal) {
        EXPECT_EQ(after.wires[i], before.wires[i]) << i;
      } else {
        EXPECT_NE(after.wires[i].pin, before.wires[i].pin) << i;
      }
    }
    // The slot itself must also keep its routine, not just the recorded wiring.
    if (test.signal == Signal::XStep) {
      EXPECT_EQ(rig.slots.XStepToggle.Get(), step_before);
    }
  }
}

// Binding is not all or nothing. Signals are taken in order, steps before directions, and each
// takes effect at once, so those ahead of the bad text are already changed when the error leaves
// BindSignals.
TEST(BindSignalsTest, PinTextThatDoesNotConvertStopsTheBindingThere) {
  SignalRig rig;
  rig.slots.BindSignals(rig.settings);  // everything on pin 1
  rig.settings.XStepPin.SetText("2");
  rig.settings.ZStepPin.SetText("4");
  rig.settings.XDirPin.SetText("abc");
  rig.settings.YDirPin.SetText("5");
  rig.settings.EnablePin.SetText("15");
  try {
    rig.slots.BindSignals(rig.settings);
    // FAIL returns from the test, so the wiring checks below run only after the expected error.
    FAIL() << "no error";
  } catch (const ConvertError& error) {
    EXPECT_STREQ(error.what(), "'abc' не является правильным целым числом");
  }
  // X and Z step have moved to pins 2 and 4. X direction and the later signals stay on pin 1 from
  // the first binding, although the Y direction and enable texts were valid.
  const SignalWiring wiring = rig.slots.Wiring();
  EXPECT_EQ(wiring[Signal::XStep].pin, 2);
  EXPECT_EQ(wiring[Signal::ZStep].pin, 4);
  EXPECT_EQ(wiring[Signal::XDir].pin, 1);
  EXPECT_EQ(wiring[Signal::YDir].pin, 1);
  EXPECT_EQ(wiring[Signal::Enable].pin, 1);
  EXPECT_EQ(rig.slots.XStepToggle.Get(), rig.slots.TogglePinRoutine(2));
  EXPECT_EQ(rig.slots.YDirPlus.Get(), rig.slots.SetPinLowRoutine(1));
}

// Calling an unbound slot throws an Error that carries the slot's name, for actions and predicates
// alike.
TEST(SignalSlotTest, NilSlotNamesItselfInsteadOfCrashing) {
  SignalRig rig;
  EXPECT_FALSE(rig.slots.XStepToggle.IsBound());
  try {
    rig.slots.XStepToggle();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Сигнал XStepToggle не назначен");
  }
  EXPECT_THROW(rig.slots.ZLimitActive(), Error);
  rig.slots.BindSignals(rig.settings);
  EXPECT_TRUE(rig.slots.ZLimitActive.IsBound());
  // Reset empties the slots and also returns the recorded wiring to its default value.
  rig.slots.Reset();
  EXPECT_FALSE(rig.slots.ZLimitActive.IsBound());
  EXPECT_EQ(rig.slots.Wiring(), SignalWiring{});
}

TEST(SignalSlotTest, SlotTakesAnyRoutine) {
  struct Count : SignalAction {
    // Mutable because the call operator is const in the base class.
    mutable int calls = 0;
    // The slot calls this very object through the pointer given to Set. It is declared before the
    // rig and therefore outlives the slot that points to it.
    void operator()() const override { ++calls; }
  } count;
  SignalRig rig;
  rig.slots.Control2On.Set(&count);
  rig.slots.Control2On();
  rig.slots.Control2On();
  EXPECT_EQ(count.calls, 2);
  // A routine set by hand replaces the pin access entirely, so nothing reaches the port.
  EXPECT_TRUE(rig.port->writes.empty());
}

}  // namespace
}  // namespace rzk
