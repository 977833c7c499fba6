#include "project/JobEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/AxisTravel.h"
#include "project/ElementPlan.h"
#include "project/WorkSettingText.h"

namespace rzk {

namespace {

// Beyond this a step count is no longer exact in a double, and the time of the job means nothing.
constexpr double kMostSteps = 9007199254740992.0;  // 2^53

// The steps of a move, refused when they cannot be counted.
long long StepsToward(std::size_t axis, double distance, double step) {
  if (!(std::fabs(distance) > step)) return 0;
  if (!(std::fabs(distance) / step < kMostSteps))
    throw Error(Tr("Оценка времени: ход по оси %1 на %2 мм шагами по %3 мм не сосчитать",
                   {std::string(1, "XYZ"[axis]), FloatToStr(distance), FloatToStr(step)}));
  return MoveSteps(distance, step);
}

// Times the waits of the walk. Each wait closes the group of steps made since the one before.
class WaitClock {
 public:
  WaitClock(const PaceSettings& pace, const std::array<double, 3>& step_mm, double cycles_wait_us)
      : pulse_s_(pace.pulse_us * 1e-6), cycles_s_(cycles_wait_us * 1e-6) {
    if (pace.ramp) ramp_.emplace(*pace.ramp, step_mm, pulse_s_);
    form_ = pace.form;
  }

  // `passes` waits, each after one step of every axis in `axes` with `left[i]` steps left after the first
  // of them, counting down.
  void Steps(std::array<bool, 3> axes, std::array<long long, 3> left, long long passes) {
    time_.waits += static_cast<std::uint64_t>(std::max(passes, 0LL));
    if (form_ != PaceForm::Ramp) {
      time_.seconds += static_cast<double>(passes) * (form_ == PaceForm::Cycles ? cycles_s_ : pulse_s_);
      return;
    }
    // A move of one axis that starts from its start speed always takes the same gaps: the climbs and the
    // descents repeat at every element, so each length is timed once.
    int single = -1;
    for (std::size_t i = 0; i < 3; ++i)
      if (axes[i]) single = single == -1 ? static_cast<int>(i) : 3;
    const bool cacheable =
        single >= 0 && single < 3 && left[static_cast<std::size_t>(single)] == passes - 1 &&
        ramp_->Speed(static_cast<Axis>(single)) == ramp_->Axes()[static_cast<std::size_t>(single)].start_mm_s;
    if (cacheable) {
      const auto key = std::make_pair(single, passes);
      if (const auto hit = single_moves_.find(key); hit != single_moves_.end()) {
        time_.seconds += hit->second.first;
        for (const Axis axis : kAxes) ramp_->SetSpeed(axis, ramp_->Axes()[AxisIndex(axis)].start_mm_s);
        ramp_->SetSpeed(static_cast<Axis>(single), hit->second.second);
        return;
      }
    }
    const double before = time_.seconds;
    double previous = -1;
    for (long long k = 0; k < passes;) {
      PassSteps pass;
      pass.stepped = axes;
      for (std::size_t i = 0; i < 3; ++i) pass.left[i] = axes[i] ? left[i] - k : kStepsUnbounded;
      const double gap = std::max(ramp_->NextGap(pass), pulse_s_);
      time_.seconds += gap;
      ++k;
      // Two equal gaps in a row: every stepping axis cruises, and goes on doing so until the first of them
      // must brake. Those passes are taken at once.
      if (gap == previous) {
        long long steady = passes - k;
        for (std::size_t i = 0; i < 3; ++i)
          if (axes[i]) steady = std::min(steady, left[i] - k - ramp_->BrakingSteps(static_cast<Axis>(i)) - 1);
        if (steady > 0) {
          time_.seconds += static_cast<double>(steady) * gap;
          k += steady;
        }
      }
      previous = gap;
    }
    if (cacheable)
      single_moves_[std::make_pair(single, passes)] = {time_.seconds - before, ramp_->Speed(static_cast<Axis>(single))};
  }
  // `steps[i]` steps of each axis i, all asking from the first pass on, each while it has steps left. With a
  // ramp each axis steps when its time comes, so the passes are as many as the axes' steps fall apart;
  // otherwise every pass steps every axis that has steps left.
  void Together(std::array<long long, 3> steps) {
    if (form_ != PaceForm::Ramp) {
      const long long both = std::min(steps[0], steps[1]);
      Steps({true, true, false}, {steps[0] - 1, steps[1] - 1, 0}, both);
      if (steps[0] > both) Steps({true, false, false}, {steps[0] - both - 1, 0, 0}, steps[0] - both);
      if (steps[1] > both) Steps({false, true, false}, {0, steps[1] - both - 1, 0}, steps[1] - both);
      return;
    }
    double previous = -1;
    bool all_before = false;
    while (steps[0] > 0 || steps[1] > 0 || steps[2] > 0) {
      PassSteps pass;
      bool all = true;
      for (std::size_t i = 0; i < 3; ++i) {
        if (steps[i] <= 0) continue;
        pass.left[i] = steps[i] - 1;
        if (ramp_->Due(static_cast<Axis>(i))) {
          pass.stepped[i] = true;
          --steps[i];
        } else {
          pass.asked[i] = true;
          all = false;
        }
      }
      const double gap = std::max(ramp_->NextGap(pass), pulse_s_);
      time_.seconds += gap;
      ++time_.waits;
      // Every axis stepped in two passes of equal gaps: they cruise together, and go on doing so until the
      // first of them must brake. Those passes are taken at once.
      if (all && all_before && gap == previous) {
        long long steady = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < 3; ++i)
          if (pass.stepped[i]) steady = std::min(steady, steps[i] - ramp_->BrakingSteps(static_cast<Axis>(i)) - 1);
        if (steady > 0 && steady != std::numeric_limits<long long>::max()) {
          time_.seconds += static_cast<double>(steady) * gap;
          time_.waits += static_cast<std::uint64_t>(steady);
          for (std::size_t i = 0; i < 3; ++i)
            if (pass.stepped[i]) steps[i] -= steady;
        }
      }
      previous = gap;
      all_before = all;
    }
  }
  // One wait after a pass without steps.
  void Idle() { Steps({false, false, false}, {}, 1); }

  JobTime Time() const { return time_; }
  void ElementEnded() { time_.element_end_seconds.push_back(time_.seconds); }

 private:
  PaceForm form_;
  double pulse_s_;
  double cycles_s_;
  std::optional<StepRamp> ramp_;
  JobTime time_;
  // (axis, steps) of a one-axis move from its start speed -> its seconds and the speed it ends at.
  std::map<std::pair<int, long long>, std::pair<double, double>> single_moves_;
};

// The head and the clock of the walk.
class Walk {
 public:
  Walk(const EstimateJob& job, WaitClock& clock) : job_(job), clock_(clock), at_(job.start) {}

  // Passes stepping X and Y toward (x, y), each while it has steps left.
  void XYTo(double x, double y) {
    const long long nx = StepsToward(0, x - at_[0], job_.step_mm[0]);
    const long long ny = StepsToward(1, y - at_[1], job_.step_mm[1]);
    clock_.Together({nx, ny, 0});
    Move(0, x, nx);
    Move(1, y, ny);
  }
  // Z steps toward z, one wait each (a pass's or a climb's alike).
  void ZTo(double z) {
    const long long nz = StepsToward(2, z - at_[2], job_.step_mm[2]);
    clock_.Steps({false, false, true}, {0, 0, nz - 1}, nz);
    Move(2, z, nz);
  }
  // A wait that closes no step: the first pass of an element, after the climb of the element before.
  void Idle() { clock_.Idle(); }
  // Each move of `moves` made in full.
  void Moves(std::span<const PlanMove> moves, const PlanTargets<double>& targets) {
    for (const PlanMove& move : moves) {
      const PlanPoint<double> to = PointOf(move.target, targets);
      if (move.kind == PlanMoveKind::kXY)
        XYTo(to.x, to.y);
      else
        ZTo(to.z);
    }
  }
  // One pass of `moves`: a step of each axis of the first move that is not made yet.
  void OnePass(std::span<const PlanMove> moves, const PlanTargets<double>& targets) {
    for (const PlanMove& move : moves) {
      if (move.kind == PlanMoveKind::kClimb) return;  // the climb after a grip, which the estimate leaves out
      const PlanPoint<double> to = PointOf(move.target, targets);
      std::array<bool, 3> axes{};
      std::array<long long, 3> left{};
      const std::array<double, 3> target{to.x, to.y, to.z};
      const bool xy = move.kind == PlanMoveKind::kXY;
      for (std::size_t i = xy ? 0 : 2; i < (xy ? 2 : 3); ++i) {
        const long long n = StepsToward(i, target[i] - at_[i], job_.step_mm[i]);
        axes[i] = n > 0;
        left[i] = n - 1;
      }
      if (!axes[0] && !axes[1] && !axes[2]) continue;
      clock_.Steps(axes, left, 1);
      for (std::size_t i = 0; i < 3; ++i)
        if (axes[i]) Move(i, target[i], 1);
      return;
    }
  }

 private:
  void Move(std::size_t axis, double target, long long steps) {
    const double d = job_.step_mm[axis];
    at_[axis] += target > at_[axis] ? static_cast<double>(steps) * d : -static_cast<double>(steps) * d;
  }

  const EstimateJob& job_;
  WaitClock& clock_;
  std::array<double, 3> at_;
};

}  // namespace

JobTime EstimateJobTime(const EstimateJob& job, const PaceSettings& pace, double cycles_wait_us) {
  WaitClock clock(pace, job.step_mm, cycles_wait_us);
  Walk walk(job, clock);
  walk.ZTo(job.flat_level);  // the start goes to the travel height first
  // Each pass waits before it steps. The pass that grips (or releases) waits after the last step down, then
  // climbs, a wait after each step; the grip's pass goes on with the first step toward the element, the
  // release's pass ends there, so the next element begins with a wait after no step.
  bool first = true;
  for (const EstimateElement& e : job.elements) {
    const PlanTargets<double> targets{e.x, e.y, e.portal_x, e.portal_y, e.portal_z, job.release_z, job.flat_level};
    walk.Idle();
    const int portal_passes = PortalPartPasses(job.burn, first);
    first = false;
    if (portal_passes == 1) walk.OnePass(PlanPartMoves(PlanPart::kToPortal, job.burn), targets);
    if (portal_passes < 0) walk.Moves(PlanPartMoves(PlanPart::kToPortal, job.burn), targets);
    walk.Moves(PlanPartMoves(PlanPart::kToPlace, job.burn), targets);
    walk.Moves(PlanPartMoves(PlanPart::kDone, job.burn), targets);
    clock.ElementEnded();
  }
  walk.Idle();  // the pass that finds no element left ends the run
  JobTime time = clock.Time();
  time.on_the_clock = pace.form != PaceForm::Cycles;
  return time;
}

EstimateJob EstimateJobFrom(const EstimateSource& source, const PortalTable& portals, const MotionSettings& settings,
                            const std::array<double, 3>& start) {
  EstimateJob job;
  job.start = start;
  for (const Axis axis : kAxes) job.step_mm[AxisIndex(axis)] = settings.StepSize(axis).ForWork();
  job.flat_level = IntOf(source.flat_level, "FlatLevel");
  job.release_z = static_cast<double>(Round(FloatOf(source.ez, "EZ")));
  const AxisTravel travel = AxisTravelOf(settings);
  // A place beyond the table is refused by the start of the run; timed, it would only give a number.
  const auto check_travel = [&travel](double x, double y, const std::function<std::string()>& what) {
    if (std::fabs(x) <= std::fabs(travel.x) && std::fabs(y) <= std::fabs(travel.y)) return;
    CheckWithinTravel(travel, Axis::X, x, what() + ", X");
    CheckWithinTravel(travel, Axis::Y, y, what() + ", Y");
  };
  const StringGrid& grid = portals.Rows;
  ForEachElementOfRun(source.elements, source.scope, [&](std::size_t i) {
    const WorkElement& element = source.elements[i];
    const std::string number_text = IntToStr(static_cast<long long>(i + 1));
    const int number = source.project_portal(element.P);
    if (number <= 0 || number > portals.PortalCount())
      throw Error(Tr("Элемент %1: портала %2 нет среди порталов проекта и таблицы",
                     {IntToStr(static_cast<long long>(i)), IntToStr(element.P)}));
    const int row = RowOfPortal(PortalNumber(number)).value;
    // The name is made only for a cell that is no number: a large matrix has a million elements.
    const auto coordinate = [&](int col, const char* axis) {
      const std::string& text = grid.Cell(col, row);
      double value = 0;
      return TryStrToFloat(text, value) ? value
                                        : FloatOf(text, Tr("Портал %1, %2", {IntToStr(element.P), axis}).c_str());
    };
    const EstimateElement e{element.X, element.Y, coordinate(PortalTable::kXCol, "X"),
                            coordinate(PortalTable::kYCol, "Y"), coordinate(PortalTable::kZCol, "Z")};
    check_travel(e.x, e.y, [&] { return Tr("Элемент %1", {number_text}); });
    check_travel(e.portal_x, e.portal_y, [&] { return Tr("Портал %1", {IntToStr(element.P)}); });
    job.elements.push_back(e);
  });
  return job;
}

EstimateJob EstimateJobOf(const WorkControls& controls, const PortalTable& portals, const MotionSettings& settings,
                          const std::array<double, 3>& start) {
  const std::shared_ptr<const WorkState::Elements> elements = controls.Work.SelectedElements();
  const EstimateSource source{*elements, RunScopeOf(controls),
                              [&controls](int p) { return controls.ProjectPortalNumber(PortalNumber(p)).value; },
                              controls.FlatLevel.Get(), controls.EZ.Get()};
  return EstimateJobFrom(source, portals, settings, start);
}

std::string EstimateText(double seconds) {
  // Beyond what a count of seconds holds (a pace of hours a pass over a million passes) the hours are shown
  // as the most there are rather than wrapped round to nothing.
  constexpr double kMostSeconds = 1e15;
  const long long total = std::llround(std::clamp(std::isnan(seconds) ? kMostSeconds : seconds, 0.0, kMostSeconds));
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", seconds >= kMostSeconds ? ">" : "", total / 3600,
                total / 60 % 60, total % 60);
  return text;
}

}  // namespace rzk
