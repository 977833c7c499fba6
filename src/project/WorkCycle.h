#pragma once
// The work cycles: the laying pass `MatrixWorkPass`, the burning pass `FireWorkPass` and the Z move to the
// travel height `GoToFlatLevel`.
//
// Each pass is the action of a stepping pass of THWork (timing: Motion.h). A pass never waits for a target:
// it makes at most one step per axis toward the target of the current phase and returns. Only GoToFlatLevel
// steps Z until it is within one step of the travel height, and the calling pass waits for it.
//
// What carries over between passes is the work state of the chosen matrix (project/WorkState.h):
// ElementIndex and the flags. The moves of an element are its plan (ElementPlan.h); the flags say which part
// of it a pass runs:
//   to the portal   TilePicked clear
//   to the place    TilePicked set
//   done            TilePlaced set: after its climb ElementDone is set; the next pass advances to the next element.
// Parts and moves follow one another within one pass when the head is already where the one before goes.
// Burning sets TilePicked at every pass, so its portal part runs only in the pass in which an element begins.
//
// Settings are read from the controls at every use (all thread-safe fields): Xd, Yd, Zd, TimeSleep, KXS, EZ,
// FlatLevel, the start/stop and portal choices, XMLSP and the cells of Rows. A text that does not convert,
// a portal that the project or the portal table lacks, a KXS of 0 or a step size that is not above 0 throws
// rzk::Error with the operator's text; run control then ends the run with that text in Memo1 and the status line.
//
// Thread-safety: the passes belong to the work thread; GoToFlatLevel may also run on the UI thread at a start,
// while no pass runs (run control sees to that). Reading the fields while the window shows them is safe.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Color.h"
#include "base/Messages.h"
#include "base/Observable.h"
#include "base/ParsedText.h"
#include "machine/Motion.h"
#include "profile/PortalTable.h"
#include "project/ElementPlan.h"
#include "project/OperatorBox.h"
#include "project/RunJournal.h"
#include "project/WorkControls.h"
#include "project/WorkProgress.h"
#include "project/WorkState.h"

namespace rzk {

// What a pass may ask of the thread it runs on. Both requests take effect when the pass returns.
class RunThread {
 public:
  virtual ~RunThread() = default;
  // Pause: THWork stops (suspends) after this pass; a later start resumes it.
  virtual void PauseRun() = 0;
  // End: THWork terminates after this pass.
  virtual void EndRun() = 0;
};

// The status labels that the cycles write besides the status line of the project tab.
struct WorkLabels {
  TextField CurrentRow{TrMark("Текущий ряд: ")};        // current row (laying) or the element's X in mm (burning)
  TextField CurrentColumn{TrMark("Текущая колонка:")};  // current column, or Y
};

// The texts of the status line that the cycles write.
inline constexpr const char* kStatusToPortal = TrMark("Двигаемся к порталу");
inline constexpr const char* kStatusLowerZ = TrMark("Опускаем Z");
inline constexpr const char* kStatusGrip = TrMark("Захват вкл");
inline constexpr const char* kStatusToPosition = TrMark("Двигаемся к позиции");
inline constexpr const char* kStatusRelease = TrMark("Отпускаем захват");
inline constexpr const char* kStatusNextElement = TrMark("Следующий элемент");

class WorkCycle {
 public:
  // Every reference must outlive the cycle.
  WorkCycle(Motion& motion, PortalTable& portals, WorkControls& tab, WorkLabels& labels, OperatorBox& notice,
            WorkProgress& progress, RunThread& thread);
  WorkCycle(const WorkCycle&) = delete;
  WorkCycle& operator=(const WorkCycle&) = delete;

  // One pass of the laying cycle. A limit switch active at its start pauses the run and shows the limit
  // message as a box; the pass waits until the box is closed and then goes on.
  void MatrixWorkPass();
  // One pass of the burning cycle. A limit switch pauses the run with the message in Memo1 and the status line; no box.
  void FireWorkPass();
  // Steps Z until it is within one Zd of FlatLevel. A limit switch stops the move at once, with the message in
  // Memo1 and the status line, and pauses the run. Throws Error when FlatLevel, Zd or TimeSleep does not convert or Zd
  // is not above 0 (the move would never arrive); steps made before stay made.
  void GoToFlatLevel();

  // The run journal that the laying pass tells of each tile taken and put down (or put back), and the burning
  // pass of each element burnt to depth; nullptr for none. Set while no pass runs; it must outlive the run. A
  // record that cannot be written throws from the pass, which ends the run with that text: nothing is laid
  // that the journal does not know of.
  void SetJournal(JournalWriter* journal) {
    journal_.store(journal);
    JournalRunOpened();
  }
  // The journal has opened or resumed a run (JournalWriter::BeginRun, Resume): the tile the head sets off for
  // next is told to it again, even when it is the one told last. Called while no pass runs.
  void JournalRunOpened() { told_fetching_.store(-1); }
  // Asks the cycle to end the run once the element in hand is dealt with: a tile already over its place is
  // put down, a tile still on its way is taken back and put down in its portal, Z goes to the travel height,
  // and the run ends (laying); a hole being burnt is burnt to its depth first (burning). With no tile in hand
  // the run ends at the next pass. Any thread; the request is spent when the run ends by it.
  void FinishElementAndEnd() { finish_requested_.store(true); }

  // The mark that element `index` leaves once its tile is down (or its hole burnt): its place and the colour
  // of its portal's tiles, as the live view and the laid picture show it.
  WorkMark MarkOf(const WorkElement& element, int index) const;

  // (integer(MRowStop) - 1) * integer(KXS) + integer(MColStop) - 1, from the texts now. Throws ConvertError.
  int StopElementIndex() const;
  // The same from MRowStart and MColStart.
  int StartElementIndex() const;

 private:
  struct Portal {
    long double x = 0, y = 0, z = 0;  // extended, as every distance of the arrival tests
  };
  // The step size of `axis` for the arrival tests: checked as StepSize::ForWork checks it, read in extended.
  long double ArrivalStep(Axis axis) const;
  // Steps 2 to 5 of a pass: the stop position, the selected-portals search, the advance and the end of the
  // list. Returns the element to work, or nullptr when the pass ends here.
  const WorkElement* ChooseElement(const WorkState::Elements& elements);
  // Portal number `p` of element `index`, from the row of Rows that the project gives it.
  Portal PortalOf(int p, int index) const;
  // For the distances dx, dy measured before: one step of X and of Y, each only when more than a step away.
  // Returns true when both were within a step (the head is there).
  bool StepXYToward(long double dx, long double dy, long double xd, long double yd);
  void StepZToward(long double dz, long double zd);
  struct ArrivalSteps {
    long double xd = 0, yd = 0, zd = 0;
  };
  ArrivalSteps ReadArrivalSteps() const;
  // One pass's part of `move` toward `to`: a step per axis that is more than a step away. Returns true when
  // the head was there already; a climb always arrives within the pass.
  bool MakeMove(const PlanMove& move, const PlanPoint<long double>& to, const ArrivalSteps& steps);
  struct PartSettings {
    ArrivalSteps steps;
    std::optional<long double> release_height;  // laying; nullopt: burning, down to the portal's depth
  };
  // One pass of the element's plan from the first move of `part` on: each move the head has already made
  // passes on to the next, the first it has not yet made takes its steps and ends the part. The portal part
  // tells the journal as the head sets off and grips at the portal; the place part releases at the element.
  void RunPart(PlanPart part, const WorkElement& element, int index, const PartSettings& settings);
  void Grip(const WorkElement& element, int index, bool laying);
  void Release(const WorkElement& element, int index, bool laying);
  // Records the tile put down (or the hole burnt) at element `index` for the live view and the journal.
  void MarkElement(const WorkElement& element, int index, bool laying);
  // Calls `record` with the journal, when there is one. A record that cannot be written (the disk is full)
  // ends the run with a text that, when `laying`, also says where the tile of element `index` is: in the
  // gripper, with the head's place, or put down unrecorded.
  template <class Record>
  void Journal(const WorkElement& element, int index, bool laying, Record record);
  // Tells `journal` that the head sets off for the tile of element `index`: once per element, however many
  // passes the trip to its portal takes.
  void TellFetching(JournalWriter& journal, int index, int portal);
  // A pass after FinishElementAndEnd. Returns true when it took the pass over (the run ends, or the tile goes
  // back to its portal); false when the pass goes on as usual to finish the element.
  bool WindDown(const WorkElement* element, bool laying);
  // The element at ElementIndex, or nullptr when the index lies outside the list.
  const WorkElement* CurrentElement(const WorkState::Elements& elements) const;
  // One pass of taking the tile of `element` back to its portal; the run ends once it is down there.
  void PutBackPass(const WorkElement& element, int index);
  void EndByRequest();
  bool LimitActive() const;
  // The current row and column (laying) or the element's X and Y in mm (burning) in the two labels.
  void ShowPlace(long long row, long long column);
  void SetStatus(const std::string& text) { tab_.Status.Set(text); }

  Motion& motion_;
  Machine& machine_;
  PortalTable& portals_;
  WorkControls& tab_;
  WorkState& work_;
  WorkLabels& labels_;
  OperatorBox& notice_;
  WorkProgress& progress_;
  RunThread& thread_;
  std::atomic<JournalWriter*> journal_{nullptr};
  // The element the journal was last told the head set off for, as the journal keeps it: -1 once that tile is
  // dealt with, or the journal opened a run. Written by the passes, and while no pass runs.
  std::atomic<int> told_fetching_{-1};
  std::atomic<bool> finish_requested_{false};
  // The texts the passes convert, each once per change (the passes and GoToFlatLevel run one at a time).
  mutable std::array<ParsedText<long double>, 3> arrival_steps_;
  mutable std::array<ParsedText<long double>, 3> portal_cells_;  // X, Y and Z of the last portal read
  ParsedText<int> row_length_;
  ParsedText<long double> release_height_;
  // What ShowPlace wrote last, and in which language.
  std::optional<std::pair<long long, long long>> shown_place_;
  Language shown_language_ = Language::kRussian;
};

// What the status line shows while a tile goes back to its portal.
inline constexpr const char* kStatusPutBack = TrMark("Возвращаем плитку в портал");

}  // namespace rzk
