#include "machine/PassPacer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>

#ifdef __linux__
#include <sched.h>
#include <time.h>
#endif

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "host/BusyWait.h"
#include "host/PulseWait.h"
#include "host/RealTimeCores.h"

namespace rzk {

namespace {

constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};
// Waking from a sleep takes up to this long on a loaded host; the last part is busy-waited instead.
constexpr auto kSpinPart = std::chrono::microseconds(200);
// A real-time thread that cannot move between cores (RealTimeCores.h) must sleep for a part of every
// pulse, however short: the kernel takes the processor from a real-time thread that runs all the time
// (50 ms of every second by default), a stop that a motor at speed cannot follow. It sleeps at least this
// share of each wait.
constexpr double kRealTimeSleepShare = 0.2;

bool RealTimeThread() {
#ifdef __linux__
  return sched_getscheduler(0) == SCHED_FIFO;
#else
  return false;
#endif
}

// Sleeps until `wake` on the monotonic clock (the steady clock's), unless it has passed.
void SleepUntil(std::chrono::steady_clock::time_point wake) {
#ifdef __linux__
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch()).count();
  timespec at{};
  at.tv_sec = static_cast<time_t>(since / 1000000000);
  at.tv_nsec = static_cast<long>(since % 1000000000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
#else
  std::this_thread::sleep_until(wake);
#endif
}

// An optional key above 0 and at most `most`, or 0 when empty. Throws Error naming the key otherwise.
double OptionalPositive(const char* key, const std::string& text, double most) {
  if (text.empty()) return 0;
  double value = 0;
  if (!TryStrToFloat(text, value) || !std::isfinite(value))
    throw ConvertError(std::string(key) + ": " + NotFloatMessage(text));
  if (!(value > 0) || value > most)
    throw Error(Tr("%1 = '%2': нужно число больше 0 и не больше %3", {key, text, FloatToStr(most)}));
  return value;
}

// Driver timings are microseconds; a longer one is a slip of the keyboard that would stall every step.
constexpr double kMostDriverUs = 1000;
// More play than this is no play but a loose axis.
constexpr double kMostBacklashMm = 10;

}  // namespace

PaceSettings ReadPaceSettings(const MotionSettings& settings) {
  PaceSettings pace;
  const std::string pulse = settings.PulseUs.Get();
  if (!pulse.empty()) {
    double us = 0;
    if (!TryStrToFloat(pulse, us) || !std::isfinite(us)) throw ConvertError("PulseUs: " + NotFloatMessage(pulse));
    if (!(us > 0)) throw Error(Tr("PulseUs = '%1': импульс должен быть больше нуля", {pulse}));
    pace.pulse_us = us;
    pace.form = PaceForm::PulseUs;
  }
  pace.step_pulse_us = OptionalPositive("StepPulseUs", settings.StepPulseUs.Get(), kMostDriverUs);
  pace.dir_setup_us = OptionalPositive("DirSetupUs", settings.DirSetupUs.Get(), kMostDriverUs);
  static constexpr const char* kBacklashKeys[3] = {"XBacklash", "YBacklash", "ZBacklash"};
  for (const Axis axis : kAxes)
    pace.backlash_mm[AxisIndex(axis)] =
        OptionalPositive(kBacklashKeys[AxisIndex(axis)], settings.BacklashText(axis).Get(), kMostBacklashMm);
  const std::string soft = settings.SoftLimits.Get();
  if (!soft.empty() && soft != "0" && soft != "1")
    throw Error(Tr("SoftLimits = '%1': нужно 1 (включены) или 0 (выключены)", {soft}));
  pace.soft_limits = soft == "1";
  std::array<std::optional<AxisRamp>, 3> axes;
  int set = 0;
  for (const Axis axis : kAxes) {
    const MotionSettings::RampFields fields = settings.RampText(axis);
    axes[AxisIndex(axis)] =
        AxisRampOf(kAxisNames[AxisIndex(axis)], fields.start.Get(), fields.max.Get(), fields.accel.Get());
    if (axes[AxisIndex(axis)]) ++set;
  }
  if (set == 0) return pace;
  if (set < 3) throw Error(Tr("Разгон: задайте начальную скорость, максимальную скорость и ускорение всех трёх осей"));
  pace.ramp = std::array<AxisRamp, 3>{*axes[0], *axes[1], *axes[2]};
  pace.form = PaceForm::Ramp;
  return pace;
}

PassPacer::PassPacer(const MotionSettings& settings) : settings_(settings) {
  const TextField* watched[] = {&settings.PulseUs,
                                &settings.Xd,
                                &settings.Yd,
                                &settings.Zd,
                                &settings.XStartSpeed,
                                &settings.XMaxSpeed,
                                &settings.XAcceleration,
                                &settings.YStartSpeed,
                                &settings.YMaxSpeed,
                                &settings.YAcceleration,
                                &settings.ZStartSpeed,
                                &settings.ZMaxSpeed,
                                &settings.ZAcceleration,
                                &settings.StepPulseUs,
                                &settings.DirSetupUs,
                                &settings.XBacklash,
                                &settings.YBacklash,
                                &settings.ZBacklash,
                                &settings.SoftLimits};
  for (const TextField* field : watched)
    subscriptions_.emplace_back(field, field->Subscribe([this] { dirty_.store(true); }));
}

PassPacer::~PassPacer() {
  for (const auto& [field, id] : subscriptions_) field->Unsubscribe(id);
}

void PassPacer::RefreshLocked() {
  if (!dirty_.exchange(false)) return;
  try {
    pace_ = ReadPaceSettings(settings_);
    ramp_.reset();
    if (pace_.ramp) {
      std::array<double, 3> step_mm{};
      for (const Axis axis : kAxes) step_mm[AxisIndex(axis)] = settings_.StepSize(axis).ForWork();
      ramp_.emplace(*pace_.ramp, step_mm, pace_.pulse_us * 1e-6);
    }
    for (const Axis axis : kAxes) {
      const double play = pace_.backlash_mm[AxisIndex(axis)];
      backlash_steps_[AxisIndex(axis)].store(play > 0 ? Round(play / settings_.StepSize(axis).ForWork()) : 0);
    }
  } catch (...) {
    dirty_.store(true);  // read again at the next wait: the operator may mend the edit
    throw;
  }
  form_.store(pace_.form, std::memory_order_relaxed);
  step_pulse_us_.store(pace_.step_pulse_us, std::memory_order_relaxed);
  dir_setup_us_.store(pace_.dir_setup_us, std::memory_order_relaxed);
  soft_limits_.store(pace_.soft_limits, std::memory_order_relaxed);
}

PaceForm PassPacer::Form() {
  MutexLock lock(mutex_);
  RefreshLocked();
  return pace_.form;
}

bool PassPacer::Admit(Axis axis, long long left) {
  if (form_.load(std::memory_order_relaxed) != PaceForm::Ramp) return true;
  MutexLock lock(mutex_);
  if (!ramp_ || ramp_->Due(axis)) return true;
  pass_.asked[AxisIndex(axis)] = true;
  pass_.left[AxisIndex(axis)] = left;
  return false;
}

void PassPacer::StepMade(Axis axis, long long left, double cap_mm_s) {
  const PaceForm form = form_.load(std::memory_order_relaxed);
  if (form == PaceForm::Cycles || (form == PaceForm::PulseUs && !(cap_mm_s > 0))) return;
  // Without a ramp the pass is as long as the capped step needs; only a capped move reports its steps then.
  const double capped_gap_us = form == PaceForm::PulseUs ? settings_.StepSize(axis).ForWork() / cap_mm_s * 1e6 : 0;
  MutexLock lock(mutex_);
  pass_.stepped[AxisIndex(axis)] = true;
  pass_.left[AxisIndex(axis)] = left;
  pass_.cap_mm_s[AxisIndex(axis)] = cap_mm_s;
  capped_gap_us_ = std::max(capped_gap_us_, capped_gap_us);
}

void PassPacer::Wait() {
  HopAtWaitStart();  // right after the last step edge, before this wait's time is taken
  double us = 0;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::function<void(double)> sink;
  {
    MutexLock lock(mutex_);
    RefreshLocked();
    sink = sink_;
    if (pace_.form == PaceForm::Cycles) {
      us = cycles_wait_us_;
    } else {
      us = std::max(pace_.pulse_us, capped_gap_us_);
      if (ramp_) us = std::max(us, ramp_->NextGap(pass_) * 1e6);
      capped_gap_us_ = 0;
      pass_ = PassSteps{};
      if (last_end_)
        deadline = *last_end_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double, std::micro>(us));
    }
  }
  if (form_.load(std::memory_order_relaxed) == PaceForm::Cycles) {
    PulseWait(settings_.TimeSleep.Get());
  } else if (deadline && !clock_only_.load()) {
    WaitUntil(*deadline);
  }
  if (sink) sink(us);
  MutexLock lock(mutex_);
  pass_clock_us_ += us;
  last_end_ = std::chrono::steady_clock::now();
}

double PassPacer::NowUs() {
  MutexLock lock(mutex_);
  return NowUsLocked();
}

double PassPacer::NowUsLocked() {
  // A simulated machine keeps the time of the passes: its record must show what the drivers were given.
  if (clock_only_.load() || sink_) return pass_clock_us_;
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PassPacer::Hold(double until_us) {
  double us = 0;
  std::function<void(double)> sink;
  {
    MutexLock lock(mutex_);
    us = until_us - NowUsLocked();
    if (!(us > 0)) return;
    sink = sink_;
    if (sink) us += 1e-3;  // a nanosecond more: the simulated clock rounds each wait to the nanosecond
    pass_clock_us_ += us;
    // The passes after keep their gaps: the next deadline moves by the hold.
    if (last_end_)
      *last_end_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double, std::micro>(us));
  }
  if (!clock_only_.load())
    WaitUntil(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                     std::chrono::duration<double, std::micro>(us)));
  if (sink) sink(us);
}

void PassPacer::StartPaceWait(Axis axis) {
  double us = 0;
  {
    MutexLock lock(mutex_);
    RefreshLocked();
    if (pace_.form == PaceForm::Cycles) {
      us = cycles_wait_us_;
    } else {
      us = pace_.pulse_us;
      if (pace_.ramp)
        us = std::max(us, settings_.StepSize(axis).ForWork() / (*pace_.ramp)[AxisIndex(axis)].start_mm_s * 1e6);
    }
  }
  if (form_.load(std::memory_order_relaxed) != PaceForm::Cycles) return Hold(NowUs() + us);
  PulseWait(settings_.TimeSleep.Get());
  std::function<void(double)> sink;
  {
    MutexLock lock(mutex_);
    sink = sink_;
    pass_clock_us_ += us;
  }
  if (sink) sink(us);
}

long long PassPacer::BrakingSteps(Axis axis) {
  MutexLock lock(mutex_);
  return ramp_ ? ramp_->BrakingSteps(axis) : 0;
}

void PassPacer::SetClockSink(std::function<void(double us)> sink) {
  MutexLock lock(mutex_);
  sink_ = std::move(sink);
}

void PassPacer::SetCyclesWaitUs(double us) {
  MutexLock lock(mutex_);
  cycles_wait_us_ = us;
}

void WaitUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  auto spin = std::chrono::duration_cast<std::chrono::steady_clock::duration>(kSpinPart);
  if (!ThisThreadHops() && RealTimeThread())
    spin = std::min(spin,
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(left * (1 - kRealTimeSleepShare)));
  if (left > spin) SleepUntil(deadline - spin);
  while (std::chrono::steady_clock::now() < deadline) BusyWait(16);
}

}  // namespace rzk
