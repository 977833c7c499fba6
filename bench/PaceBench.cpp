// The optional pace of the stepping passes, measured.
//
// BM_PulseUsEdgeGap/RT/LOAD: TH1 stepping at PulseUs 50 for 100000 edges (5 s, several periods of the
// kernel's real-time budget); the gap between successive step edges as median, p99, p99.9 and max (µs).
// RT 1: real-time stepping (SCHED_FIFO, locked memory, moving between two reserved cores); the counter
// rt_granted says whether the host allowed it, hops how often it moved, and steal_ticks how many clock
// ticks the hypervisor took from the reserved cores during the run (/proc/stat), which the kernel cannot
// prevent: a large gap with steal beside it is the host's, not ours (steal_ticks_all: of every core).
// over_100us counts the gaps above 100 µs, over_100us_at_hops those of them at a move, over_100us_off_cpu
// those of the others for most of which the stepping thread did not run (its CPU time stood still: the
// hypervisor took the processor, or a kernel thread above it ran; interrupts count as the thread's time
// here). With the environment variable RZK_BENCH_GAPS set, every gap above 100 µs is printed with the cores
// of its two edges and its time off the processor. LOAD 1: every other core spins meanwhile.
// BM_StallDemo/PULSE: the whole demonstration (384 tiles) on simulated motors that stall above a 20 mm/s
// start (pull-in 20 mm/s, 150 mm/s, 800 mm/s²), at a constant PulseUs of PULSE µs (0,05 mm a step: 2500 µs
// is 20 mm/s), or PULSE 0 with acceleration (start 10 mm/s, maximum 100 mm/s, 500 mm/s²). Counters: lost
// steps, tiles in place, simulated time of the passes and the estimate's error against it.
// BM_Estimate100x100: the job time estimate of a 100 x 100 matrix on the demo machine with acceleration.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/machine/PinWiring.h"
#include "base/FileIO.h"
#include "form/Controller.h"
#include "profile/MachineProfile.h"
#include "project/JobEstimate.h"
#include "session/DemoJob.h"

namespace rzk {
namespace {

const std::string kDemoProfile = std::string(RZK_SOURCE_DIR) + "/data/profiles/demo.ini";
const std::string kRamp =
    "XStartSpeed=10\nXMaxSpeed=100\nXAcceleration=500\nYStartSpeed=10\nYMaxSpeed=100\nYAcceleration=500\n"
    "ZStartSpeed=10\nZMaxSpeed=100\nZAcceleration=500\n";

std::string Scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("rzk_pace_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Spins on every core but one while it lives.
class BusyCores {
 public:
  explicit BusyCores(bool on) {
    if (!on) return;
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i + 1 < cores; ++i)
      threads_.emplace_back([this] {
        volatile unsigned long n = 0;
        while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
      });
  }
  ~BusyCores() {
    stop_.store(true);
    for (std::thread& t : threads_) t.join();
  }
  int Count() const { return static_cast<int>(threads_.size()); }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The steal ticks (USER_HZ, 10 ms) so far of each core (at its index) and, last, of all together: the
// eighth field of the cpu lines of /proc/stat. The kernel counts steal in ns and shows whole ticks, so a
// run's difference is within one tick of the time stolen.
std::vector<long long> StealTicks() {
  std::ifstream stat("/proc/stat");
  std::vector<long long> steal;
  long long all = 0;
  for (std::string line; std::getline(stat, line);) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name.rfind("cpu", 0) != 0) continue;
    long long value = 0;
    for (int field = 0; field < 8 && fields >> value; ++field) {
    }
    if (name == "cpu") {
      all = value;
      continue;
    }
    const std::size_t core = std::stoul(name.substr(3));
    if (steal.size() <= core) steal.resize(core + 1, 0);
    steal[core] = value;
  }
  steal.push_back(all);
  return steal;
}

void BM_PulseUsEdgeGap(benchmark::State& state) {
  constexpr std::size_t kEdges = 100000;
  Controller controller;
  controller.Start();
  testing::WireEachSignalOnItsOwnPin(controller.machine.SignalPins, /*gripper_closes_high=*/false);
  controller.machine.BindSignals();
  controller.Settings.PulseUs.Set("50");
  controller.machine.SetRealTimeStepping(state.range(0) != 0);
  Motion& motion = controller.motion;
  std::vector<std::chrono::steady_clock::time_point> at(kEdges);
  std::vector<int> on_core(kEdges, -1);
  std::vector<long long> cpu_ns(kEdges, 0);
  int busy = 0;
  std::vector<long long> steal;
  for (auto _ : state) {
    const BusyCores load(state.range(1) != 0);
    busy = load.Count();
    std::atomic<std::size_t> made{0};
    bool plus = true;
    motion.CurrentAction.Set([&] {
      motion.Step(Axis::X, plus ? Travel::Plus : Travel::Minus);
      plus = !plus;
      const std::size_t i = made.load(std::memory_order_relaxed);
      if (i < kEdges) {
        at[i] = std::chrono::steady_clock::now();
        on_core[i] = sched_getcpu();
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        cpu_ns[i] = cpu.tv_sec * 1000000000LL + cpu.tv_nsec;
        made.store(i + 1, std::memory_order_release);
      }
    });
    const std::vector<long long> steal_before = StealTicks();
    controller.machine.TH1.Start();
    while (made.load(std::memory_order_acquire) < kEdges) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    controller.machine.TH1.Stop();
    controller.machine.TH1.WaitFor();
    steal = StealTicks();
    for (std::size_t core = 0; core < steal.size() && core < steal_before.size(); ++core)
      steal[core] -= steal_before[core];
  }
  std::vector<double> gaps;
  long long over_at_hops = 0;
  long long over_off_cpu = 0;
  for (std::size_t i = 1; i < kEdges; ++i) {
    gaps.push_back(std::chrono::duration<double, std::micro>(at[i] - at[i - 1]).count());
    if (gaps.back() <= 100) continue;
    // Off the processor: not running although it never sleeps between these edges. This kernel charges
    // interrupts to the thread they interrupt and leaves out what the hypervisor took.
    const double off_us = gaps.back() - static_cast<double>(cpu_ns[i] - cpu_ns[i - 1]) / 1000;
    const bool hop = on_core[i] != on_core[i - 1];
    over_at_hops += hop;
    over_off_cpu += !hop && off_us > gaps.back() / 2;
    if (std::getenv("RZK_BENCH_GAPS"))
      std::fprintf(stderr, "gap %.1f at %zu cpu %d->%d off-cpu %.1f\n", gaps.back(), i, on_core[i - 1], on_core[i],
                   off_us);
  }
  std::sort(gaps.begin(), gaps.end());
  state.counters["median_us"] = gaps[gaps.size() / 2];
  state.counters["p99_us"] = gaps[gaps.size() * 99 / 100];
  state.counters["p999_us"] = gaps[gaps.size() * 999 / 1000];
  state.counters["max_us"] = gaps.back();
  state.counters["over_100us"] = static_cast<double>(gaps.end() - std::upper_bound(gaps.begin(), gaps.end(), 100.0));
  state.counters["over_100us_at_hops"] = static_cast<double>(over_at_hops);
  state.counters["over_100us_off_cpu"] = static_cast<double>(over_off_cpu);
  state.counters["hops"] = static_cast<double>(controller.machine.TH1.RealTimeMoves().hops);
  // Of the cores it moved between (none: it did not move).
  const std::optional<std::array<int, 2>> moved = controller.machine.TH1.RealTimeMoves().cores;
  long long steal_reserved = 0;
  if (moved)
    for (const int core : *moved) steal_reserved += static_cast<std::size_t>(core) + 1 < steal.size() ? steal[core] : 0;
  state.counters["steal_ticks"] = static_cast<double>(steal_reserved);
  state.counters["steal_ticks_all"] = static_cast<double>(steal.empty() ? 0 : steal.back());
  state.counters["busy_cores"] = busy;
  state.counters["rt_granted"] = controller.machine.TH1.RealTimeGranted() ? 1 : 0;
}
BENCHMARK(BM_PulseUsEdgeGap)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"rt", "load"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The demo profile with stalling motors and `pace` among its mechanics.
std::string StallingProfile(const std::string& pace, const std::string& name) {
  std::string profile = ReadWholeFile(kDemoProfile);
  const std::size_t at = profile.find("[MechOptions]");
  profile.insert(profile.find('\n', at) + 1, pace);
  profile += "\n[SimulatedMotor]\n";
  for (const char* axis : {"X", "Y", "Z"})
    profile += std::string(axis) + "PullIn=20\n" + axis + "MaxSpeed=150\n" + axis + "MaxAcceleration=800\n";
  const std::string path = Scratch(name);
  WriteFileAtomically(path, profile);
  return path;
}

void BM_StallDemo(benchmark::State& state) {
  const long pulse = state.range(0);
  DemoOptions options;
  options.profile_path = StallingProfile(pulse ? "PulseUs=" + std::to_string(pulse) + "\n" : kRamp,
                                         "stall_" + std::to_string(pulse) + ".ini");
  options.out_dir = Scratch("demo_" + std::to_string(pulse));
  options.iterations_per_us = 1000;
  DemoRun run;
  double estimate = 0;
  for (auto _ : state) {
    FormModel form;
    form.Start();
    const DemoProject project = PrepareDemoProject(form, form.digitisation, options);
    const MachinePosition& p = form.motion.Position;
    estimate = EstimateJobTime(EstimateJobOf(form.project, form.portals, form.Settings,
                                             {p.PosX.load(), p.PosY.load(), p.PosZ.load()}),
                               ReadPaceSettings(form.Settings), 0)
                   .seconds;
    RunSession session(form.project, form.run);
    run = PlayDemoMatrix(form, session, project, options);
  }
  long long placed = 0;
  for (const DemoPortalTiles& t : run.tiles) placed += t.tiles;
  state.counters["lost_steps"] = static_cast<double>(run.outcome.LostSteps());
  state.counters["misplaced"] = static_cast<double>(run.outcome.misplaced);
  state.counters["tiles_in_place"] = static_cast<double>(run.outcome.put_downs - run.outcome.misplaced);
  state.counters["laid_as_picture"] = run.differing_pixels == 0 && run.laid.Clean() ? 1 : 0;
  state.counters["placed"] = static_cast<double>(placed);
  state.counters["simulated_s"] = run.simulated_seconds;
  state.counters["estimate_s"] = estimate;
  state.counters["estimate_error_pct"] = 100 * (estimate - run.simulated_seconds) / run.simulated_seconds;
}
BENCHMARK(BM_StallDemo)
    ->Arg(1000)
    ->Arg(2200)
    ->Arg(2280)
    ->Arg(2300)
    ->Arg(2500)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_Estimate100x100(benchmark::State& state) {
  MotionSettings settings;
  PinSettings pins;
  PortalTable portals;
  ReadMachineProfile(PrivateProfile::Parse(ReadWholeFile(kDemoProfile)), settings, pins, portals);
  for (const Axis axis : kAxes) {
    const MotionSettings::RampFields f = settings.RampText(axis);
    const_cast<TextField&>(f.start).Set("10");
    const_cast<TextField&>(f.max).Set("100");
    const_cast<TextField&>(f.accel).Set("500");
  }
  // 100 x 100 elements of 4 mm with 1 mm seams over the table, each from one of the profile's portals.
  EstimateJob job;
  for (const Axis axis : kAxes) job.step_mm[AxisIndex(axis)] = settings.StepSize(axis).ForWork();
  job.flat_level = 15;
  job.release_z = 2;
  const int count = portals.PortalCount();
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      const int row = 1 + (i * 7 + j * 3) % count;
      job.elements.push_back({50.0 + 5 * i, 10.0 + 3 * j, StrToFloat(portals.Rows.Cell(PortalTable::kXCol, row)),
                              StrToFloat(portals.Rows.Cell(PortalTable::kYCol, row)),
                              StrToFloat(portals.Rows.Cell(PortalTable::kZCol, row))});
    }
  const PaceSettings pace = ReadPaceSettings(settings);
  JobTime time;
  for (auto _ : state) benchmark::DoNotOptimize(time = EstimateJobTime(job, pace, 0));
  state.counters["job_s"] = time.seconds;
  state.counters["waits"] = static_cast<double>(time.waits);
}
BENCHMARK(BM_Estimate100x100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rzk
