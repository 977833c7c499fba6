#pragma once
// The core of the main window: every tab's model and the machine, for one process. The Qt window and rzk-cli
// are both views over it, and tests drive it without either.
//
// Construction makes every model with its start-up values (flags false, positions 0, slots nil, empty
// palettes, one white portal); FormCreate() then does what the window does when it is created: bind the
// signals from the pin settings, check the port connection, list the ports that answer, fill the portal grid
// and CurPortal. Members are public and named as the controls and globals they stand for; they are declared
// in the order they depend on each other, and destroyed in reverse, so no worker outlives what it uses.
#include <string>

#include "base/Error.h"
#include "base/TextLines.h"
#include "form/ColoursTab.h"
#include "form/DigitisationTab.h"
#include "form/ImageEditorTab.h"
#include "form/PaletteTab.h"
#include "form/PortalsTab.h"
#include "form/ProjectTab.h"
#include "form/ReductionTab.h"
#include "form/RunControl.h"
#include "machine/AutoCalibration.h"
#include "machine/Machine.h"
#include "machine/ManualJog.h"
#include "machine/Motion.h"
#include "machine/MotionSettings.h"
#include "machine/PositionDisplay.h"
#include "profile/MachineProfile.h"

namespace rzk {

struct FormOptions {
  std::string port = "sim";  // port back-end: "sim", "/dev/parportN" or "direct"
};

class FormModel {
 public:
  static constexpr const char* kFirstLogLine = "События системы...";
  // Tab shown at start: the third one, "Цвета".
  static constexpr int kStartTab = 2;

  // Throws Error when `options.port` names no back-end. A port that does not open is no exception:
  // FormCreate() then returns false.
  explicit FormModel(FormOptions options = {});
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;
  ~FormModel();

  // The window's creation sequence. Returns false when the port connection is not open; the caller then
  // shows StartupErrorText() in a box captioned "ERROR" and ends the program. The rest of the sequence is
  // carried out all the same.
  bool FormCreate();
  // Ends every worker and waits for them, so that none outlives what it uses; the port connection is freed
  // with the model. Called by the destructor too; a second call does nothing. UI thread.
  void FormDestroy();

  // "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = <code>".
  std::string StartupErrorText() const { return machine.StartupErrorText(); }

  const FormOptions options;

  TextLines Memo1{{kFirstLogLine}};
  MotionSettings Settings;
  Machine machine;
  MachinePosition Position;  // PosX, PosY, PosZ
  Motion motion{machine, Position};
  PositionDisplay Tablo{Position};
  ManualJog jog{motion};
  AutoCalibration calibration{motion};
  PortalsTab portals;
  MachineProfile profile;
  ImageEditorTab editor{Memo1};
  ColoursTab colours;
  PaletteTab palette{colours, portals};
  ReductionTab reduction{colours, portals};
  DigitisationTab digitisation{Settings, colours, palette, portals};
  ProjectTab project;
  RunControl run{motion, portals, project};

 private:
  bool destroyed_ = false;
};

}  // namespace rzk
