#include "session/RunSession.h"

#include <stdexcept>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/JournalLocation.h"

namespace rzk {

namespace {

int RowLength(const ProjectTab& tab) {
  int row_length = 0;
  TryStrToInt(tab.KXS.Get(), row_length);
  return row_length;
}

StopPlace PlaceOfElement(const ProjectTab& tab, int index) {
  const MatrixPlace place = PlaceOf(index, RowLength(tab));
  StopPlace stop;
  stop.element = index + 1;
  stop.of = tab.Work.ElementCount();
  stop.row = place.row;
  stop.column = place.column;
  return stop;
}

// The element a run stopped at: the one in hand, or the next one once the last is finished.
int StoppedIndex(const WorkState& work) { return work.ElementIndex.Get() + (work.ElementDone.Get() ? 1 : 0); }

}  // namespace

JournalOpening RunSession::OpenJournal(const std::string& project_path, const JournalWish& wish) {
  JournalOpening opening;
  if (wish.off) return opening;
  const JournalLocation where = JournalLocationFor(project_path);
  opening.path = where.path;
  opening.beside = where.beside;
  // Where the project's folder is closed, a journal in the state folder is kept only when asked for: the
  // operator would not look for it there.
  if (!where.beside && !wish.forced && !wish.resume) return opening;
  if (wish.resume && !FileExists(where.path))
    throw Error(Tr("Журнала работы \"%1\" нет: продолжать нечего", {where.path}));
  // Read first: the torn last line that the writer cuts off is told of from that reading.
  try {
    opening.reading = ReadJournalFile(where.path);
  } catch (const Error&) {
    // Nothing of another project's journal is written for this one, and this one's stays as it is.
    if (project_path != project_path_) LetGoOfJournal();
    throw;
  }
  opening.torn_line = opening.reading.torn_line;
  const ProjectBinding binding = BindingOfFile(project_path);
  opening.first_for_project = project_path != project_path_;
  // A project saved again since is another version: its runs are bound to the new bytes.
  if (opening.first_for_project || !(binding == binding_)) {
    // The writer before lets go of its lock first: one journal has one writer.
    if (opening.first_for_project)
      LetGoOfJournal();
    else
      DropWriter();
    run_.SetJournal(std::make_shared<JournalWriter>(where.path), binding);
    project_path_ = project_path;
    binding_ = binding;
  }
  if (wish.new_run) run_.ConfirmNewRun();
  opening.kept = true;
  return opening;
}

void RunSession::DropWriter() { run_.SetJournal(nullptr, {}); }

void RunSession::LetGoOfJournal() {
  DropWriter();
  project_path_.clear();
  binding_ = {};
}

std::string RunSession::SetJournalAside(const std::string& project_path) {
  if (run_.RunActive()) throw Error(Tr("Журнал откладывается только между работами"));
  const std::string aside = ::rzk::SetJournalAside(JournalLocationFor(project_path).path);
  LetGoOfJournal();
  return aside;
}

ResumePreparation RunSession::FindResume(const JournalReading& reading) {
  resume_.reset();
  ResumePreparation found;
  found.damage = DamageNotice(reading);
  if (!reading.has_run) return found;
  const std::shared_ptr<const LoadedProject> project = tab_.Project();
  if (!project || !run_.Journal()) throw Error(Tr("Продолжить работу можно только с журналом работы"));
  const std::optional<ResumePoint> point = UnfinishedRunOf(*project, binding_, reading);
  if (!point) {
    found.outcome = ResumePreparation::Outcome::NothingLeft;
    return found;
  }
  found.doubt = UnconfirmedText(*project, *point);
  found.profile_notice = ProfileNotice(point->settings, run_.CurrentRunSettings().profile);
  found.details = DescribeResume(*project, *point);
  resume_ = point;
  found.caption = ResumeCaptionFor(UnconfirmedAnswer::None);
  found.outcome = ResumePreparation::Outcome::Found;
  return found;
}

std::string RunSession::ResumeCaptionFor(UnconfirmedAnswer answer) const {
  const int start = answer == UnconfirmedAnswer::None ? resume_->NextLayingAgain() : ResumeStart(*resume_, answer);
  return ResumeCaption(start, resume_->settings.row_length);
}

void RunSession::SetUpResume(UnconfirmedAnswer answer) {
  if (!resume_) throw Error(Tr("Незаконченной работы нет"));
  ApplyResume(tab_, run_, *resume_, answer);
  resume_.reset();
}

ResumePreparation RunSession::PrepareResume(const JournalReading& reading, UnconfirmedAnswer answer) {
  ResumePreparation preparation = FindResume(reading);
  if (preparation.outcome != ResumePreparation::Outcome::Found) return preparation;
  if (resume_->unconfirmed && answer == UnconfirmedAnswer::None) {
    // No caption before the operator's word: it names where the run goes on.
    preparation.caption.clear();
    preparation.outcome = ResumePreparation::Outcome::NeedsAnswer;
    return preparation;
  }
  preparation.caption = ResumeCaptionFor(answer);
  SetUpResume(answer);
  preparation.outcome = ResumePreparation::Outcome::Ready;
  return preparation;
}

void RunSession::KeepSimulatedTable(Controller& controller, const std::string& path) {
  SimulatedMachine* sim = controller.Simulator();
  if (!sim) throw std::invalid_argument("a simulated table needs the simulated port");
  auto table = std::make_unique<SimulatedTableFile>(path, *sim);
  controller.TakeHeadAsPosition(table->Before().head);
  table_ = std::move(table);
}

void RunSession::Begin() {
  const bool begins = run_.CurrentPhase() == RunControl::Phase::Idle;
  const std::size_t marks = run_.Progress.Marks().size();
  run_.StartRun();
  if (begins) earlier_marks_ = marks;
}

RunOutcome RunSession::PlayToEnd(Machine& machine, const std::atomic<bool>* cancel,
                                 const std::function<void(const WorkProgress::Figures&)>& progress) {
  return RunToEnd(run_, machine, cancel, progress, [this] { Begin(); });
}

void RunSession::BeginNewRun() {
  run_.ConfirmNewRun();
  Begin();
}

StopPlace RunSession::StoppedAt() const { return PlaceOfElement(tab_, StoppedIndex(tab_.Work)); }

StopPlace RunSession::ElementInHandUnknown() {
  const WorkState& work = tab_.Work;
  const auto elements = work.SelectedElements();
  const int index = work.ElementIndex.Get();
  const bool in_hand = !run_.FireWorkSelect.Get() && index >= 0 && index < static_cast<int>(elements->size()) &&
                       work.TilePicked.Get() && !work.ElementDone.Get();
  if (in_hand && run_.Journal()) {
    try {
      run_.Journal()->InHandUnknown(index, (*elements)[static_cast<std::size_t>(index)].P);
    } catch (const Error&) {
      // The program ends now either way; the journal then shows the tile as taken, which asks the same question.
    }
  }
  StopPlace place = PlaceOfElement(tab_, StoppedIndex(work));
  place.tile_in_hand = in_hand;
  return place;
}

}  // namespace rzk
