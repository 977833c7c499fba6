/*
 * Checks the text typed into a pace edit before it reaches MotionSettings. One table ties an
 * edit's name to its caption, its field and the kind of check it needs, and the functions that
 * take a name look it up there. EnterPaceText either stores the text and clears Message, or leaves
 * the field as it was and puts the reason in Message.
 */
#include "form/PaceEdits.h"

#include <cmath>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

namespace {

// Chooses the check: Start and Max are also compared with the other speed of their axis, while
// Pulse and Accel need only a number above 0. Pulse therefore serves the backlash and homing edits
// as well.
enum class Role { Pulse, Start, Max, Accel };

// The fields are pointers to members, so the constant table holds no settings object and is
// applied to settings_ at the time of use. A row with the role Start or Max must have both start
// and max set, since EnterPaceText follows them without a null check; the other rows leave them
// null.
struct PaceEdit {
  const char* name;
  const char* caption;  // as the operator reads it in a message
  TextField MotionSettings::*field;
  Role role;
  TextField MotionSettings::*start;  // the start and maximum speed of the edit's axis (speeds only)
  TextField MotionSettings::*max;
};

using S = MotionSettings;
// A new row is enough for EnterPaceText, Field and Names to know the edit. The order of the rows
// is the order of Names().
constexpr PaceEdit kEdits[] = {
    {"PulseUs", TrMark("Импульс, мкс"), &S::PulseUs, Role::Pulse, nullptr, nullptr},
    {"XStartSpeed", TrMark("Начальная скорость X, мм/с"), &S::XStartSpeed, Role::Start, &S::XStartSpeed, &S::XMaxSpeed},
    {"XMaxSpeed", TrMark("Наибольшая скорость X, мм/с"), &S::XMaxSpeed, Role::Max, &S::XStartSpeed, &S::XMaxSpeed},
    {"XAcceleration", TrMark("Ускорение X, мм/с²"), &S::XAcceleration, Role::Accel, nullptr, nullptr},
    {"YStartSpeed", TrMark("Начальная скорость Y, мм/с"), &S::YStartSpeed, Role::Start, &S::YStartSpeed, &S::YMaxSpeed},
    {"YMaxSpeed", TrMark("Наибольшая скорость Y, мм/с"), &S::YMaxSpeed, Role::Max, &S::YStartSpeed, &S::YMaxSpeed},
    {"YAcceleration", TrMark("Ускорение Y, мм/с²"), &S::YAcceleration, Role::Accel, nullptr, nullptr},
    {"ZStartSpeed", TrMark("Начальная скорость Z, мм/с"), &S::ZStartSpeed, Role::Start, &S::ZStartSpeed, &S::ZMaxSpeed},
    {"ZMaxSpeed", TrMark("Наибольшая скорость Z, мм/с"), &S::ZMaxSpeed, Role::Max, &S::ZStartSpeed, &S::ZMaxSpeed},
    {"ZAcceleration", TrMark("Ускорение Z, мм/с²"), &S::ZAcceleration, Role::Accel, nullptr, nullptr},
    // What the drivers need and homing: each a number above 0 once set. How they go together (a seek no
    // slower than its latch) is the move's question, as it is for the speeds.
    {"StepPulseUs", TrMark("Импульс шага драйвера, мкс"), &S::StepPulseUs, Role::Pulse, nullptr, nullptr},
    {"DirSetupUs", TrMark("Направление до шага, мкс"), &S::DirSetupUs, Role::Pulse, nullptr, nullptr},
    {"XBacklash", TrMark("Люфт X, мм"), &S::XBacklash, Role::Pulse, nullptr, nullptr},
    {"YBacklash", TrMark("Люфт Y, мм"), &S::YBacklash, Role::Pulse, nullptr, nullptr},
    {"ZBacklash", TrMark("Люфт Z, мм"), &S::ZBacklash, Role::Pulse, nullptr, nullptr},
    {"XHomeSeek", TrMark("Поиск нуля X, мм/с"), &S::XHomeSeek, Role::Pulse, nullptr, nullptr},
    {"XHomeLatch", TrMark("Касание нуля X, мм/с"), &S::XHomeLatch, Role::Pulse, nullptr, nullptr},
    {"XHomePullOff", TrMark("Отход от нуля X, мм"), &S::XHomePullOff, Role::Pulse, nullptr, nullptr},
    {"YHomeSeek", TrMark("Поиск нуля Y, мм/с"), &S::YHomeSeek, Role::Pulse, nullptr, nullptr},
    {"YHomeLatch", TrMark("Касание нуля Y, мм/с"), &S::YHomeLatch, Role::Pulse, nullptr, nullptr},
    {"YHomePullOff", TrMark("Отход от нуля Y, мм"), &S::YHomePullOff, Role::Pulse, nullptr, nullptr},
    {"ZHomeSeek", TrMark("Поиск нуля Z, мм/с"), &S::ZHomeSeek, Role::Pulse, nullptr, nullptr},
    {"ZHomeLatch", TrMark("Касание нуля Z, мм/с"), &S::ZHomeLatch, Role::Pulse, nullptr, nullptr},
    {"ZHomePullOff", TrMark("Отход от нуля Z, мм"), &S::ZHomePullOff, Role::Pulse, nullptr, nullptr},
};

// The name must match exactly, case included; an unknown one throws and does not fall back to some
// field.
const PaceEdit& EditNamed(const std::string& name) {
  for (const PaceEdit& edit : kEdits)
    if (name == edit.name) return edit;
  throw Error(Tr("Нет поля темпа %1", {name}));
}

// True, with the number, when the text reads as a finite one.
bool ReadNumber(const std::string& text, double& value) { return TryStrToFloat(text, value) && std::isfinite(value); }

}  // namespace

// An empty text skips the checks and is stored, which is how a value is unset. Other text is
// stored as typed, not reformatted from the number read.
bool PaceEdits::EnterPaceText(const std::string& name, const std::string& text) {
  const PaceEdit& edit = EditNamed(name);
  const std::string caption = Translated(edit.caption);
  if (!text.empty()) {
    double value = 0;
    std::string refusal;
    if (!ReadNumber(text, value)) {
      refusal = Tr("%1: '%2' — не число; значение не изменено", {caption, text});
    } else if (!(value > 0)) {
      refusal = Tr("%1: нужно число больше нуля, а не %2; значение не изменено", {caption, text});
    } else if (edit.role == Role::Start || edit.role == Role::Max) {
      // The other speed of the same axis, as it stands now. If it is empty or does not read as a
      // number it sets no bound, so the two can be filled in either order. Equal speeds pass. With
      // 5 and 10 stored, a start of 20 is refused until the maximum has been raised, so going to
      // 20 and 40 means entering 40 first.
      const std::string other = (settings_.*(edit.role == Role::Start ? edit.max : edit.start)).Get();
      double bound = 0;
      if (ReadNumber(other, bound)) {
        if (edit.role == Role::Start && value > bound)
          refusal = Tr("%1: %2 больше наибольшей скорости %3; значение не изменено", {caption, text, other});
        if (edit.role == Role::Max && value < bound)
          refusal = Tr("%1: %2 меньше начальной скорости %3; значение не изменено", {caption, text, other});
      }
    }
    // Nothing has been written up to here, so a refusal leaves the old value in force.
    if (!refusal.empty()) {
      Message.Set(refusal);
      return false;
    }
  }
  (settings_.*edit.field).Set(text);
  // Takes away the refusal of an earlier entry, which no longer applies.
  Message.Set("");
  return true;
}

// Only "1" counts as on. The field is set only when the state changes, so switching off a field
// that holds some other text leaves that text alone.
void PaceEdits::EnterSoftLimits(bool on) {
  if (on != (settings_.SoftLimits.Get() == "1")) settings_.SoftLimits.Set(on ? "1" : "");
}

// Gives the field of settings_ itself, not a copy; a value set through it does not pass the checks
// of EnterPaceText.
TextField& PaceEdits::Field(const std::string& name) { return settings_.*EditNamed(name).field; }

// Built once, on the first call, and kept to the end of the program, so the reference stays valid
// for the caller.
const std::vector<std::string>& PaceEdits::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const PaceEdit& edit : kEdits) all.emplace_back(edit.name);
    return all;
  }();
  return names;
}

}  // namespace rzk
