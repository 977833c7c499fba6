#pragma once
// The controller of one process: the event log, the mechanics settings, the machine on its port (pins, signal
// slots, the three stepping threads), the head's position and its display, the jog and calibration panels,
// the portal table and the machine profile. The window's FormModel, every rzk-cli verb that drives or reads the
// machine, the demonstration, the test rigs above the machine layer and the benchmarks make it here, so they
// all start the machine alike.
//
// Start-up (Start), in the order of the window's creation:
//   1. bind the signals from the pin settings: at that moment the form defaults, every signal on pin 1;
//   2. check the port connection; the caller reports StartupErrorText() when it is not open, the rest of the
//      sequence is carried out all the same;
//   3. list the ports that pass the presence test (ComboBox1). The test writes 0, $55 and $AA to the data
//      register; with every signal still on pin 1, a control pin, those patterns step nothing, on a real
//      machine as on the simulated one;
//   4. fill PortalNumbers from the portal table.
// Only after Start may a profile (LoadProfile) or a test's wiring put the signals on data pins. Loading the
// profile first would wire the step pins before the presence test, which would then step the axes.
//
// Members are public and named as the controls and globals they stand for; they are declared in the order
// they depend on each other and destroyed in reverse, and Stop ends every worker before anything goes.
// Thread-safety: as the members'; Start, LoadProfile and Stop belong to the thread that owns the controller.
#include <memory>
#include <string>
#include <string_view>

#include "base/Messages.h"
#include "base/TextLines.h"
#include "form/PortalsTab.h"
#include "machine/AutoCalibration.h"
#include "machine/Machine.h"
#include "machine/MachinePosition.h"
#include "machine/ManualJog.h"
#include "machine/Motion.h"
#include "machine/MotionSettings.h"
#include "machine/PositionDisplay.h"
#include "machine/SignalDisplay.h"
#include "profile/MachineProfile.h"
#include "sim/SimulatedMachine.h"

namespace rzk {

class Controller {
 public:
  static constexpr const char* kFirstLogLine = TrMark("События системы...");

  // `port` as for the --port option: "sim", "/dev/parportN" or "direct". Throws Error when it names no
  // back-end; a port that does not open is no exception (Start then returns false).
  explicit Controller(std::string_view port = "sim");
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;
  ~Controller();

  // The start-up above. Returns whether the port connection is open.
  bool Start();
  // "Загрузить профиль": the settings, pins and portals of the profile at `path`, then the signals bound to
  // them. Throws Error with every setting as it was when the file is missing, unreadable or no profile.
  void LoadProfile(const std::string& path);
  // The settings, pins and portals of the profile at `path`, the signals left as they are: for work that does
  // not move the machine (making a project, reducing a picture). Throws as LoadProfile.
  void ReadProfile(const std::string& path);
  // Ends every worker and waits for it. A second call does nothing.
  void Stop();

  // The program takes `head`, the machine's step counts, as the head's position, as after homing: PosX, PosY
  // and PosZ become those steps at the step sizes of the settings. Throws the step size's Error, with the
  // position as it was, when a step size does not convert or is 0. REQUIRES: no worker moves the head.
  void TakeHeadAsPosition(const StepPosition& head);

  // "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = <code>".
  std::string StartupErrorText() const { return machine.StartupErrorText(); }

  // The simulated machine; nullptr unless the port is "sim".
  SimulatedMachine* Simulator() { return simulator_.get(); }
  const SimulatedMachine* Simulator() const { return simulator_.get(); }

  TextLines Memo1{{kFirstLogLine}};
  MotionSettings Settings;

 private:
  // Declared before the machine, so destroyed after it: the machine's threads and its port connection call
  // the simulated machine until they are gone.
  std::unique_ptr<SimulatedMachine> simulator_;

 public:
  Machine machine;
  MachinePosition Position;  // PosX, PosY, PosZ
  Motion motion{machine, Position};
  PositionDisplay Tablo{Position};
  SignalDisplay SwitchLamps{machine.Signals};  // refreshed with Tablo
  ManualJog jog{motion};
  AutoCalibration calibration{motion};
  PortalsTab portals;
  MachineProfile profile;

 private:
  bool stopped_ = false;
};

}  // namespace rzk
