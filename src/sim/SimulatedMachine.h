#pragma once
// The simulated machine plugged into the simulated port at $378. It obeys the wiring that the last
// BindSignals made (Rewire): it counts the edges of each step pin as steps, in the direction that the
// direction pin's level gives, closes each limit switch near the ends of its axis, drives the status bits
// of the limit and enable inputs at their active levels, takes control output 1 as the gripper and records
// every put-down.
//
// Positions are whole steps from the start position (0, 0, 0). A limit switch is closed at the - end from
// 5 mm below the start position and at the + end beyond XSize/YSize/ZSize; both placements are worked out in
// steps from Xd/Yd/Zd and the sizes at each Rewire (a text that does not convert keeps the placement
// before). A limit or enable input on an output pin cannot be driven by the machine: that pin then reads
// back what the program writes. Input pins that no signal uses stay at high level.
//
// Like a real machine it also obeys writes that are not meant as motion: the start-up presence test writes
// 0, $55, $AA and the old value to the data register, which gives each axis wired to pins 2-9 two step
// edges (their net travel is zero when the direction pin is on the data register too, since every data bit
// changes between $55 and $AA) and may close and open the gripper once. Tests that count put-downs or edges from the
// start call ClearRecord after the start-up.
//
// Optionally the machine has stepper motors that can stall (SetMotors; off by default). Its time is then the
// simulated time of the passes (AdvanceClock, from the pass pacer), counted in whole nanoseconds, so a run is
// deterministic and a gap late in a long run is as exact as one at its start. The rate of a step is the step
// size over the gap since the axis's step before. A motor that is following follows a step when the rate is
// within its maximum speed and the change of rate within its maximum acceleration, speeding up and slowing
// down alike; below pull-in it starts and stops at once, so a change from or to a rate under pull-in counts
// from pull-in. A reversal stops the motor and starts it again: the rate before must come down to standstill
// and the new one up from it. The gaps are judged to within a nanosecond either way, the clock's own
// resolution. A motor that cannot follow stalls: the step is lost, and so is every further one until the rate
// falls to pull-in again. Lost steps leave the carriage behind the count: the position, the limit switches and
// the put-downs follow the carriage, and each put-down also keeps where the count had it.
//
// Thread-safe: register callbacks arrive under the connection lock; queries and Rewire may come from any
// thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/Mutex.h"
#include "machine/MotionSettings.h"
#include "machine/Signals.h"
#include "sim/PortDevice.h"

namespace rzk {

struct StepPosition {
  long long x = 0;
  long long y = 0;
  long long z = 0;
  bool operator==(const StepPosition&) const = default;
};

// One opening of the gripper.
struct PutDown {
  StepPosition at;         // where it opened: where the carriage really was
  bool tile_held = false;  // a tile taken by a closing of the gripper was in it, so it is laid here
  StepPosition picked_at;  // where that tile was taken (when tile_held)
  bool operator==(const PutDown&) const = default;
};

// One simulated stepper motor's limits, per axis.
struct MotorLimits {
  double pull_in_mm_s = 0;  // starts and stops at once up to this rate
  double max_mm_s = 0;
  double max_accel_mm_s2 = 0;
};

class SimulatedMachine : public PortDevice {
 public:
  static constexpr double kMinusLimitMm = 5.0;

  // The - switch is closed at pos <= minus_closed_at, the + switch at pos >= plus_closed_at (steps).
  struct LimitPlacement {
    long long minus_closed_at = 0;
    long long plus_closed_at = 0;
    bool operator==(const LimitPlacement&) const = default;
  };

  // Reads Xd/Yd/Zd and XSize/YSize/ZSize of `settings` at each Rewire; `settings` must outlive this object.
  // Until the first Rewire nothing is wired and the placements come from the settings as they are now.
  explicit SimulatedMachine(const MotionSettings& settings);

  // Wires the machine as `wiring` says. The levels of the newly wired output pins become the baseline, so
  // moving a step signal to another pin is not a step.
  void Rewire(const SignalWiring& wiring);
  SignalWiring Wiring() const;

  StepPosition Position() const;
  long long Position(Axis axis) const;
  // Puts the carriage somewhere (tests: start next to a limit switch).
  void SetPosition(StepPosition position);
  // Step edges counted per axis since construction or ClearRecord, whatever their direction.
  long long StepEdges(Axis axis) const;
  // Forgets the put-downs, the edge and lost-step counts and the simulated time; position, gripper and
  // wiring stay.
  void ClearRecord();

  LimitPlacement Placement(Axis axis) const;
  // Overrides the placement until the next Rewire.
  void SetPlacement(Axis axis, LimitPlacement placement);
  bool LimitClosed(Axis axis) const;

  bool GripperClosed() const;
  // Every opening of the gripper, in order.
  std::vector<PutDown> PutDowns() const;
  // For each put-down, where the step count had the carriage; differs from its `at` after lost steps.
  std::vector<StepPosition> CountedPutDowns() const;
  // Decides whether closing the gripper at a place takes a tile; by default every closing does. The rule runs
  // under the machine's lock and must not call back into it.
  void SetPickRule(std::function<bool(const StepPosition&)> rule);
  // Called with every put-down as it is recorded (a table kept in a file); like the pick rule it runs under
  // the machine's lock and must not call back into it.
  void SetPutDownListener(std::function<void(const PutDown&)> listener);

  // Motors that can stall, or none (nullopt: every step is followed, as before).
  void SetMotors(std::optional<std::array<MotorLimits, 3>> motors);
  // The simulated time goes on by `us` microseconds (one pass's wait), rounded to the nanosecond with the
  // remainder carried to the next wait, so the clock never drifts from the sum of the waits.
  void AdvanceClock(double us);
  // The simulated time since construction or ClearRecord.
  double ClockSeconds() const;
  std::int64_t ClockNs() const;
  // Steps a stalled motor did not follow, per axis, since construction or ClearRecord.
  long long LostSteps(Axis axis) const;

  // Records every output write and every wait (AdvanceClock) from now on, in order: the machine's pins
  // pass for pass. A write is data << 8 | control, a wait kLogWait.
  static constexpr std::uint32_t kLogWait = 0x10000;
  void StartOutputLog();
  std::vector<std::uint32_t> OutputLog() const;

  // Told every output write from now on, with the simulated time since construction in nanoseconds (which
  // ClearRecord does not reset, so the times only grow), the register written (RegData or RegControl) and its
  // new byte; nullptr: nobody. Runs under the machine's lock and must not call back into it.
  using WriteRecorder = std::function<void(std::int64_t t_ns, std::uint8_t reg, std::uint8_t value)>;
  void SetWriteRecorder(WriteRecorder recorder);

  // PortDevice
  void OnOutputsWritten(std::uint8_t written, std::uint8_t data, std::uint8_t control) override;
  std::uint8_t StatusRegister() const override { return status_.load(std::memory_order_acquire); }

 private:
  bool OutputLevelLocked(int pin) const REQUIRES(mutex_);
  bool AxisLimitClosedLocked(std::size_t axis) const REQUIRES(mutex_);
  void UpdatePlacementsLocked() REQUIRES(mutex_);
  void UpdateStatusLocked() REQUIRES(mutex_);
  // Whether the motor of `axis` follows an edge now in direction `plus`; counts a lost step when not.
  bool MotorFollowsLocked(std::size_t axis, bool plus) REQUIRES(mutex_);

  const MotionSettings& settings_;
  mutable Mutex mutex_;
  SignalWiring wiring_ GUARDED_BY(mutex_);
  std::uint8_t data_ GUARDED_BY(mutex_) = 0;
  std::uint8_t control_ GUARDED_BY(mutex_) = 0;
  std::array<long long, 3> position_ GUARDED_BY(mutex_){};
  std::array<long long, 3> edges_ GUARDED_BY(mutex_){};
  std::array<long long, 3> counted_ GUARDED_BY(mutex_){};  // the position the edges give, followed or not
  std::optional<std::array<MotorLimits, 3>> motors_ GUARDED_BY(mutex_);
  struct MotorState {
    std::int64_t last_edge_ns = -1;  // no edge yet
    std::int64_t gap_ns = -1;        // the gap before the last edge; -1: from standstill
    bool following = true;
    bool plus = true;
  };
  std::array<MotorState, 3> motor_state_ GUARDED_BY(mutex_){};
  std::array<long long, 3> lost_ GUARDED_BY(mutex_){};
  std::int64_t clock_ns_ GUARDED_BY(mutex_) = 0;
  std::int64_t elapsed_ns_ GUARDED_BY(mutex_) = 0;  // since construction
  double carry_ns_ GUARDED_BY(mutex_) = 0;          // the waits' part below a nanosecond, not yet counted
  WriteRecorder recorder_ GUARDED_BY(mutex_);
  bool logging_ GUARDED_BY(mutex_) = false;
  std::vector<std::uint32_t> log_ GUARDED_BY(mutex_);
  std::array<LimitPlacement, 3> placement_ GUARDED_BY(mutex_){};
  std::array<bool, 3> step_level_ GUARDED_BY(mutex_){};
  std::array<bool, 3> limit_closed_ GUARDED_BY(mutex_){};  // as the status register shows it now
  bool gripper_closed_ GUARDED_BY(mutex_) = false;
  bool tile_held_ GUARDED_BY(mutex_) = false;
  StepPosition picked_at_ GUARDED_BY(mutex_);
  std::vector<PutDown> put_downs_ GUARDED_BY(mutex_);
  std::vector<StepPosition> counted_put_downs_ GUARDED_BY(mutex_);
  std::function<bool(const StepPosition&)> pick_rule_ GUARDED_BY(mutex_);
  std::function<void(const PutDown&)> put_down_listener_ GUARDED_BY(mutex_);
  std::atomic<std::uint8_t> status_;
};

}  // namespace rzk
