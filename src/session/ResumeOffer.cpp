#include "session/ResumeOffer.h"

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "project/JournalLocation.h"

namespace rzk {

void ResumeOffer::Withdraw() {
  session_.ForgetResume();
  Visible.Set(false);
  DoubtVisible.Set(false);
}

void ResumeOffer::Check() {
  const std::string path = tab_.ProjectPath();
  if (path.empty() || !tab_.Project()) return;
  // The run going on is the one to finish; once it stops, the next look offers what it left.
  if (session_.RunActive()) {
    Withdraw();
    return;
  }
  std::string notice;
  ResumePreparation found;
  try {
    // The window keeps a journal wherever it can lie, and says where.
    JournalOpening opening;
    try {
      opening = session_.OpenJournal(path, {.forced = true});
    } catch (const Error&) {
      SetAsideVisible.Set(FileExists(JournalLocationFor(path).path));
      throw;
    }
    if (opening.first_for_project) {
      // Said once per project, as the journal is taken up.
      if (!opening.beside) notice = Tr("Папка проекта закрыта для записи: журнал работы ведётся в %1", {opening.path});
      if (opening.torn_line)
        notice += (notice.empty() ? "" : "; ") +
                  Tr("последняя строка журнала (%1) оборвана и не учтена", {std::to_string(opening.torn_line)});
    }
    // Damage stays in the file: it is told every time, with the way out.
    if (const std::string damage = DamageNotice(opening.reading); !damage.empty())
      notice += (notice.empty() ? "" : "; ") + damage;
    const bool damaged = !opening.reading.damaged.empty();
    SetAsideVisible.Set(damaged);
    found = session_.FindResume(opening.reading);
    const bool offered = found.outcome == ResumePreparation::Outcome::Found;
    if (offered && damaged) notice += Tr("; продолжение предложено по остальным строкам");
    if (offered && !found.profile_notice.empty()) notice += (notice.empty() ? "" : "; ") + found.profile_notice;
    Notice.Set(notice);
  } catch (const Error& error) {
    Notice.Set(notice.empty() ? error.what() : notice + "; " + error.what());
    Withdraw();
    return;
  }
  const ResumePoint* point = session_.FoundResume();
  if (!point) {
    Withdraw();
    return;
  }
  // The run's matrix chosen: the view shows the tiles on the table before the run goes on.
  if (tab_.MatrixList.ItemIndex() + 1 == point->settings.matrix) session_.Control().RecordEarlierElements(point->down);
  Caption.Set(found.caption);
  Details.SetLines(found.details);
  DoubtText.Set(found.doubt);
  DoubtVisible.Set(point->unconfirmed.has_value());
  LayAgain.Set(false);
  CountAsDown.Set(false);
  Visible.Set(true);
}

void ResumeOffer::AnswerLayAgain() {
  CountAsDown.Set(false);
  LayAgain.Set(true);
  if (session_.FoundResume()) Caption.Set(session_.ResumeCaptionFor(UnconfirmedAnswer::LayAgain));
}

void ResumeOffer::AnswerCountAsDown() {
  LayAgain.Set(false);
  CountAsDown.Set(true);
  if (session_.FoundResume()) Caption.Set(session_.ResumeCaptionFor(UnconfirmedAnswer::CountAsDown));
}

void ResumeOffer::SetJournalAside() {
  const std::string path = tab_.ProjectPath();
  if (path.empty() || !tab_.Project()) throw Error(Tr("Проект не открыт"));
  const std::string aside = session_.SetJournalAside(path);
  // The next look takes up a fresh journal in its place.
  Check();
  Notice.Set(Tr("Журнал работы отложен: %1", {aside}) + (Notice.Get().empty() ? "" : "; " + Notice.Get()));
}

void ResumeOffer::Accept() {
  const UnconfirmedAnswer answer = LayAgain.Get()      ? UnconfirmedAnswer::LayAgain
                                   : CountAsDown.Get() ? UnconfirmedAnswer::CountAsDown
                                                       : UnconfirmedAnswer::None;
  session_.SetUpResume(answer);
  Withdraw();
  session_.Begin();
}

}  // namespace rzk
