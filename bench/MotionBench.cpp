// Stepping-pass cost and step timing on the simulated port.
//
// BM_SteppingPassOverhead: one TH1 pass with TimeSleep "-1" (no wait), called back to back on this thread;
// its rate is the most steps per second that the pass itself allows.
// BM_StepEdgeInterval/N: TH1 really running with TimeSleep N; the time between successive step edges,
// reported as median, p99 and max in microseconds (counters), to judge the jitter of the step train.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../tests/machine/PinWiring.h"
#include "form/Controller.h"
#include "machine/Machine.h"
#include "machine/Motion.h"
#include "machine/MotionSettings.h"

namespace rzk {
namespace {

struct BenchRig {
  Controller controller;
  MotionSettings& settings = controller.Settings;
  Machine& machine = controller.machine;
  Motion& motion = controller.motion;

  BenchRig() {
    controller.Start();
    testing::WireEachSignalOnItsOwnPin(machine.SignalPins, /*gripper_closes_high=*/false);
    machine.BindSignals();
  }
};

void BM_SteppingPassOverhead(benchmark::State& state) {
  BenchRig rig;
  rig.settings.TimeSleep.Set("-1");
  bool plus = true;
  rig.motion.CurrentAction.Set([&] {
    rig.motion.Step(Axis::X, plus ? Travel::Plus : Travel::Minus);
    plus = !plus;
  });
  for (auto _ : state) rig.motion.TH1Run(rig.machine.TH1);
  state.SetItemsProcessed(state.iterations());
  if (rig.controller.Memo1.Count() != 1) state.SkipWithError("a limit switch tripped during the run");
}
BENCHMARK(BM_SteppingPassOverhead);

void BM_StepEdgeInterval(benchmark::State& state) {
  constexpr std::size_t kEdges = 20000;
  BenchRig rig;
  rig.settings.TimeSleep.Set(std::to_string(state.range(0)));
  std::vector<std::chrono::steady_clock::time_point> at(kEdges);
  for (auto _ : state) {
    std::atomic<std::size_t> made{0};
    bool plus = true;
    rig.motion.CurrentAction.Set([&] {
      rig.motion.Step(Axis::X, plus ? Travel::Plus : Travel::Minus);
      plus = !plus;
      const std::size_t i = made.load(std::memory_order_relaxed);
      if (i < kEdges) {
        at[i] = std::chrono::steady_clock::now();
        made.store(i + 1, std::memory_order_release);
      }
    });
    rig.machine.TH1.Start();
    while (made.load(std::memory_order_acquire) < kEdges) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rig.machine.TH1.Stop();
    rig.machine.TH1.WaitFor();
  }
  std::vector<double> gaps_us;
  gaps_us.reserve(kEdges - 1);
  for (std::size_t i = 1; i < kEdges; ++i) {
    gaps_us.push_back(std::chrono::duration<double, std::micro>(at[i] - at[i - 1]).count());
  }
  std::sort(gaps_us.begin(), gaps_us.end());
  state.counters["median_us"] = gaps_us[gaps_us.size() / 2];
  state.counters["p99_us"] = gaps_us[gaps_us.size() * 99 / 100];
  state.counters["max_us"] = gaps_us.back();
  state.counters["p99_minus_median_us"] = gaps_us[gaps_us.size() * 99 / 100] - gaps_us[gaps_us.size() / 2];
}
BENCHMARK(BM_StepEdgeInterval)
    ->Arg(-1)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rzk
