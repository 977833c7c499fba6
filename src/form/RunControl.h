#pragma once
// Run control of the tab "Работа с проектом Мозаика": "Старт" / "Продолжить", "Пауза", "Стоп", the work kind,
// the work thread's priority (ComboBox2) and the work thread's pass THWorkRun1.
//
// The work runs on THWork ("workyu", stop mode Suspend): a pause suspends it after its current pass, a resume
// wakes it, an end terminates it after its current pass. A run is active from a start until its work thread
// has ended (a paused run is still active); while it is active the project tab refuses a new project or matrix,
// so the cycle's work state cannot change under it.
//
// Button states: at start-up "Старт", enabled. Start: disabled, worker running. Pause: enabled, "Продолжить".
// Resume: "Старт", disabled again until the next pause, so that a second start can never run beside the
// worker. End ("Стоп"): "Старт", enabled. When the run ends by itself (the list is done, the stop position is
// reached, an error) the button is enabled again. A limit switch pauses the run and leaves the button as it is;
// "Пауза" then "Продолжить" (or "Стоп" then "Старт") go on.
//
// The work thread's own pass is THWorkRun1: the stepping pass (Motion.h) whose action is the laying or
// burning pass chosen at the start of the run, and whose active limit switch also pauses the run. It runs the kind
// of this run even when CurrentAction was replaced meanwhile (a jog press during a pause), so a resume
// always goes on with the work that was paused. The passes run on the work thread only: a start empties
// CurrentAction rather than putting a pass there, so a jog thread (TH2 finishing a counted move) never runs
// one beside the work thread; what is left of that move makes no steps.
//
// Errors: the operations of the buttons throw rzk::Error with the operator's text (a start position that does
// not convert, a start refused while the run is active). An error inside a pass ends the run: its text goes to
// Label78 and Memo1, and "Работа закончена" to Memo3.
//
// Thread-safety: the operations of the buttons and the choices belong to the UI thread; THWorkRun1 and
// THWorkTerminate run on the work thread. Every field is thread-safe and may be shown while the work runs.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/ItemList.h"
#include "base/Messages.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "form/OperatorNotice.h"
#include "form/ProjectTab.h"
#include "machine/Motion.h"
#include "profile/PortalTable.h"
#include "project/RunJournal.h"
#include "project/RunPortalCheck.h"
#include "project/WorkCycle.h"
#include "project/WorkProgress.h"

namespace rzk {

inline constexpr const char* kStartCaption = TrMark("Старт");
inline constexpr const char* kResumeCaption = TrMark("Продолжить");
inline constexpr const char* kWorkEndedLine = TrMark("Работа закончена");
// Label78 once the run is paused by "Пауза", ended by "Стоп", or done to its end.
// Asked when the window is closed during a run.
inline constexpr const char* kCloseDuringRunQuestion =
    TrMark("Идёт работа по проекту. Закончить элемент в руках, поднять Z на высоту перемещения и закрыть программу?");
inline constexpr const char* kStatusPaused = TrMark("Статус: пауза");
inline constexpr const char* kStatusStopped = TrMark("Статус: остановлена");
inline constexpr const char* kStatusFinished = TrMark("Статус: обработана");

// ComboBox2 ("Приоритет потока исполнения"): item k sets priority k of this table.
inline constexpr const char* kPriorityCaptions[7] = {TrMark("Высокий"),  TrMark("Высший"), "Idle",
                                                     TrMark("Низкий"),   TrMark("Низший"), TrMark("Обычный"),
                                                     TrMark("Критичный")};
inline constexpr ThreadPriority kPriorityOfItem[7] = {
    ThreadPriority::Higher, ThreadPriority::Highest, ThreadPriority::Idle,        ThreadPriority::Lower,
    ThreadPriority::Lowest, ThreadPriority::Normal,  ThreadPriority::TimeCritical};

// A start that would begin a new run over the tiles of an unfinished one in the journal (a new run lays over
// them): the operator goes on with that run, or says that the table was cleared (ConfirmNewRun). The text says
// what is on the table.
class UnfinishedRunInTheWay : public Error {
 public:
  using Error::Error;
};

class RunControl : private RunThread {
 public:
  enum class Phase { Idle, Running, Paused };

  // Sets THWork's OnRun and OnTerminate. Every reference must outlive this object; `tab.Memo3` receives
  // "Работа закончена".
  RunControl(Motion& motion, PortalTable& portals, ProjectTab& tab);
  // Lets a pass waiting for the limit box go on, ends the work thread and waits for it.
  ~RunControl();
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  WorkLabels Labels;                         // CurrentRow, CurrentColumn
  BoolField MatrixWorkSelect{true};          // "Раскладка мозаики"
  BoolField FireWorkSelect{false};           // "Простое выжигание (сверление)"
  TextField BitBtn38Caption{kStartCaption};  // "Старт" / "Продолжить"
  BoolField BitBtn38Enabled{true};
  // "Пауза": off while the run is paused by it, so the status says what the machine does.
  BoolField BitBtn39Enabled{true};
  ItemList ComboBox2;       // the seven priorities, "Обычный" chosen
  OperatorNotice LimitBox;  // the limit message box that the laying pass waits for
  WorkProgress Progress;
  WorkCycle Cycle;
  // The fingerprint of the machine profile in use (project/RunJournal.h ProfileFingerprint), recorded with each run the
  // journal opens; unset: none is recorded.
  std::function<std::string()> ProfileFingerprintOf;

  // "Старт" / "Продолжить". Binds the signals, clears TilePicked and TilePlaced, takes ElementIndex to the
  // start position when workFromPos is chosen — except while laying with a tile in the gripper (TilePicked,
  // not TilePlaced, and the cycle closed the gripper): then TilePicked stays and the element stays the one in work, so
  // the tile goes on to its place —, brings Z to FlatLevel on this thread, then starts (or, after a pause, resumes) the
  // work thread. A start that begins a run gives the progress its plan (ProjectTab::JobTimeOf) for the time
  // left. Throws Error, before anything changes, while the run is active and not paused, when no matrix of the
  // open project is in work (ProjectTab::MatrixInWork), and when a portal that the run reaches leads to a row
  // that holds another number, or the element height lies beyond the axis sizes, or the tile (EX x EY centred
  // on its place) of an element that the run reaches leaves the X or Y travel or reaches a portal's stack
  // (CheckRunPortals, RunScope.h); throws the conversion error of a start position or KXS before Z moves. With
  // a journal, a start that begins a run goes on with the journal's unfinished run when it is the one this
  // control began and stopped (the same element list, kind, portals and stop position: "Стоп" then "Старт"),
  // or when told (ContinueJournalRun); otherwise it opens a new run, and throws UnfinishedRunInTheWay, before
  // anything changes, when the journal holds an unfinished run with a tile taken or laid (or cannot tell) and
  // the operator has not said the table was cleared (ConfirmNewRun).
  void StartRun();
  // "Пауза": the worker pauses after its current pass.
  void SuspendRun();
  // "Стоп": the worker ends after its current pass (a paused one at once). ElementIndex and the flags stay, so
  // a later "Старт" goes on from the current element, its phases begun again. With no run, only the button
  // changes.
  void StopRun();
  // The window is closing during a run: a running run ends once the element in hand is dealt with and Z is at
  // the travel height (the cycle does it); a paused run ends at once and Z is brought to FlatLevel here.
  // Returns without waiting for the running case; RunActive() turns false when the run is over.
  void EndRunForClose();
  // Applies the chosen ComboBox2 item to THWork at once; a typed text that is no item changes nothing.
  void ApplyWorkPriority();
  void ChooseLaying();
  void ChooseBurning();

  // The work thread's pass and its end (OnRun and OnTerminate of THWork).
  void THWorkRun1(ThreadComponent& thread);
  void THWorkTerminate(ThreadComponent& thread);

  // The run journal for the runs started from now on, bound to the project file `binding`; nullptr for none.
  // A start that begins a run opens it in the journal before anything moves (its write error stops the start
  // then); the cycle records every tile; the end of the work thread closes the run when the list is done or
  // the stop position reached, and marks it stopped otherwise. Throws Error while a run is active.
  void SetJournal(std::shared_ptr<JournalWriter> journal, const ProjectBinding& binding);
  JournalWriter* Journal() const { return journal_.get(); }
  // The next start that begins a run goes on with the journal's unfinished run (from ElementIndex, or from
  // the start position) instead of opening a new one.
  void ContinueJournalRun() { continue_journal_run_ = true; }
  // The operator says the table was cleared: the next start that begins a run opens a new one in the journal
  // even over an unfinished run's tiles.
  void ConfirmNewRun() { new_run_confirmed_ = true; }
  // The record of the progress becomes that of the chosen element list with the tiles (or holes) `down`
  // already done, as the journal tells of them: the live view, the count and the laid picture of a resumed run
  // then show them as a run never stopped would. UI thread, while no run is active.
  void RecordEarlierElements(const std::vector<int>& down);
  // What a run started now would be: the chosen matrix, the work kind, the portals and positions.
  RunSettings CurrentRunSettings() const;

  Phase CurrentPhase() const;
  // The text of the error that ended the last run, or "" when it ended without one. Reset by a start that is
  // not a resume.
  std::string RunError() const;
  // True from a start until the work thread has ended.
  bool RunActive() const { return tab_.Work.RunActive.Get(); }

 private:
  enum class Kind { Laying, Burning };
  // RunThread, for the cycle.
  void PauseRun() override;
  void EndRun() override;
  // Returns once the last pass of a paused or ending worker has returned, letting a pass that waits for the
  // limit box go on.
  void WaitForPassToReturn();
  std::size_t StillPlanned(const WorkState::Elements& elements) const;
  // Gives the progress the plan of the run that begins now, for its time left.
  void PlanRun(Kind kind);
  // Chooses the pass of this run and empties CurrentAction (see above).
  void SetAction(Kind kind);
  // Whether a start that begins a run goes on with the journal's run (see StartRun); throws
  // UnfinishedRunInTheWay.
  bool GoesOnWithJournalRun() const;

  Motion& motion_;
  Machine& machine_;
  PortalTable& portals_;
  ProjectTab& tab_;
  std::atomic<Kind> kind_{Kind::Laying};  // the pass this run does
  // Set by "Пауза" until the next start: the pass that was running when it was pressed ends by writing the
  // pause into Label78, over the status it wrote itself.
  std::atomic<bool> pause_pressed_{false};
  mutable Mutex mutex_;  // guards the three below
  Phase phase_ GUARDED_BY(mutex_) = Phase::Idle;
  bool ending_ GUARDED_BY(mutex_) = false;  // the worker was told to end and has not ended yet
  bool stop_pressed_ = false;               // ... by "Стоп"
  std::string run_error_ GUARDED_BY(mutex_);
  // Set on the UI thread while no run is active; the work thread's end reads them.
  std::shared_ptr<JournalWriter> journal_;
  ProjectBinding binding_;
  bool continue_journal_run_ = false;
  bool new_run_confirmed_ = false;
  // The journal's run that this control began or went on with and that has not ended at its end: a start with
  // the same list and settings goes on with it. Cleared on the work thread's end (before the phase turns idle,
  // under whose lock a start reads it) when the run is finished.
  bool own_run_ = false;
  std::shared_ptr<const WorkState::Elements> own_elements_;
  RunSettings own_settings_;
};

}  // namespace rzk
