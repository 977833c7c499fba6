#include "form/RunControl.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "form/RunResume.h"
#include "project/RunScope.h"
#include "project/WorkSettingText.h"

namespace rzk {

namespace {

constexpr int kNormalPriorityItem = 5;

std::vector<std::string> PriorityItems() { return {std::begin(kPriorityCaptions), std::end(kPriorityCaptions)}; }

}  // namespace

RunControl::RunControl(Motion& motion, PortalTable& portals, ProjectTab& tab)
    : ComboBox2(PriorityItems(), kNormalPriorityItem),
      Cycle(motion, portals, tab, Labels, LimitBox, Progress, *this),
      motion_(motion),
      machine_(motion.GetMachine()),
      portals_(portals),
      tab_(tab) {
  machine_.THWork.SetOnRun([this](ThreadComponent& thread) { THWorkRun1(thread); });
  machine_.THWork.SetOnTerminate([this](ThreadComponent& thread) { THWorkTerminate(thread); });
}

RunControl::~RunControl() {
  LimitBox.Release();
  machine_.THWork.TerminateAndWait();
  machine_.THWork.SetOnRun(nullptr);
  machine_.THWork.SetOnTerminate(nullptr);
}

RunControl::Phase RunControl::CurrentPhase() const {
  MutexLock lock(mutex_);
  return phase_;
}

std::string RunControl::RunError() const {
  MutexLock lock(mutex_);
  return run_error_;
}

void RunControl::SetAction(Kind kind) {
  kind_.store(kind);
  // THWorkRun1 runs the pass of kind_ itself. Left in CurrentAction, the pass would also be run by a jog
  // thread still finishing a counted move: two threads advancing one element list, and a capture of this
  // object that outlives it. Emptying the slot ends what is left of such a move instead.
  motion_.CurrentAction.Set(nullptr);
}

void RunControl::PauseRun() {
  {
    MutexLock lock(mutex_);
    if (phase_ == Phase::Running) phase_ = Phase::Paused;
  }
  Progress.SetState(WorkProgress::RunState::Paused);
  machine_.THWork.Stop();
}

void RunControl::EndRun() {
  {
    MutexLock lock(mutex_);
    if (phase_ != Phase::Idle) ending_ = true;
  }
  machine_.THWork.Terminate();
}

void RunControl::WaitForPassToReturn() {
  // The pass may be waiting for the limit box; the operator cannot close it while this thread waits.
  LimitBox.Release();
  for (;;) {
    bool ending = false;
    {
      MutexLock lock(mutex_);
      if (phase_ == Phase::Idle) break;
      ending = ending_;
    }
    if (ending) {
      machine_.THWork.WaitFor();
      break;
    }
    if (machine_.THWork.Suspended()) break;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  LimitBox.Hold();
}

std::size_t RunControl::StillPlanned(const WorkState::Elements& elements) const {
  // An element finished before a "Стоп" is not worked again: the run goes on with the next one.
  return ForEachElementOfRun(elements, RunScopeOf(tab_));
}

void RunControl::StartRun() {
  Phase phase;
  {
    MutexLock lock(mutex_);
    if (phase_ == Phase::Running && !ending_)
      throw Error(Tr("Работа уже идёт: нажмите \"Пауза\" или \"Стоп\", прежде чем запускать её снова"));
    phase = phase_;
  }
  // A paused worker may still be finishing the pass that paused it, an ended one its last pass: Z is moved
  // below only when no pass runs.
  if (phase != Phase::Idle) WaitForPassToReturn();
  phase = CurrentPhase();
  const bool resume = BitBtn38Caption.Get() != kStartCaption && phase != Phase::Idle;
  const Kind kind = resume ? kind_.load() : FireWorkSelect.Get() ? Kind::Burning : Kind::Laying;
  if (phase == Phase::Idle && !tab_.MatrixInWork())
    throw Error(Tr("Матрица не выбрана: выберите матрицу в списке \"Матрицы проекта\""));
  WorkState& work = tab_.Work;
  // A tile in the gripper (the run was paused or stopped on its way to its place) goes on to that place, and
  // the element stays the one in work: beginning it again would lower the tile into its portal's stack.
  const bool tile_in_hand =
      kind == Kind::Laying && work.TilePicked.Get() && !work.TilePlaced.Get() && Progress.Read().gripper_closed;
  // Before anything moves: every portal the run reaches where its number leads, everything it reaches within
  // the travel.
  TileSize tile;
  // An element size that is no number was refused with the matrix choice; here it only sizes the tiles.
  if (!TryStrToFloat(tab_.EX.Get(), tile.x)) tile.x = 0;
  if (!TryStrToFloat(tab_.EY.Get(), tile.y)) tile.y = 0;
  CheckRunPortals(portals_, tab_, *work.SelectedElements(), RunScopeAtStart(tab_, tile_in_hand),
                  AxisTravelOf(machine_.Mechanics), kind == Kind::Laying, tile);
  const bool goes_on = phase == Phase::Idle && journal_ && GoesOnWithJournalRun();

  machine_.BindSignals();
  work.TilePicked.Set(tile_in_hand);
  work.TilePlaced.Set(false);
  if (tab_.workFromPos.Get() && !tile_in_hand) work.ElementIndex.Set(Cycle.StartElementIndex());
  if (phase == Phase::Idle && journal_) {
    // Before any motion: a tile laid by a run that the journal does not know of could be laid twice.
    if (goes_on) {
      journal_->Resume(tab_.MatrixList.ItemIndex() + 1, work.ElementIndex.Get());
    } else {
      journal_->BeginRun(binding_, CurrentRunSettings());
    }
    Cycle.JournalRunOpened();
    own_run_ = true;
    own_elements_ = work.SelectedElements();
    own_settings_ = CurrentRunSettings();
    continue_journal_run_ = new_run_confirmed_ = false;
  }
  Cycle.GoToFlatLevel();

  SetAction(kind);  // a resume goes on with the paused kind of work
  if (phase == Phase::Idle) {
    const auto elements = work.SelectedElements();
    Progress.BeginRun(elements, StillPlanned(*elements));
    PlanRun(kind);
    work.RunActive.Set(true);
  }
  {
    MutexLock lock(mutex_);
    phase_ = Phase::Running;
    if (phase == Phase::Idle) run_error_.clear();
  }
  Progress.BeginSegment();
  Progress.SetState(WorkProgress::RunState::Running);
  pause_pressed_.store(false);
  BitBtn39Enabled.Set(true);
  BitBtn38Caption.Set(kStartCaption);
  BitBtn38Enabled.Set(false);
  machine_.THWork.Start();
}

namespace {

// Two runs are one when they work the same elements the same way; where each began does not matter.
bool SameRun(RunSettings a, RunSettings b) {
  a.first = b.first = 0;
  a.from = b.from = std::nullopt;
  return a == b;
}

}  // namespace

bool RunControl::GoesOnWithJournalRun() const {
  if (continue_journal_run_) return true;
  if (own_run_ && own_elements_ == tab_.Work.SelectedElements() && SameRun(own_settings_, CurrentRunSettings()))
    return true;
  if (new_run_confirmed_) return false;
  const std::shared_ptr<const LoadedProject> project = tab_.Project();
  if (!project) return false;
  std::optional<ResumePoint> point;
  try {
    point = UnfinishedRunOf(*project, binding_, ReadJournalFile(journal_->Path()));
  } catch (const Error& error) {
    // A journal that cannot say what is on the table is no licence to lay over it.
    throw UnfinishedRunInTheWay(
        Tr("Журнал работы не говорит, что лежит на столе: %1. Новая работа может положить плитки поверх прежних",
           {error.what()}));
  }
  if (!point) return false;
  const std::string matrix = IntToStr(point->settings.matrix),
                    laid = IntToStr(static_cast<long long>(point->down.size())),
                    all = IntToStr(point->settings.elements);
  throw UnfinishedRunInTheWay(
      point->settings.kind == RunKind::Laying
          ? Tr("В журнале работы незаконченная работа по матрице %1: уже положено плиток %2 из %3. Новая работа "
               "начнёт с начала и положит плитки поверх них",
               {matrix, laid, all})
          : Tr("В журнале работы незаконченная работа по матрице %1: уже выжжено элементов %2 из %3. Новая работа "
               "начнёт с начала и пройдёт их снова",
               {matrix, laid, all}));
}

void RunControl::RecordEarlierElements(const std::vector<int>& down) {
  const auto elements = tab_.Work.SelectedElements();
  std::vector<WorkMark> marks;
  for (const int index : down)
    if (index >= 0 && static_cast<std::size_t>(index) < elements->size())
      marks.push_back(Cycle.MarkOf((*elements)[static_cast<std::size_t>(index)], index));
  Progress.BeginRecord(elements, std::move(marks));
}

void RunControl::PlanRun(Kind kind) {
  std::optional<std::vector<double>> plan;
  bool on_the_clock = true;
  if (tab_.JobTimeOf) {
    try {
      JobTime time = tab_.JobTimeOf(kind == Kind::Burning);
      plan = std::move(time.element_end_seconds);
      on_the_clock = time.on_the_clock;
    } catch (const Error&) {
      // A setting the plan needs does not read: the time left comes from the finished elements, and the
      // first pass names the setting.
    }
  }
  Progress.SetPlan(std::move(plan), on_the_clock);
}

void RunControl::SuspendRun() {
  bool paused = false;
  {
    MutexLock lock(mutex_);
    if (phase_ == Phase::Running && !ending_) phase_ = Phase::Paused;
    paused = phase_ == Phase::Paused;
  }
  if (paused) {
    pause_pressed_.store(true);
    Progress.SetState(WorkProgress::RunState::Paused);
    tab_.Status.Set(kStatusPaused);
    BitBtn39Enabled.Set(false);
  }
  machine_.THWork.Stop();
  BitBtn38Enabled.Set(true);
  BitBtn38Caption.Set(kResumeCaption);
}

void RunControl::StopRun() {
  {
    MutexLock lock(mutex_);
    if (phase_ != Phase::Idle) ending_ = stop_pressed_ = true;
  }
  if (machine_.THWork.Suspended()) {
    // A paused worker ends now, so that the run is over when the button is up.
    LimitBox.Release();
    machine_.THWork.TerminateAndWait();
    LimitBox.Hold();
  } else {
    machine_.THWork.Terminate();
  }
  BitBtn38Enabled.Set(true);
  BitBtn38Caption.Set(kStartCaption);
}

void RunControl::EndRunForClose() {
  if (!RunActive()) return;
  if (CurrentPhase() == Phase::Running) {
    Cycle.FinishElementAndEnd();
    return;
  }
  StopRun();
  Cycle.GoToFlatLevel();
}

void RunControl::ApplyWorkPriority() {
  const int item = ComboBox2.ItemIndex();
  if (item < 0 || item >= static_cast<int>(std::size(kPriorityOfItem))) return;
  machine_.THWork.SetPriority(kPriorityOfItem[item]);
}

void RunControl::ChooseLaying() {
  FireWorkSelect.Set(false);
  MatrixWorkSelect.Set(true);
  tab_.SetEstimateKind(/*burning=*/false);
}

void RunControl::ChooseBurning() {
  MatrixWorkSelect.Set(false);
  FireWorkSelect.Set(true);
  tab_.SetEstimateKind(/*burning=*/true);
}

void RunControl::THWorkRun1(ThreadComponent& thread) {
  try {
    // An active switch has told the thread to stop; the run is paused as far as the buttons go.
    motion_.SteppingPass(
        thread,
        [this] {
          if (kind_.load() == Kind::Laying) {
            Cycle.MatrixWorkPass();
          } else {
            Cycle.FireWorkPass();
          }
        },
        Motion::LimitCheck{true, [this] { PauseRun(); }});
    if (pause_pressed_.load(std::memory_order_relaxed)) tab_.Status.Set(kStatusPaused);
  } catch (const std::exception& error) {
    // The thread component ends the worker and writes the text to Memo1; the status line shows it too.
    tab_.Status.Set(error.what());
    {
      MutexLock lock(mutex_);
      ending_ = true;
      run_error_ = error.what();
    }
    throw;
  }
}

void RunControl::SetJournal(std::shared_ptr<JournalWriter> journal, const ProjectBinding& binding) {
  if (RunActive()) throw Error(Tr("Журнал работы меняется только между работами"));
  journal_ = std::move(journal);
  binding_ = binding;
  continue_journal_run_ = new_run_confirmed_ = own_run_ = false;
  own_elements_.reset();
  Cycle.SetJournal(journal_.get());
}

RunSettings RunControl::CurrentRunSettings() const {
  RunSettings settings;
  settings.matrix = tab_.MatrixList.ItemIndex() + 1;
  settings.kind = FireWorkSelect.Get() ? RunKind::Burning : RunKind::Laying;
  settings.only_selected = tab_.WorkOnlySelected.Get();
  if (settings.only_selected)
    for (const std::string& item : tab_.XMLSP.Items()) {
      int p = 0;
      if (TryStrToInt(item, p)) settings.portals.push_back(p);
    }
  if (tab_.workFromPos.Get()) {
    MatrixPlace from, to;
    if (TryStrToInt(tab_.MRowStart.Text(), from.row) && TryStrToInt(tab_.MColStart.Text(), from.column))
      settings.from = from;
    if (TryStrToInt(tab_.MRowStop.Text(), to.row) && TryStrToInt(tab_.MColStop.Text(), to.column)) settings.to = to;
  }
  settings.first = tab_.Work.ElementIndex.Get();
  settings.elements = static_cast<int>(tab_.Work.ElementCount());
  TryStrToInt(tab_.KXS.Get(), settings.row_length);
  if (ProfileFingerprintOf) settings.profile = ProfileFingerprintOf();
  return settings;
}

void RunControl::THWorkTerminate(ThreadComponent&) {
  if (journal_) {
    const int index = tab_.Work.ElementIndex.Get();
    bool finished = RunError().empty() && index >= static_cast<int>(tab_.Work.ElementCount());
    if (!finished && RunError().empty() && tab_.workFromPos.Get()) {
      try {
        finished = index == Cycle.StopElementIndex();
      } catch (const Error&) {
        // A stop position that does not convert ended nothing: the run stopped short of it.
      }
    }
    // A finished run is not gone on with; the phase turns idle below, after this.
    if (finished) own_run_ = false;
    try {
      if (finished) {
        journal_->Finished();
      } else {
        journal_->Stopped(index, RunError().empty() ? "stop" : "error");
      }
    } catch (const Error& error) {
      tab_.Memo3.Add(error.what());
    }
  }
  bool stopped = false, failed = false;
  {
    MutexLock lock(mutex_);
    stopped = stop_pressed_;
    failed = !run_error_.empty();
  }
  // The statuses go first: whoever sees the run idle sees how it ended. An error keeps its text in the status
  // line; otherwise the line says how the run ended, not the last element's step.
  pause_pressed_.store(false);
  if (!failed) tab_.Status.Set(stopped ? kStatusStopped : kStatusFinished);
  Progress.SetState(stopped || failed ? WorkProgress::RunState::Stopped : WorkProgress::RunState::Finished);
  tab_.Memo3.Add(kWorkEndedLine);
  {
    MutexLock lock(mutex_);
    phase_ = Phase::Idle;
    ending_ = false;
    stop_pressed_ = false;
  }
  tab_.Work.RunActive.Set(false);
  BitBtn38Caption.Set(kStartCaption);
  BitBtn38Enabled.Set(true);
  BitBtn39Enabled.Set(true);
}

}  // namespace rzk
