/*
 * Reads profiles and projects whose decimals may carry either separator. A profile goes through
 * three steps that must keep their order: its numbers are checked, the controller takes it in, and
 * the texts now in the settings fields and the portal grid are rewritten for this machine. A
 * project is opened first and its element sizes are checked and rewritten afterwards, so a bad
 * size throws with the project already open in the tab.
 */
#include "form/FilesOfAnyMachine.h"

#include <string_view>

#include "base/DecimalText.h"
#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/ProfileLayout.h"

namespace rzk {
namespace {

// The fallback handed to ReadString; it is no number text, so CheckKey can tell an absent key from
// a present one.
constexpr std::string_view kMissing = "\x01";

// SleepTime is checked as an integer and is left as it stands when the decimals are adopted.
bool IsDecimalKey(std::string_view key) { return key != "SleepTime"; }

// "Профиль "a.ini", раздел MechOptions, ключ Zd: <conversion error>".
void CheckKey(const PrivateProfile& profile, const std::string& path, std::string_view section, std::string_view key,
              bool decimal) {
  const std::string text = profile.ReadString(section, key, kMissing);
  if (text == kMissing) return;  // a missing key takes its default
  try {
    if (decimal)
      StrToFloat(WithMachineSeparator(text));
    else
      StrToInt(text);
  } catch (const ConvertError& e) {
    throw ConvertError(Tr("Профиль \"%1\", раздел %2, ключ %3: %4", {path, section, key, e.what()}));
  }
}

// Of the LPT boxes only the names serve here, as keys of whole numbers. A portal count of 2 checks
// X, Y and Z for n = 1 and 2, six keys; a count below 1 checks none.
void CheckProfileNumbers(const PrivateProfile& profile, const std::string& path, PinSettings& pins) {
  for (const auto* keys : {&MechOptionKeys(), &OtherKeys()})
    for (const SettingKey& key : *keys) CheckKey(profile, path, key.section, key.key, IsDecimalKey(key.key));
  for (const auto& [name, box] : LptOptionBoxes(pins)) CheckKey(profile, path, kLptOptionsSection, name, false);
  const int count = profile.ReadInteger(kPortalsSection, kPortalCountKey, kPortalCountFallback);
  for (int n = 1; n <= count; ++n)
    for (const char* suffix : {"X", "Y", "Z"}) CheckKey(profile, path, kPortalsSection, PortalKeyName(n, suffix), true);
}

// Rewrites what the load left in the fields and the grid, so it has to run after it.
void AdoptProfileDecimals(Controller& controller) {
  for (const auto* keys : {&MechOptionKeys(), &OtherKeys()})
    for (const SettingKey& key : *keys) {
      TextField& field = controller.Settings.*key.field;
      if (IsDecimalKey(key.key)) field.Set(WithMachineSeparator(field.Get()));
    }
  StringGrid& grid = controller.portals.sgPortals;
  for (int row = 1; row <= controller.portals.PortalCount(); ++row)
    for (int col : {PortalTable::kXCol, PortalTable::kYCol, PortalTable::kZCol})
      grid.SetCell(col, row, WithMachineSeparator(grid.Cell(col, row)));
}

// Checked before anything is loaded, so that a refused profile changes nothing.
void CheckProfile(Controller& controller, const std::string& path) {
  CheckProfileNumbers(ReadMachineProfileFile(path), path, controller.machine.SignalPins);
}

}  // namespace

void LoadProfileOfAnyMachine(Controller& controller, const std::string& path) {
  CheckProfile(controller, path);
  controller.LoadProfile(path);
  AdoptProfileDecimals(controller);
  controller.machine.BindSignals();  // the simulator places its limit switches from the step sizes
}

void ReadProfileOfAnyMachine(Controller& controller, const std::string& path) {
  CheckProfile(controller, path);
  controller.ReadProfile(path);
  AdoptProfileDecimals(controller);
}

void OpenProjectOfAnyMachine(ProjectTab& tab, const std::string& path) {
  tab.OpenProject(path);
  const struct {
    TextField* field;
    const char* element;
    const char* attribute;
  } values[] = {
      {&tab.EX, "ElemSize", "exsize"},
      {&tab.EY, "ElemSize", "eysize"},
      {&tab.EZ, "ElemSize", "ezsize"},
      {&tab.ED, "ElemSize", "dsize"},
  };
  for (const auto& value : values) {
    // The header's xsize and ysize are left to the matrix choice, which mends a wrong row length.
    const std::string text = WithMachineSeparator(value.field->Get());
    try {
      StrToFloat(text);
    } catch (const ConvertError& e) {
      throw ConvertError(
          Tr("Файл проекта \"%1\", элемент %2, атрибут %3: %4", {path, value.element, value.attribute, e.what()}));
    }
    // Set only once the text has parsed: a refused size stays as it was read, while those before
    // it in the table are already converted.
    value.field->Set(text);
  }
}

}  // namespace rzk
