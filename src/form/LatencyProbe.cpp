/*
 * Times the steps of a simulated axis and words the result for the operator. MeasureLatency sets
 * up its own controller, whose stepping thread TH1 makes a step and records its time in every
 * pass, while the calling thread wakes at intervals, refreshes the report and asks progress
 * whether to go on. TH1 is ended before the last refresh, from which the held pulse is worked out.
 * The two text functions only read the finished or partial report.
 */
#include "form/LatencyProbe.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "form/Controller.h"
#include "profile/DemoProfileFile.h"

namespace rzk {

namespace {

// Steps 0 to 99 go plus, 100 to 199 minus, 200 plus again, so the axis returns to its start every
// 200 steps.
constexpr long long kSwingSteps = 100;

// The steady clock, so that a change of the system time during the test does not show up as a gap.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Whole µs, rounded up as the histogram's buckets are.
std::string Us(double us) { return IntToStr(static_cast<long long>(std::ceil(us))); }

std::string Percent(double share) { return FixedToStr(share * 100, 1); }

}  // namespace

LatencyReport MeasureLatency(const LatencyRequest& request, const std::function<bool(const LatencyReport&)>& progress,
                             double every_s) {
  // Written as !(x > 0) because a NaN fails every comparison and is refused this way too; isfinite
  // refuses infinity.
  if (!(request.pulse_us > 0) || !std::isfinite(request.pulse_us))
    throw Error(Tr("Проверка задержек: импульс должен быть больше нуля"));
  if (!(request.seconds > 0) || !std::isfinite(request.seconds))
    throw Error(Tr("Проверка задержек: время должно быть больше нуля"));
  Controller rig("sim");
  rig.Start();
  rig.LoadProfile(FindDemoProfile());
  // Only the pulse paces the passes: no ramp of the profile stretches a gap.
  rig.Settings.PulseUs.Set(FloatToStr(request.pulse_us));
  MotionSettings& s = rig.Settings;
  for (TextField* ramp : {&s.XStartSpeed, &s.XMaxSpeed, &s.XAcceleration, &s.YStartSpeed, &s.YMaxSpeed,
                          &s.YAcceleration, &s.ZStartSpeed, &s.ZMaxSpeed, &s.ZAcceleration})
    ramp->Set("");
  GapRecorder recorder;
  long long step = 0;  // only the stepping thread counts
  // Must be set before TH1 starts. It holds references to locals of this function, so TH1 has to
  // be finished before they go.
  rig.motion.CurrentAction.Set([&rig, &recorder, &step] {
    rig.motion.Step(Axis::X, (step++ / kSwingSteps) % 2 == 0 ? Travel::Plus : Travel::Minus);
    recorder.Edge(NowNs());
  });
  if (request.realtime) rig.machine.SetRealTimeStepping(true);

  LatencyReport report;
  report.request = request;
  // Taken once: each refresh compares with this reading, so the steal covers the whole test so far
  // and not the last interval.
  const std::vector<CoreTime> cores_before = HostCoreTimes();
  const auto begin = std::chrono::steady_clock::now();
  const auto end = begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(request.seconds));
  const auto every =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(every_s));
  // Rebuilds the measured part of the report from the start of the test, so a missed refresh loses
  // nothing. The first log line is left out of the notices; the check for an empty log keeps
  // begin() + 1 from passing its end.
  const auto fill = [&] {
    report.elapsed_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    report.histogram = recorder.Snapshot();
    report.figures = FiguresOf(report.histogram);
    report.steal = StealBetween(cores_before, HostCoreTimes());
    report.realtime_granted = rig.machine.TH1.RealTimeGranted();
    const std::vector<std::string> log = rig.Memo1.Lines();
    report.notices.assign(log.begin() + (log.empty() ? 0 : 1), log.end());
  };
  rig.machine.TH1.Start();
  bool go_on = true;
  // The wake times are counted from begin, so a slow progress call does not shift the later ones.
  for (auto next = begin + every;;) {
    // With 1.2 s and an interval of 0.5 s it wakes at 0.5, 1.0 and 1.2. The last wake leaves the
    // loop without calling progress.
    std::this_thread::sleep_until(std::min(next, end));
    if (std::chrono::steady_clock::now() >= end || rig.machine.TH1.Stopped()) break;
    next += every;
    fill();
    if (!(go_on = progress(report))) break;
  }
  // Read before Terminate, while Stopped() still means that the thread ended by itself.
  report.finished = go_on && !rig.machine.TH1.Stopped();
  rig.machine.TH1.Terminate();
  // After this no more edges arrive, so the last fill and the held pulse rest on the same complete
  // histogram.
  rig.machine.TH1.WaitFor();
  fill();
  report.held_pulse_us = ShortestHeldPulseUs(report.figures, request.pulse_us);
  return report;
}

std::string LatencyFiguresLine(const LatencyReport& report) {
  const GapFigures& f = report.figures;
  std::string line = Tr("%1 с, промежутков %2: медиана %3 мкс; p99 %4 мкс; p99,9 %5 мкс; максимум %6 мкс; steal %7 %",
                        {FixedToStr(report.elapsed_s, 1), IntToStr(f.gaps), Us(f.median_us), Us(f.p99_us),
                         Us(f.p999_us), Us(f.longest_us), Percent(report.steal.share)});
  if (report.steal.worst_core >= 0)
    line += Tr(" (ядро %1: %2 %)", {IntToStr(report.steal.worst_core), Percent(report.steal.worst_core_share)});
  return line;
}

std::vector<std::string> LatencyVerdictLines(const LatencyReport& report) {
  std::vector<std::string> lines;
  const std::string tested = FloatToStr(report.request.pulse_us);
  // Without a held pulse there is nothing to compare, so this is the only line.
  if (!report.held_pulse_us) {
    lines.push_back(Tr("Промежутков между шагами не измерено: вывода нет"));
    return lines;
  }
  lines.push_back(Tr("Самый короткий PulseUs, который держит этот ПК: %1 мкс", {IntToStr(*report.held_pulse_us)}));
  lines.push_back(
      Tr("(правило: p99,9 промежутков не больше импульса + %1 %, самый длинный не больше %2 импульсов; "
         "измерено при импульсе %3 мкс)",
         {FloatToStr(kHeldMargin * 100), FloatToStr(kHeldLongest), tested}));
  // For a test at 50 µs: a held pulse up to 50 confirms it, 60 adds no line, and 80, being above
  // 75, asks for another test at 80.
  if (*report.held_pulse_us <= report.request.pulse_us)
    lines.push_back(Tr("Импульс проверки выдержан; более короткий не проверялся"));
  else if (*report.held_pulse_us > report.request.pulse_us * 1.5)
    // Far above the pulse tested the thread sleeps part of each wait, which the test did not see.
    lines.push_back(Tr("Проверьте ещё раз при импульсе %1 мкс", {IntToStr(*report.held_pulse_us)}));
  if (report.request.realtime && !report.realtime_granted)
    lines.push_back(Tr("Реальное время не получено: цифры без него"));
  return lines;
}

}  // namespace rzk
