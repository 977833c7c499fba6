#pragma once
// The panel "Ручная калибровка": six jog buttons, the fixed-step move and the zero button.
//
// A press may start a counted move of a set length on TH2 (the fixed-step move) and arms the hold timer
// KlavT; when the timer's interval elapses while the button is still held, TH1 steps continuously in that
// direction until the release. Both moves go through Motion::CurrentAction, so a press during a running
// counted move turns the rest of that move to the new button.
//
// Fixed-step fields (MotionSettings): CalStepDelta (mm) and CalStepImp (steps). A field counts as set when
// its text is not exactly "0" ("0,0" and "" count as set). Exactly one set field gives a counted move; both
// or neither give none.
//
// A second press while a counted move runs: TH2's start waits until the running move has ended when that
// move has already made its first step (its worker was told to end), and is lost when it has not (its
// worker is running and is left alone). The rest of the running move follows the new button at once.
//
// With a ramp, a press of another button during a counted move first brakes the move to its start speed in
// the old direction (those steps are part of the move's count), and then turns the rest of it to the new
// button; the steps after the turn start from the start speed. A press of another button while a held
// button moves its axis does the same: the held move brakes, then goes on for the new button.
//
// One mover per axis: while a counted move runs, the hold timer does not start continuous stepping (the held
// button takes over once the move has made its last step); while continuous stepping runs, a press asks for
// no counted move, and Memo1 says so.
//
// A jog step is never made into a closed limit switch. Each axis has one switch input for both ends of its
// travel, so the side of a closed switch is the travel the axis was last driven in when a jog step first finds
// it closed (the move that ran onto it, a jog, the calibration or the work), and the - side, where calibration
// seeks it, when the axis has not moved since start-up. Away from that side a counted move is made in full,
// as the operator needs to leave the switch; towards it the step is refused: the move ends and Memo1 says why
// (the limit message at the start of a counted move stays). The side is kept while only jog steps move the
// axis and its switch stays closed, so a step off a switch that is still closed does not turn it round.
//
// Thread-safe: press, release, timer and zero handlers belong to the UI thread but may come from any
// thread; TH2Run runs on TH2.
#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "base/Messages.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "machine/Motion.h"

namespace rzk {

// The six jog buttons, by control name.
enum class JogButton { CalLX, CalRX, CalUY, CalDY, CalZUp, CalZDown };

struct JogButtonInfo {
  JogButton button;
  const char* name;  // control name "CalLX"
  const char* hint;  // "X+"
  Axis axis;
  Travel travel;
};
// In the order of the enum.
const JogButtonInfo& JogButtonOf(JogButton button);

inline constexpr const char* kCalStopHint = TrMark("Зафиксировать координаты на 0");
inline constexpr const char* kCountedMoveRefused =
    TrMark("Перемещение на заданный шаг не начато: ось движется, пока кнопка удерживается");

class ManualJog {
 public:
  // Sets TH2's OnRun to TH2Run. `motion` must outlive this object.
  explicit ManualJog(Motion& motion);
  // Ends a running counted move after its current step and waits for TH2, and for TH1 once a press has set
  // its steps as CurrentAction.
  ~ManualJog();
  ManualJog(const ManualJog&) = delete;
  ManualJog& operator=(const ManualJog&) = delete;

  // True from a press until the release or until the hold timer started continuous stepping.
  std::atomic<bool> JogHeld{false};
  // The step-size text of the axis of the last press that asked for a move in mm.
  TextField FixedStepSize{""};

  // Mouse-down of a jog button, any mouse button: refused with Motion::ManualGuard's Error while it refuses
  // (nothing else happens); waits while a released held move still brakes (at most the time its
  // acceleration needs to come down to its start speed); BindSignals (its ConvertError propagates and the press
  // does nothing else); CurrentAction := the button's step; RequestFixedStep with the axis's step-size text;
  // KlavT on (an interval already running goes on); JogHeld := true.
  void Press(JogButton button);
  // Mouse-up: JogHeld := false; KlavT off; TH1 stopped unless it already is.
  void Release(JogButton button);

  // One counted move of `length_mm` (a decimal text, mm) for `button`, whatever the fixed-step fields say, and no
  // continuous stepping after it: the jog keys' own step. Refused as Press is; false, doing nothing, while a
  // counted move or a held button's stepping runs (the axis has one mover at a time).
  bool StepBy(JogButton button, const std::string& length_mm);

  // Refused as Press is. Starts TH2 when exactly one fixed-step field is set; for CalStepDelta it first keeps
  // `step_size_text` in FixedStepSize.
  void RequestFixedStep(const std::string& step_size_text);

  // The hold timer's event (the window calls it each time the interval elapses while KlavT is on; a call
  // while KlavT is off does nothing): if JogHeld, JogHeld := false and TH1 starts continuous stepping with
  // the press's CurrentAction, unless Motion::ManualGuard refuses by now. KlavT stays on; the first pass of TH1
  // switches it off.
  void KlavTTimer();

  // OnRun of TH2: the whole counted move in one run. Limit check (message and stop request, the move is
  // still made away from a closed switch), KlavT off, TimeSleep converted, the step count N worked out and
  // "Сделать N шагов" written to Memo1, then N times: wait, CurrentAction, KlavT on. The worker ends afterwards.
  // A TimeSleep, CalStepImp, CalStepDelta or FixedStepSize that does not convert, or a FixedStepSize of 0,
  // throws Error before any step: TH2 ends and the text is in Memo1. So does a step into a closed switch,
  // at that step.
  void TH2Run(ThreadComponent& thread);

  // The step of a jog button as CurrentAction: Motion::Step, unless the axis's switch is closed on the side
  // of `travel` (see above); then it throws Error with the operator's text, no pin is touched and
  // SwitchRefusals grows by one.
  void JogStep(Axis axis, Travel travel);
  // Jog steps refused at a closed switch since construction.
  std::atomic<long long> SwitchRefusals{0};

  // "0" of the jog panel: PosX, PosY, PosZ := 0. Motion goes on, counting from 0.
  void ZeroPosition();

  // N of the counted move for the fixed-step fields as they are now (see TH2Run). Throws as TH2Run does.
  int FixedStepCount() const;

 private:
  // CurrentAction := the step of `button`.
  void SetAction(JogButton button);
  // True when the pace is a ramp; false also when its settings do not read.
  bool RampOn();
  // Gives CurrentAction to the button waiting for a counted move's braking, if any. True when there was one.
  bool TakeTurn();
  // CurrentAction := the braking steps of the held move of `from`, then TakeTurn.
  void BrakeHeldMove(JogButton from);

  Motion& motion_;
  Machine& machine_;
  // Set by the destructor: a counted move in progress ends after its current step.
  std::atomic<bool> closing_{false};
  std::atomic<bool> pressed_{false};           // TH1 may run this object's steps
  std::atomic<bool> counted_running_{false};   // TH2 makes a counted move
  std::atomic<bool> holding_{false};           // TH1 steps continuously for a held button, until its release
  std::atomic<int> action_button_{-1};         // the JogButton whose step CurrentAction holds; -1 none yet
  std::atomic<int> turn_to_{-1};               // a JogButton waiting for the counted move to brake; -1 none
  std::atomic<long long> held_brake_left_{0};  // braking steps of a held move before its turn
  // Per axis: the side of its closed switch, while known, and the axis's step edges after the last jog step
  // that went by it (another mover's steps make it unknown again).
  struct SwitchSide {
    bool known = false;
    Travel side = Travel::Minus;
    unsigned long long edges = 0;
  };
  // The length StepBy asked for, taken by the counted move it starts; none for a button's move.
  Mutex step_length_mutex_;
  std::optional<std::string> step_length_ GUARDED_BY(step_length_mutex_);
  // N for a move of `length_text` mm at FixedStepSize. Throws as TH2Run does.
  int StepCountOf(const std::string& length_text) const;
  Mutex switch_mutex_;
  std::array<SwitchSide, 3> switch_side_ GUARDED_BY(switch_mutex_){};
};

// A fixed-step field counts as set when its text is not exactly "0".
inline bool FixedStepFieldSet(const std::string& text) { return text != "0"; }

}  // namespace rzk
