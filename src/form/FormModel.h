#pragma once
// The core of the main window: the controller (form/Controller.h), which it holds, and every tab's model
// over it, for one process. The Qt window and rzk-cli are both views over it, and tests drive it without either.
//
// Construction makes every model with its start-up values (flags false, positions 0, slots nil, empty
// palettes, one white portal); FormCreate() then does what the window does when it is created, the
// controller's start-up. Members are public and named as the controls and globals they stand for; they are
// declared in the order they depend on each other, and destroyed in reverse, so no worker outlives what it
// uses. The controller's members are reachable under their own names too (Settings, machine, portals …), as
// the window's tabs know them.
#include <string>

#include "base/Messages.h"
#include "base/TextLines.h"
#include "form/ColoursTab.h"
#include "form/Controller.h"
#include "form/DigitisationTab.h"
#include "form/ImageEditorTab.h"
#include "form/PaceEdits.h"
#include "form/PaletteTab.h"
#include "form/ProjectTab.h"
#include "form/ReductionTab.h"
#include "form/RunControl.h"

namespace rzk {

struct FormOptions {
  std::string port = "sim";  // port back-end: "sim", "/dev/parportN" or "direct"
};

// Said when a jog button, a counted move or auto-calibration is pressed while a project runs.
inline constexpr const char* kManualMotionDuringRunText = TrMark(
    "Идёт работа по проекту: ручные перемещения и калибровка запрещены, пока работа не закончена или не "
    "остановлена кнопкой \"Стоп\"");

class FormModel {
 public:
  // Tab shown at start: the third one, "Цвета".
  static constexpr int kStartTab = 2;

  // Throws Error when `options.port` names no back-end. A port that does not open is no exception:
  // FormCreate() then returns false.
  explicit FormModel(FormOptions options = {});
  ~FormModel();
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;

  // The window's creation sequence, Controller::Start. Returns false when the port connection is not open;
  // the caller then shows StartupErrorText() in a box captioned "ERROR" and ends the program. The rest of
  // the sequence is carried out all the same.
  bool FormCreate() { return controller.Start(); }
  // Ends every worker and waits for them, so that none outlives what it uses; the port connection is freed
  // with the model. Called by the destructor too; a second call does nothing. UI thread.
  void FormDestroy() { controller.Stop(); }

  // As the controller's (form/Controller.h).
  bool Start() { return controller.Start(); }
  void Stop() { controller.Stop(); }
  void LoadProfile(const std::string& path) { controller.LoadProfile(path); }
  void ReadProfile(const std::string& path) { controller.ReadProfile(path); }
  std::string StartupErrorText() const { return controller.StartupErrorText(); }
  SimulatedMachine* Simulator() { return controller.Simulator(); }
  const SimulatedMachine* Simulator() const { return controller.Simulator(); }

  const FormOptions options;
  // Declared before the tabs, so destroyed after them.
  Controller controller;

  TextLines& Memo1 = controller.Memo1;
  MotionSettings& Settings = controller.Settings;
  Machine& machine = controller.machine;
  MachinePosition& Position = controller.Position;
  Motion& motion = controller.motion;
  PositionDisplay& Tablo = controller.Tablo;
  SignalDisplay& SwitchLamps = controller.SwitchLamps;
  ManualJog& jog = controller.jog;
  AutoCalibration& calibration = controller.calibration;
  PortalsTab& portals = controller.portals;
  MachineProfile& profile = controller.profile;

  PaceEdits pace{Settings};
  ImageEditorTab editor{Memo1};
  ColoursTab colours{Memo1};
  PaletteTab palette{colours, portals};
  ReductionTab reduction{colours, portals};
  DigitisationTab digitisation{Settings, colours, palette, portals};
  ProjectTab project{Settings};
  RunControl run{motion, portals, project};

 private:
  double iterations_per_us_ = 0;  // of the pulse loop, for the estimate; 0 until measured
};

}  // namespace rzk
