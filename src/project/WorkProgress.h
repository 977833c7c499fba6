#pragma once
// What the work cycle has done so far, for the live view, the progress bar and the run summary: the passes
// made, the elements finished of those the run means to work, where each tile was put down (or each hole
// burnt) and in which colour, the gripper as the cycle last drove it, and the time spent working.
//
// The work thread reports here at every pass, so reporting is cheap: a pass costs two relaxed atomic adds
// and a clock read; a put-down, rarer, takes a short lock. Readers never hold a lock that the work thread
// waits for longer than a vector copy.
//
// Thread-safe: every method may be called from any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/Color.h"
#include "base/Mutex.h"
#include "project/WorkState.h"

namespace rzk {

// One tile put down, or one element burnt to depth.
struct WorkMark {
  std::size_t index = 0;  // work element
  double X = 0;           // mm, where the cycle put it
  double Y = 0;
  int P = 0;               // its portal
  TColor color = clBlack;  // the colour of that portal's tiles
  bool operator==(const WorkMark&) const = default;
};

class WorkProgress {
 public:
  // `now_ns` reads the monotonic clock in nanoseconds (none: the steady clock); a test drives its own.
  explicit WorkProgress(std::function<std::int64_t()> now_ns = {});

  // Where the run stands, as run control last said; each state has its own status text.
  enum class RunState { Idle, Running, Paused, Stopped, Finished };

  struct Figures {
    std::uint64_t passes = 0;    // since the run on this element list began
    std::size_t done = 0;        // elements finished
    std::size_t planned = 0;     // elements the run means to finish, `done` included
    double seconds_working = 0;  // time between passes while running; pauses do not count
    // From the plan of the run when it has one: the planned time of the elements still to do, less the time
    // spent on the element in work (at most its share). A plan off the clock (the cycles form) gives how the
    // elements' times compare; their length is then the run's own pace so far: its working time over the
    // planned time of the elements done since the plan was made. Without a plan (or one of no time at all),
    // from the time per finished element so far, and nullopt before the first.
    std::optional<double> seconds_left;
    bool gripper_closed = false;
    RunState state = RunState::Idle;
  };

  // A start that is not a resume. A list other than the one worked so far (a new matrix choice) begins the
  // record afresh; the same list (a "Стоп" and a new "Старт") keeps it. `still_planned`: the elements the run
  // means to finish from where it begins.
  void BeginRun(std::shared_ptr<const WorkState::Elements> elements, std::size_t still_planned);
  // Makes the record that of `elements` with `earlier` done before this program took it up (a run gone on
  // with from its journal): they count as finished and are marked, as if this record had made them. Passes
  // and time worked stay when the list is the one recorded so far.
  void BeginRecord(std::shared_ptr<const WorkState::Elements> elements, std::vector<WorkMark> earlier);
  // The plan of the run from here on: the planned time from now to the end of each element still to do, in
  // the order of work (project/JobEstimate.h); nullopt: none. `on_the_clock`: the machine keeps these times
  // (PulseUs, a ramp); otherwise they rest on a measured loop rate. A new list (BeginRun) forgets it.
  void SetPlan(std::optional<std::vector<double>> element_end_seconds, bool on_the_clock = true);
  // A start or resume: the idle time before the next pass is not counted as work.
  void BeginSegment();
  // Run control's word on the run: running, paused, stopped before its plan, or finished.
  void SetState(RunState state);
  // True when the record is that of `elements` (a view of another list shows none of it).
  bool RecordIsOf(const std::shared_ptr<const WorkState::Elements>& elements) const;

  // Called by the work cycle.
  void PassMade();
  void SetGripper(bool closed);
  void ElementMarked(WorkMark mark);
  void ElementFinished();

  Figures Read() const;
  // Every mark of the record, in the order they were made.
  std::vector<WorkMark> Marks() const;
  // Marks from position `from` on (a view that has the first `from` asks only for the rest).
  std::vector<WorkMark> MarksFrom(std::size_t from) const;
  // For a view that keeps a copy: the marks that a copy of `have` marks of record `generation` lacks. When
  // the record began afresh since (another generation), `restart` is set and `marks` is the whole record.
  struct MarksUpdate {
    std::uint64_t generation = 0;
    bool restart = false;
    std::vector<WorkMark> marks;
  };
  MarksUpdate MarksSince(std::uint64_t generation, std::size_t have) const;

 private:
  std::atomic<std::uint64_t> passes_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> planned_{0};
  std::atomic<std::int64_t> working_ns_{0};
  std::atomic<std::int64_t> last_pass_ns_{0};    // 0: no pass yet in this segment
  std::atomic<std::int64_t> finished_at_ns_{0};  // working_ns_ when the last element was finished
  std::function<std::int64_t()> now_ns_;
  std::atomic<bool> gripper_closed_{false};
  std::atomic<RunState> state_{RunState::Idle};

  mutable Mutex mutex_;  // guards the seven below
  std::shared_ptr<const WorkState::Elements> elements_ GUARDED_BY(mutex_);
  std::optional<std::vector<double>> plan_ GUARDED_BY(mutex_);
  bool plan_on_the_clock_ GUARDED_BY(mutex_) = true;
  std::size_t plan_from_ GUARDED_BY(mutex_) = 0;         // the elements done when the plan was made
  std::int64_t plan_working_ns_ GUARDED_BY(mutex_) = 0;  // working_ns_ then
  std::vector<WorkMark> marks_ GUARDED_BY(mutex_);
  std::uint64_t generation_ GUARDED_BY(mutex_) = 0;
};

}  // namespace rzk
