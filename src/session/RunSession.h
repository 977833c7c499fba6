#pragma once
// One run session: the run's use cases in one place, driven alike by the window's run and resume panels
// (session/WindowSession.h), by rzk-cli's run and by the demonstration.
// The session drives run control and the project tab (form/RunControl.h, form/ProjectTab.h) and keeps what a
// run needs besides them: the run journal for the project (where it lies, and whether one is kept at all),
// the resume from it (the resume point, the element in doubt and the operator's answer, the profile notice),
// the simulated table kept in a file, and the account of where a run stopped, with or without a tile in
// hand.
//
// The session says nothing itself: what the operator should read comes back as data (notices, lines, places)
// for the window or the terminal to present.
//
// Thread-safety: the methods belong to the thread that owns run control (the UI thread or rzk-cli's main
// thread), except ElementInHandUnknown and EndAfterElement, which may be called from any thread while the run
// goes on.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/Controller.h"
#include "form/ProjectTab.h"
#include "form/RunControl.h"
#include "form/RunResume.h"
#include "form/RunToEnd.h"
#include "project/RunJournal.h"
#include "sim/SimulatedTable.h"

namespace rzk {

// What the operator asked of the journal for the run to come.
struct JournalWish {
  bool forced = false;   // kept even when the project's folder is closed for writing (then in the state folder)
  bool off = false;      // none kept
  bool resume = false;   // the run goes on from it: it must be there
  bool new_run = false;  // the table was cleared: a new run may begin over an unfinished one's tiles
};

// What opening the journal found, for the operator.
struct JournalOpening {
  // Whether the runs from now on are journalled; `path` is where the journal is, or would be.
  bool kept = false;
  std::string path;
  bool beside = true;  // beside the project, not in the state folder
  // Only when kept: the journal as it was read, and the number of its torn last line (0: none), which the
  // writer cuts off.
  JournalReading reading;
  int torn_line = 0;
  // Only when kept: the journal is this project's for the first time since the session kept another one, or
  // none (a project saved again since keeps its journal, bound anew to its new bytes).
  bool first_for_project = false;
};

// What going on with the journal's unfinished run came to.
struct ResumePreparation {
  enum class Outcome {
    NoRun,        // the journal holds no run at all
    NothingLeft,  // its last run is finished, or nothing of it is left to do
    Found,        // an unfinished run is there and kept for SetUpResume; nothing is set yet
    NeedsAnswer,  // an element is in doubt and the operator has not said what it is
    Ready,        // the tab and run control are set as the run was: Begin goes on with it
  };
  Outcome outcome = Outcome::NoRun;
  std::string damage;          // the journal's damaged lines (DamageNotice), "" for none
  std::string doubt;           // the element in doubt (UnconfirmedText), "" for none
  std::string profile_notice;  // another profile than the run's (ProfileNotice), "" for the same
  // When Found or Ready: "Продолжить с элемента N (ряд R, колонка C)"; while Found and the operator has not
  // answered, with the element in doubt laid again.
  std::string caption;
  std::vector<std::string> details;  // from Found on: the run's matrix and kind, portals, tiles down, stop position
};

// Where a run stopped: the element in hand, or the next one once the last is finished; counted from 1.
struct StopPlace {
  int element = 0;
  std::size_t of = 0;  // elements of the chosen list
  int row = 0, column = 0;
  bool tile_in_hand = false;  // laying, the tile taken and not yet put down (ElementInHandUnknown only)
};

class RunSession {
 public:
  // Both must outlive the session.
  RunSession(ProjectTab& tab, RunControl& run) : tab_(tab), run_(run) {}
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Takes up the journal of the project file `project_path` for the runs to come, read first, as `wish`
  // asks: by default it is kept when it can lie beside the project and not kept otherwise. Called again for
  // the same project, it reads the journal anew and keeps its writer unless the project file has changed
  // since. Throws Error when a resume finds no journal, and the reading's or the writer's error; a journal
  // that does not read leaves the one of this project kept, and lets go of another project's.
  JournalOpening OpenJournal(const std::string& project_path, const JournalWish& wish);
  // Lets go of the journal: the runs from now on are not journalled. Throws Error while a run is active.
  void LetGoOfJournal();
  // Moves the journal of the project file `project_path` aside, kept whole under another name (SetJournalAside),
  // and lets go of it; returns the new name. Throws Error, with nothing changed, while a run is active or when
  // the file cannot be renamed.
  std::string SetJournalAside(const std::string& project_path);

  // Looks for the unfinished run of `reading` (the journal OpenJournal took up) and keeps it for SetUpResume;
  // nothing is set. Throws Error (as UnfinishedRunOf) with nothing kept.
  ResumePreparation FindResume(const JournalReading& reading);
  // The run FindResume kept, or nullptr.
  const ResumePoint* FoundResume() const { return resume_ ? &*resume_ : nullptr; }
  // The caption of the kept run's resume for `answer`; with None the element in doubt is laid again.
  // REQUIRES: FoundResume().
  std::string ResumeCaptionFor(UnconfirmedAnswer answer) const;
  // Sets the tab and run control for the run FindResume kept, its start at the first element that is not
  // down, or at the element in doubt with LayAgain, and forgets it. Throws Error (as ApplyResume) with
  // nothing set, and when nothing is kept.
  void SetUpResume(UnconfirmedAnswer answer);
  void ForgetResume() { resume_.reset(); }
  // FindResume, then SetUpResume unless an element is in doubt and `answer` is None.
  ResumePreparation PrepareResume(const JournalReading& reading, UnconfirmedAnswer answer);

  // Keeps the simulated table of `controller` in the file `path`: the head stands where the file last saw
  // it, the program takes that as its position (as after homing), and every put-down from now on is recorded
  // there. Throws Error when the file does not read or the position cannot be taken. REQUIRES: the
  // controller is on the simulated port and outlives the session; no run is active.
  void KeepSimulatedTable(Controller& controller, const std::string& path);
  // The table kept, or nullptr.
  const SimulatedTableFile* Table() const { return table_.get(); }

  // "Старт" / "Продолжить" (RunControl::StartRun, whose Error propagates: UnfinishedRunInTheWay when a new
  // run would lay over an unfinished one's tiles).
  void Begin();
  // The same once the operator has said that the table was cleared.
  void BeginNewRun();
  void Pause() { run_.SuspendRun(); }
  void Stop() { run_.StopRun(); }
  // The run ends at a safe point: the element in hand is finished (put down, or put back in its portal) and Z
  // brought to the travel height. Any thread.
  void EndAfterElement() { run_.Cycle.FinishElementAndEnd(); }
  // The window closes during the run (RunControl::EndRunForClose).
  void EndForClose() { run_.EndRunForClose(); }
  bool RunActive() const { return run_.RunActive(); }
  // Begins the run and waits for its end without an operator (form/RunToEnd.h). `machine` is the one run
  // control drives.
  RunOutcome PlayToEnd(Machine& machine, const std::atomic<bool>* cancel,
                       const std::function<void(const WorkProgress::Figures&)>& progress);
  RunControl& Control() const { return run_; }

  // The tiles (or holes) that the progress held when the run began: those of the run before a resume.
  std::size_t EarlierMarks() const { return earlier_marks_; }

  // Where the run stopped.
  StopPlace StoppedAt() const;
  // The program ends at once: the journal is told that nobody knows where the tile in hand is (it then asks
  // the operator at the resume), and the place returned says which element that is. Never throws.
  StopPlace ElementInHandUnknown();

 private:
  // Run control lets go of the writer, and with it of its lock (it holds the only one); the project stays.
  void DropWriter();

  ProjectTab& tab_;
  RunControl& run_;
  std::string project_path_;  // whose journal is kept; "" for none
  ProjectBinding binding_;    // the bytes of that project file the runs are bound to
  std::optional<ResumePoint> resume_;
  std::unique_ptr<SimulatedTableFile> table_;
  std::size_t earlier_marks_ = 0;
};

}  // namespace rzk
