#pragma once
// A work bench for the cycles: a machine on the simulated port wired pin by pin, the portal table, and the
// project tab with a small project opened and its first matrix chosen. Tests play passes or the run buttons
// on it and compare the simulated machine's record with the matrix.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../machine/PinWiring.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "form/FormModel.h"
#include "machine/Machine.h"
#include "machine/Motion.h"
#include "profile/PortalTable.h"
#include "project/ProjectFileWriter.h"
#include "project/WorkCycle.h"
#include "sim/SimulatedMachine.h"
#include "support/Eventually.h"
#include "support/Mosaic.h"
#include "support/SeparatorScope.h"

namespace rzk::testing {

struct PortalPlace {
  std::string x, y, z;  // texts as typed into Rows (with ',' for the separator)
  TColor color;
};

struct BenchSetup {
  std::string step = "0,5";  // Xd, Yd, Zd
  std::vector<PortalPlace> portals = {{"30", "5", "2", RGBToColor(255, 0, 0)},
                                      {"40", "20", "3", RGBToColor(0, 255, 0)}};
  MatrixRows matrix = {{"1", "2", "1"}, {"2", "2", "1"}};
  std::string ez = "5";
  std::string flat_level = "15";
};

class WorkBench {
 public:
  explicit WorkBench(const BenchSetup& setup = {}) : setup_(setup), file_("work_" + std::to_string(Serial()) + ".rzk") {
    form.Start();
    settings.TimeSleep.Set("-1");
    settings.Xd.Set(Decimal(setup.step));
    settings.Yd.Set(Decimal(setup.step));
    settings.Zd.Set(Decimal(setup.step));
    WireEachSignalOnItsOwnPin(machine.SignalPins, /*gripper_closes_high=*/true);
    machine.BindSignals();

    portals.SetPortalCount(static_cast<int>(setup.portals.size()));
    MosaicSpec spec;
    spec.portals.clear();
    for (std::size_t i = 0; i < setup.portals.size(); ++i) {
      const PortalPlace& place = setup.portals[i];
      const int row = static_cast<int>(i) + 1;
      portals.Rows.SetCell(PortalTable::kNumberCol, row, std::to_string(row));
      portals.Rows.SetCell(PortalTable::kXCol, row, Decimal(place.x));
      portals.Rows.SetCell(PortalTable::kYCol, row, Decimal(place.y));
      portals.Rows.SetCell(PortalTable::kZCol, row, Decimal(place.z));
      portals.SetPortalColor(row, place.color);
      spec.portals.push_back({std::to_string(row), std::to_string(GetRValue(place.color)),
                              std::to_string(GetGValue(place.color)), std::to_string(GetBValue(place.color)), ""});
    }
    spec.xsize = std::to_string(setup.matrix.empty() ? 0 : setup.matrix.front().size());
    spec.ysize = std::to_string(setup.matrix.size());
    spec.ezsize = setup.ez;
    spec.matrices = {setup.matrix};
    WriteProjectFile(MakeMosaic(spec), file_.path());
    tab.OpenProject(file_.path());
    tab.MatrixList.SetItemIndex(0);
    tab.ChooseMatrix();
    tab.EZ.Set(Decimal(setup.ez));
    tab.FlatLevel.Set(setup.flat_level);
  }

  SimulatedMachine& Sim() { return *form.Simulator(); }
  const std::string& ProjectPath() const { return file_.path(); }
  double StepMm() const { return StrToFloat(Decimal(setup_.step)); }
  // Whole steps of the simulated machine for a length in mm.
  long long Steps(double mm) const { return std::llround(mm / StepMm()); }
  double Mm(long long steps) const { return static_cast<double>(steps) * StepMm(); }
  WorkElement Element(std::size_t k) const { return tab.Work.SelectedElements()->at(k); }
  double PortalMm(int portal, int col) const { return StrToFloat(portals.Rows.Cell(col, portal)); }

  // Steps the head with the step operations, as a jog would, to the step nearest (x, y, z).
  void MoveHeadTo(double x, double y, double z) {
    const double step = StepMm() / 2;
    MachinePosition& p = motion.Position;
    for (int guard = 0; guard < 100000; ++guard) {
      const double dx = x - p.PosX.load(), dy = y - p.PosY.load(), dz = z - p.PosZ.load();
      if (std::fabs(dx) <= step && std::fabs(dy) <= step && std::fabs(dz) <= step) return;
      if (dx > step) motion.StepXPlus();
      if (dx < -step) motion.StepXMinus();
      if (dy > step) motion.StepYPlus();
      if (dy < -step) motion.StepYMinus();
      if (dz > step) motion.StepZPlus();
      if (dz < -step) motion.StepZMinus();
    }
    FAIL() << "the head never got there";
  }

  int LogCount(const TextLines& memo, const std::string& line) const {
    int count = 0;
    for (const std::string& l : memo.Lines()) count += l == line;
    return count;
  }

  FormModel form;
  MotionSettings& settings = form.Settings;
  TextLines& Memo1 = form.Memo1;
  Machine& machine = form.machine;
  Motion& motion = form.motion;
  PortalTable& portals = form.portals;
  ProjectTab& tab = form.project;

 private:
  static int Serial() {
    static std::atomic<int> serial{0};
    return ++serial;
  }
  BenchSetup setup_;
  TempFile file_;
};

// Where the simulated machine stood each time the cycle reached its release height or burning depth: the
// status line turns to "Отпускаем захват" then, on the work thread, before anything moves on.
class ReleaseRecorder {
 public:
  explicit ReleaseRecorder(WorkBench& bench) : bench_(bench) {
    id_ = bench_.tab.Status.Subscribe([this] {
      if (bench_.tab.Status.Get() != "Отпускаем захват") return;
      std::lock_guard lock(mutex_);
      at_.push_back(bench_.Sim().Position());
    });
  }
  ~ReleaseRecorder() { bench_.tab.Status.Unsubscribe(id_); }
  std::vector<StepPosition> At() const {
    std::lock_guard lock(mutex_);
    return at_;
  }

 private:
  WorkBench& bench_;
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<StepPosition> at_;
};

// Holds the work thread when the status line turns to `status` for the `nth` time after the gate is made, until
// the test opens the gate. By default that is when the head sets off toward an element's place (laying: with
// that tile in the gripper, the tiles before it down). A check that needs the run still going, or a button
// that must come at a certain tile, is then certain of it however slowly the test thread is given the
// processor. The gate is opened at the latest when it goes, so a failed check cannot leave the worker waiting.
class TileGate {
 public:
  explicit TileGate(WorkBench& bench, int nth = 1, std::string status = kStatusToPosition)
      : TileGate(bench.tab.Status, nth, std::move(status)) {}
  // The same on the status line (Status) of any project tab, such as a window test's own form.
  explicit TileGate(Field<std::string>& status_line, int nth = 1, std::string status = kStatusToPosition)
      : label_(status_line), state_(std::make_shared<State>()) {
    state_->status = std::move(status);
    state_->left = nth;
    // The listener owns the state: a pass that took the listener list before the gate went may call it after,
    // and the worker may leave the wait only after the gate is gone.
    id_ = label_.Subscribe([state = state_, &label = label_] {
      if (label.Get() != state->status || state->held || --state->left > 0) return;
      state->held = true;
      while (!state->open) std::this_thread::yield();  // on the work thread: the test thread goes on
    });
  }
  ~TileGate() {
    Open();
    label_.Unsubscribe(id_);
  }
  TileGate(const TileGate&) = delete;
  TileGate& operator=(const TileGate&) = delete;

  // Waits until the work thread stands at the gate.
  [[nodiscard]] bool WaitHeld() const {
    return Eventually([&] { return Held(); });
  }
  bool Held() const { return state_->held.load(); }
  void Open() { state_->open = true; }

 private:
  struct State {
    std::string status;
    std::atomic<int> left{0};
    std::atomic<bool> held{false};
    std::atomic<bool> open{false};
  };
  Field<std::string>& label_;
  std::shared_ptr<State> state_;
  int id_ = 0;
};

}  // namespace rzk::testing
