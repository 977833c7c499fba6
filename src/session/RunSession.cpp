#include "session/RunSession.h"

#include <stdexcept>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"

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
  opening.reading = ReadJournalFile(where.path);
  opening.torn_line = opening.reading.torn_line;
  journal_ = std::make_shared<JournalWriter>(where.path);
  project_path_ = project_path;
  run_.SetJournal(journal_, BindingOfFile(project_path));
  if (wish.new_run) run_.ConfirmNewRun();
  opening.kept = true;
  return opening;
}

ResumePreparation RunSession::PrepareResume(const JournalReading& reading, UnconfirmedAnswer answer) {
  ResumePreparation preparation;
  preparation.damage = DamageNotice(reading);
  if (!reading.has_run) return preparation;
  const std::shared_ptr<const LoadedProject> project = tab_.Project();
  if (!project || !journal_) throw Error(Tr("Продолжить работу можно только с журналом работы"));
  const std::optional<ResumePoint> point = UnfinishedRunOf(*project, BindingOfFile(project_path_), reading);
  if (!point) {
    preparation.outcome = ResumePreparation::Outcome::NothingLeft;
    return preparation;
  }
  preparation.doubt = UnconfirmedText(*project, *point);
  if (point->unconfirmed && answer == UnconfirmedAnswer::None) {
    preparation.outcome = ResumePreparation::Outcome::NeedsAnswer;
    return preparation;
  }
  preparation.profile_notice = ProfileNotice(point->settings, run_.CurrentRunSettings().profile);
  ApplyResume(tab_, run_, *point, answer);
  preparation.caption = ResumeCaption(ResumeStart(*point, answer), point->settings.row_length);
  preparation.details = DescribeResume(*project, *point);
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
