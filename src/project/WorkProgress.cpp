/*
 * Counts a run's passes and finished elements, times the work and turns both into an estimate of
 * the time left. BeginRun or BeginRecord ties the record to one element list; SetPlan comes after
 * them, since a new list drops the plan, and takes the current counts as its base. PassMade and
 * ElementFinished then move the counters on without the mutex, while the list, the plan and the
 * marks change under it. Read combines the two groups into one set of figures.
 */
#include "project/WorkProgress.h"

#include <algorithm>
#include <chrono>

namespace rzk {

namespace {

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

WorkProgress::WorkProgress(std::function<std::int64_t()> now_ns)
    : now_ns_(now_ns ? std::move(now_ns) : std::function<std::int64_t()>(NowNs)) {}

void WorkProgress::BeginRun(std::shared_ptr<const WorkState::Elements> elements, std::size_t still_planned) {
  MutexLock lock(mutex_);
  // Compares pointers, not contents: a list chosen anew is another object even when its elements
  // are equal, so it starts a fresh record.
  if (elements != elements_) {
    elements_ = std::move(elements);
    plan_.reset();
    marks_.clear();
    ++generation_;
    passes_.store(0);
    done_.store(0);
    working_ns_.store(0);
    finished_at_ns_.store(0);
  }
  // Elements already done count as part of the plan: 30 done and 70 still planned give 100.
  planned_.store(done_.load() + still_planned);
  last_pass_ns_.store(0);
}

void WorkProgress::BeginRecord(std::shared_ptr<const WorkState::Elements> elements, std::vector<WorkMark> earlier) {
  MutexLock lock(mutex_);
  if (elements != elements_) {
    elements_ = std::move(elements);
    plan_.reset();
    passes_.store(0);
    working_ns_.store(0);
    finished_at_ns_.store(0);
  }
  ++generation_;  // a view that kept a copy draws the record anew
  done_.store(earlier.size());
  // The plan may not fall below the elements taken over, or Read would see more done than planned.
  planned_.store(std::max(planned_.load(), earlier.size()));
  marks_ = std::move(earlier);
}

void WorkProgress::SetPlan(std::optional<std::vector<double>> element_end_seconds, bool on_the_clock) {
  MutexLock lock(mutex_);
  plan_ = std::move(element_end_seconds);
  plan_on_the_clock_ = on_the_clock;
  // These bases cut off what came before the plan, so Read sets only later elements and later
  // working time against it. Moving finished_at_ns_ up to now makes the time spent in the current
  // element start from zero.
  plan_from_ = done_.load();
  plan_working_ns_ = working_ns_.load();
  finished_at_ns_.store(plan_working_ns_);
}

void WorkProgress::BeginSegment() { last_pass_ns_.store(0, std::memory_order_relaxed); }

void WorkProgress::SetState(RunState state) { state_.store(state); }

bool WorkProgress::RecordIsOf(const std::shared_ptr<const WorkState::Elements>& elements) const {
  MutexLock lock(mutex_);
  return elements_ == elements;
}

void WorkProgress::PassMade() {
  passes_.fetch_add(1, std::memory_order_relaxed);
  const std::int64_t now = now_ns_();
  const std::int64_t last = last_pass_ns_.exchange(now, std::memory_order_relaxed);
  // The first pass of a segment has no predecessor and adds nothing. Passes at 100, 150 and 180 ns
  // add 50 + 30 = 80 ns.
  if (last != 0 && now > last) working_ns_.fetch_add(now - last, std::memory_order_relaxed);
}

void WorkProgress::SetGripper(bool closed) { gripper_closed_.store(closed, std::memory_order_relaxed); }

void WorkProgress::ElementMarked(WorkMark mark) {
  MutexLock lock(mutex_);
  marks_.push_back(mark);
}

void WorkProgress::ElementFinished() {
  finished_at_ns_.store(working_ns_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  const std::size_t done = done_.fetch_add(1, std::memory_order_relaxed) + 1;
  // A run that finishes more than it planned (an operator who moved the stop lists) keeps the bar honest.
  std::size_t planned = planned_.load(std::memory_order_relaxed);
  // A failed exchange reloads `planned`, so the loop ends once this call or another thread has
  // raised the plan to at least `done`.
  while (planned < done && !planned_.compare_exchange_weak(planned, done, std::memory_order_relaxed)) {
  }
}

WorkProgress::Figures WorkProgress::Read() const {
  Figures figures;
  figures.passes = passes_.load(std::memory_order_relaxed);
  figures.done = done_.load(std::memory_order_relaxed);
  figures.planned = planned_.load(std::memory_order_relaxed);
  figures.seconds_working = static_cast<double>(working_ns_.load(std::memory_order_relaxed)) * 1e-9;
  figures.gripper_closed = gripper_closed_.load(std::memory_order_relaxed);
  figures.state = state_.load();
  {
    MutexLock lock(mutex_);
    if (plan_) {
      const std::vector<double>& plan = *plan_;
      const std::size_t from = plan_from_;
      // The planned time from the plan's start to the end of its k-th element.
      const auto at = [&plan, from](std::size_t count) {
        // Clamped at both ends. With a plan of {10, 20, 40} made at 2 done, at(2) is 0, at(3) is
        // 10, and at(5) and anything beyond is 40.
        const std::size_t k = std::min(count > from ? count - from : 0, plan.size());
        return k == 0 ? 0.0 : plan[k - 1];
      };
      const double finished_at = static_cast<double>(finished_at_ns_.load(std::memory_order_relaxed)) * 1e-9;
      double scale = 1;
      bool paced = true;
      if (!plan_on_the_clock_ && figures.done > from) {
        const double planned_done = at(figures.done);
        const double worked = finished_at - static_cast<double>(plan_working_ns_) * 1e-9;
        // Without planned or worked time there is no ratio to scale by, and the average per
        // element below is used instead.
        paced = planned_done > 0 && worked > 0;
        if (paced) scale = worked / planned_done;
      }
      if (paced) {
        const double in_element = std::max(figures.seconds_working - finished_at, 0.0);
        const double current = (at(figures.done + 1) - at(figures.done)) * scale;
        // With that plan, 3 done of 5 and 15 s worked, scale is 1.5 and the rest is (40 - 10) *
        // 1.5 = 45 s, less at most 15 s for the current element. The cap keeps an overlong element
        // from eating into the time of those after it.
        const double left = (at(figures.planned) - at(figures.done)) * scale - std::min(in_element, current);
        figures.seconds_left = std::max(left, 0.0);
        return figures;
      }
    }
  }
  // The counters are loaded one by one, so `planned` is checked before the unsigned subtraction,
  // which would wrap. 4 done in 20 s with 10 planned leaves 30 s.
  if (figures.done > 0 && figures.planned >= figures.done)
    figures.seconds_left = figures.seconds_working / static_cast<double>(figures.done) *
                           static_cast<double>(figures.planned - figures.done);
  return figures;
}

WorkProgress::MarksUpdate WorkProgress::MarksSince(std::uint64_t generation, std::size_t have) const {
  MutexLock lock(mutex_);
  MarksUpdate update;
  update.generation = generation_;
  // A count larger than the record cannot be a prefix of it, so that copy is replaced whole as
  // well.
  update.restart = generation != generation_ || have > marks_.size();
  const std::size_t from = update.restart ? 0 : have;
  update.marks.assign(marks_.begin() + static_cast<std::ptrdiff_t>(from), marks_.end());
  return update;
}

std::vector<WorkMark> WorkProgress::Marks() const { return MarksFrom(0); }

std::vector<WorkMark> WorkProgress::MarksFrom(std::size_t from) const {
  MutexLock lock(mutex_);
  if (from >= marks_.size()) return {};
  return std::vector<WorkMark>(marks_.begin() + static_cast<std::ptrdiff_t>(from), marks_.end());
}

}  // namespace rzk
