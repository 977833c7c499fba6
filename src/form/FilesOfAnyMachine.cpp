#include "form/FilesOfAnyMachine.h"

#include <string_view>

#include "base/DecimalText.h"
#include "profile/MachineProfile.h"
#include "profile/ProfileLayout.h"
#include "project/ProjectLoading.h"
#include "project/ProjectSchema.h"

namespace rzk {
namespace {

void AdoptProfileDecimals(Controller& controller) {
  for (const auto* keys : {&MechOptionKeys(), &OtherKeys()})
    for (const SettingKey& key : *keys) {
      TextField& field = controller.Settings.*key.field;
      if (HoldsDecimal(key)) field.Set(WithMachineSeparator(field.Get()));
    }
  StringGrid& grid = controller.portals.Rows;
  for (int row = 1; row <= controller.portals.PortalCount(); ++row)
    for (int col : {PortalTable::kXCol, PortalTable::kYCol, PortalTable::kZCol})
      grid.SetCell(col, row, WithMachineSeparator(grid.Cell(col, row)));
}

// Checked before anything is loaded, so that a refused profile changes nothing.
void CheckProfile(Controller& controller, const std::string& path) {
  RefuseKeysThatReadAsNoNumber(ReadMachineProfileFile(path), path, controller.machine.SignalPins);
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
    std::string_view attribute;
  } values[] = {
      {&tab.EX, schema::elem_size::kExsize},
      {&tab.EY, schema::elem_size::kEysize},
      {&tab.EZ, schema::elem_size::kEzsize},
      {&tab.ED, schema::elem_size::kDsize},
  };
  for (const auto& value : values) {
    // The header's xsize and ysize are left to the matrix choice, which mends a wrong row length.
    const std::string text = WithMachineSeparator(value.field->Get());
    ReadElemSize(*tab.Project(), value.attribute, text);
    value.field->Set(text);
  }
}

}  // namespace rzk
