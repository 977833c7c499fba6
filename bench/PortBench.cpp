// Pin operations on the simulated port with the simulated machine attached, as every motion step makes
// them, and the pace of the pulse wait's busy loop.
#include <benchmark/benchmark.h>

#include "form/Controller.h"
#include "host/BusyWait.h"
#include "machine/Machine.h"

namespace rzk {
namespace {

struct BenchMachine {
  Controller controller;
  Machine& machine = controller.machine;
  BenchMachine() {
    controller.Start();
    machine.SignalPins.XStepPin.SetText("2");
    machine.SignalPins.XDirPin.SetText("3");
    machine.SignalPins.XKPin.SetText("10");
    machine.BindSignals();
    // Far limits: the carriage never reaches a switch however long the benchmark runs.
    controller.Simulator()->SetPlacement(Axis::X, {-(1LL << 60), 1LL << 60});
  }
};

void BM_TogglePin(benchmark::State& state) {
  BenchMachine bench;
  for (auto _ : state) bench.machine.PinOps.TogglePin(2);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TogglePin);

// SetPinHigh on a pin already high: one register read.
void BM_SetPinHighAlreadyHigh(benchmark::State& state) {
  BenchMachine bench;
  bench.machine.PinOps.SetPinHigh(3);
  for (auto _ : state) bench.machine.PinOps.SetPinHigh(3);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetPinHighAlreadyHigh);

// SetPinHigh then SetPinLow: each one a read and a write.
void BM_SetPinHighThenLow(benchmark::State& state) {
  BenchMachine bench;
  for (auto _ : state) {
    bench.machine.PinOps.SetPinHigh(3);
    bench.machine.PinOps.SetPinLow(3);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_SetPinHighThenLow);

void BM_PinIsHigh(benchmark::State& state) {
  BenchMachine bench;
  for (auto _ : state) benchmark::DoNotOptimize(bench.machine.PinOps.PinIsHigh(10));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PinIsHigh);

// One step as the step operations make it: direction slot, then step slot.
void BM_StepThroughSlots(benchmark::State& state) {
  BenchMachine bench;
  for (auto _ : state) {
    bench.machine.Signals.XDirPlus();
    bench.machine.Signals.XStepToggle();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepThroughSlots);

// Two threads changing pins of one register: the cost of the shared lock under contention.
void BM_TogglePinTwoThreads(benchmark::State& state) {
  static BenchMachine* bench = nullptr;
  if (state.thread_index() == 0) bench = new BenchMachine;
  const int pin = state.thread_index() == 0 ? 2 : 4;
  for (auto _ : state) bench->machine.PinOps.TogglePin(pin);
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    delete bench;
    bench = nullptr;
  }
}
BENCHMARK(BM_TogglePinTwoThreads)->Threads(2)->UseRealTime();

// Iterations per microsecond of the pulse wait: items_per_second / 1e6.
void BM_BusyWait(benchmark::State& state) {
  const long long iterations = state.range(0);
  for (auto _ : state) BusyWait(iterations);
  state.SetItemsProcessed(state.iterations() * iterations);
}
BENCHMARK(BM_BusyWait)->Arg(1000)->Arg(200000);

}  // namespace
}  // namespace rzk
