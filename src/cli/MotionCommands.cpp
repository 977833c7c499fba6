// rzk-cli calibrate and rzk-cli jog: the auto-calibration and a counted jog move without a window, on the
// simulated machine or a real port.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "cli/Command.h"
#include "cli/EdgeLogOption.h"
#include "form/Controller.h"
#include "form/FilesOfAnyMachine.h"
#include "machine/MachinePosition.h"
#include "machine/ManualJog.h"
#include "machine/PositionDisplay.h"
#include "session/DemoJob.h"
#include "sim/SimulatedPort.h"

namespace rzk::cli {
namespace {

// Starts the controller on the chosen port and loads the profile; --time-sleep then sets the pace. On the
// simulated machine without --profile the shipped demo profile is taken (and said so): the form defaults put
// every signal on pin 1, with which the simulated machine cannot move. Returns the edge log when one is
// asked for, recording from before the start. Throws Error with the operator's text when the edge log cannot
// be written, the profile cannot be loaded or the port does not open, in that order.
std::unique_ptr<EdgeLogFile> SetUp(Controller& rig, std::optional<std::string> profile,
                                   const std::optional<std::string>& time_sleep,
                                   const std::optional<std::string>& edge_log) {
  std::unique_ptr<EdgeLogFile> log = StartEdgeLog(edge_log, rig);
  const bool open = rig.Start();
  if (!profile && rig.Simulator()) {
    profile = FindDemoProfile();
    std::cout << Tr("Профиль: %1 (демонстрационный: --profile не указан)", {*profile}) << "\n";
  }
  if (profile) LoadProfileOfAnyMachine(rig, *profile);
  if (time_sleep) {
    StrToInt(*time_sleep);  // refuse a text that the passes could not convert
    rig.Settings.TimeSleep.Set(*time_sleep);
  }
  if (!open) throw Error(rig.StartupErrorText());
  TimeCyclesWaits(log.get(), rig, rig.Settings.TimeSleep.Get());
  return log;
}

// Waits until `thread` has ended its run by itself. Returns false when `give_up` says so first.
bool WaitForEnd(ThreadComponent& thread, const std::function<bool()>& give_up) {
  while (!thread.Stopped()) {
    if (give_up()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  thread.WaitFor();
  return true;
}

// The log's lines after its first, as the window shows them: a fixed line of the machine's ("Обработка прервана -
// сработал один из концевых выключателей") is kept in Russian there and translated here.
void PrintLog(const TextLines& Memo1) {
  const std::vector<std::string> lines = Memo1.Lines();
  for (std::size_t i = 1; i < lines.size(); ++i) std::cout << Translated(lines[i]) << "\n";
}

void PrintPosition(Controller& rig) {
  const MachinePosition& p = rig.motion.Position;
  std::cout << Tr("Позиция, мм: X %1; Y %2; Z %3",
                  {PositionText(p.PosX.load()), PositionText(p.PosY.load()), PositionText(p.PosZ.load())})
            << "\n";
  if (const SimulatedMachine* sim = rig.Simulator()) {
    const StepPosition steps = sim->Position();
    std::cout << Tr("Симулятор, шаги от начала: X %1; Y %2; Z %3",
                    {std::to_string(steps.x), std::to_string(steps.y), std::to_string(steps.z)})
              << "\n";
  }
}

int RunCalibrate(std::vector<std::string>& args) {
  const std::string port = TakeOption(args, "--port").value_or(std::string(kDefaultPortSpec));
  const std::optional<std::string> profile = TakeOption(args, "--profile");
  const std::optional<std::string> time_sleep = TakeOption(args, "--time-sleep");
  const std::optional<std::string> max_steps_text = TakeOption(args, "--max-steps");
  const std::optional<std::string> edge_log = TakeEdgeLog(args, port);
  ExpectNoMore(args);
  int max_steps = 1000000;
  if (max_steps_text && (!TryStrToInt(*max_steps_text, max_steps) || max_steps <= 0)) {
    throw UsageError("--max-steps wants a positive integer");
  }

  Controller rig(port);
  const std::unique_ptr<EdgeLogFile> log = SetUp(rig, profile, time_sleep, edge_log);
  std::cout << Tr("Автокалибровка по КВ: %1", {rig.machine.LptConnection.Description()}) << "\n";
  rig.calibration.StartCalibration();
  bool gave_up = false;
  WaitForEnd(rig.machine.TH1, [&] {
    const long long most = std::max(
        {rig.calibration.StepsMade(Axis::X), rig.calibration.StepsMade(Axis::Y), rig.calibration.StepsMade(Axis::Z)});
    if (most >= max_steps && !gave_up) {
      gave_up = true;
      rig.calibration.StopCalibration();  // the next pass ends the run
    }
    return false;
  });
  if (log) log->Finish();
  PrintLog(rig.Memo1);
  std::cout << Tr("Шагов: X %1; Y %2; Z %3", {std::to_string(rig.calibration.StepsMade(Axis::X)),
                                              std::to_string(rig.calibration.StepsMade(Axis::Y)),
                                              std::to_string(rig.calibration.StepsMade(Axis::Z))})
            << "\n";
  SignalSlots& signals = rig.machine.Signals;
  const bool x = signals.XLimitActive(), y = signals.YLimitActive(), z = signals.ZLimitActive();
  auto state = [](bool active) { return active ? Tr("сработал") : Tr("не сработал"); };
  std::cout << Tr("Концевые выключатели: X %1; Y %2; Z %3", {state(x), state(y), state(z)}) << "\n";
  // A homed axis ends off its switch, pulled off the point it called 0.
  std::string homed;
  for (const Axis axis : kAxes)
    if (rig.calibration.Homed(axis)) homed += std::string(homed.empty() ? "" : ", ") + "XYZ"[AxisIndex(axis)];
  if (!homed.empty()) std::cout << Tr("Ноль найден: %1", {homed}) << "\n";
  PrintPosition(rig);
  if (gave_up) {
    std::cerr << Tr("rzk-cli calibrate: остановлено после %1 шагов по оси", {std::to_string(max_steps)}) << "\n";
    return 1;
  }
  const auto done = [&](Axis axis, bool active) { return active || rig.calibration.Homed(axis); };
  if (!(done(Axis::X, x) && done(Axis::Y, y) && done(Axis::Z, z))) {
    std::cerr << Tr("rzk-cli calibrate: не все концевые выключатели сработали") << "\n";
    return 1;
  }
  return 0;
}

int RunJog(std::vector<std::string>& args) {
  const std::string port = TakeOption(args, "--port").value_or(std::string(kDefaultPortSpec));
  const std::optional<std::string> profile = TakeOption(args, "--profile");
  const std::optional<std::string> time_sleep = TakeOption(args, "--time-sleep");
  const std::optional<std::string> steps = TakeOption(args, "--steps");
  const std::optional<std::string> edge_log = TakeEdgeLog(args, port);
  const std::string travel = TakePositional(args, "AXIS(+|-)");
  ExpectNoMore(args);
  if (!steps) throw UsageError("--steps is missing");
  int count = 0;
  if (!TryStrToInt(*steps, count)) throw UsageError("--steps wants an integer, not '" + *steps + "'");

  const JogButtonInfo* button = nullptr;
  for (JogButton b : {JogButton::CalLX, JogButton::CalRX, JogButton::CalUY, JogButton::CalDY, JogButton::CalZUp,
                      JogButton::CalZDown}) {
    if (travel == JogButtonOf(b).hint ||
        (travel.size() == 2 && std::tolower(travel[0]) == std::tolower(JogButtonOf(b).hint[0]) &&
         travel[1] == JogButtonOf(b).hint[1])) {
      button = &JogButtonOf(b);
    }
  }
  if (!button) throw UsageError("AXIS(+|-) is one of X+ X- Y+ Y- Z+ Z-, not '" + travel + "'");

  Controller rig(port);
  const std::unique_ptr<EdgeLogFile> log = SetUp(rig, profile, time_sleep, edge_log);
  // A counted move in steps: CalStepImp set, CalStepDelta not.
  rig.Settings.CalStepDelta.Set("0");
  rig.Settings.CalStepImp.Set(IntToStr(count));
  if (count == 0) {
    if (log) log->Finish();
    std::cout << Tr("0 шагов: перемещения нет") << "\n";
    PrintPosition(rig);
    return 0;
  }
  const long long errors_before = rig.machine.TH2.EndedByError();
  rig.jog.Press(button->button);
  rig.jog.Release(button->button);
  WaitForEnd(rig.machine.TH2, [] { return false; });
  if (log) log->Finish();
  PrintLog(rig.Memo1);
  PrintPosition(rig);
  if (rig.jog.SwitchRefusals.load() > 0) {
    std::cerr << Tr("rzk-cli jog: перемещение не сделано до конца: концевой выключатель") << "\n";
    return 1;
  }
  // Any other error ends the move as well (a setting that does not read, in the first pass): the log says which.
  if (rig.machine.TH2.EndedByError() > errors_before) {
    std::cerr << Tr("rzk-cli jog: перемещение прервано ошибкой (она выше)") << "\n";
    return 1;
  }
  return 0;
}

const Option kMotionProfile{"--profile", "FILE.ini",
                            "the machine profile; default on the simulated port: the installed demo profile (said "
                            "so), elsewhere the settings at start (every pin 1)"};

const CommandRegistration kCalibrate{
    {"calibrate",
     "calibrate [--port SPEC] [--profile FILE.ini] [--time-sleep N] [--max-steps N] [--edge-log FILE]",
     "drive the axes onto their limit switches (Автокалибровка по КВ); prints the steps per axis; an "
     "axis whose profile sets XHomeSeek, XHomeLatch and XHomePullOff (mm/s, mm/s, mm; likewise Y, Z) is "
     "homed: seek, back off, touch again at the latch speed, pull off, zero",
     &RunCalibrate,
     {PortOption(),
      kMotionProfile,
      TimeSleepOption("the profile's"),
      {"--max-steps", "N", "give up (exit code 1) after N steps on one axis without its switch; default 1000000"},
      EdgeLogOption()},
     "calibrate --port /dev/parport0 --profile machine.ini"}};
const CommandRegistration kJog{
    {"jog",
     "jog AXIS(+|-) --steps N [--port SPEC] [--profile FILE.ini] [--time-sleep N] [--edge-log FILE]",
     "a counted move of N steps, as a jog button with CalStepImp = N",
     &RunJog,
     {{"--steps", "N", "the steps to move, a whole number (required; 0 moves nothing)"},
      PortOption(),
      kMotionProfile,
      TimeSleepOption("the profile's"),
      EdgeLogOption()},
     "jog X+ --steps 400 --profile machine.ini"}};

}  // namespace
}  // namespace rzk::cli
