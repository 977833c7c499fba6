#include "form/ResumeOffer.h"

#include <memory>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "project/RunJournal.h"

namespace rzk {

void ResumeOffer::Withdraw() {
  point_.reset();
  Visible.Set(false);
  DoubtVisible.Set(false);
}

void ResumeOffer::Check() {
  const std::string path = tab_.ProjectPath();
  const std::shared_ptr<const LoadedProject> project = tab_.Project();
  if (path.empty() || !project) return;
  // The run going on is the one to finish; once it stops, the next look offers what it left.
  if (run_.RunActive()) {
    Withdraw();
    return;
  }
  std::string notice;
  try {
    const JournalLocation where = JournalLocationFor(path);
    const ProjectBinding binding = BindingOfFile(path);
    JournalReading reading;
    try {
      reading = ReadJournalFile(where.path);
    } catch (const Error&) {
      // Nothing of another project's journal is written for this one, and this one's stays as it is.
      if (path != journal_for_) {
        run_.SetJournal(nullptr, {});
        journal_for_.clear();
      }
      SetAsideVisible.Set(FileExists(where.path));
      throw;
    }
    // A project saved again since is another version: its runs are bound to the new bytes.
    if (path != journal_for_ || !(binding == journal_binding_)) {
      // The writer before lets go of its lock first: one journal has one writer.
      run_.SetJournal(nullptr, {});
      run_.SetJournal(std::make_shared<JournalWriter>(where.path), binding);
      journal_binding_ = binding;
    }
    if (path != journal_for_) {
      // Said once per project, as the journal is taken up.
      journal_for_ = path;
      if (!where.beside) notice = Tr("Папка проекта закрыта для записи: журнал работы ведётся в %1", {where.path});
      if (reading.torn_line)
        notice += (notice.empty() ? "" : "; ") +
                  Tr("последняя строка журнала (%1) оборвана и не учтена", {std::to_string(reading.torn_line)});
    }
    // Damage stays in the file: it is told every time, with the way out.
    if (const std::string damage = DamageNotice(reading); !damage.empty())
      notice += (notice.empty() ? "" : "; ") + damage;
    SetAsideVisible.Set(!reading.damaged.empty());
    point_ = UnfinishedRunOf(*project, binding, reading);
    if (point_ && !reading.damaged.empty()) notice += Tr("; продолжение предложено по остальным строкам");
    if (point_)
      if (const std::string other = ProfileNotice(point_->settings, run_.CurrentRunSettings().profile); !other.empty())
        notice += (notice.empty() ? "" : "; ") + other;
    Notice.Set(notice);
  } catch (const Error& error) {
    Notice.Set(notice.empty() ? error.what() : notice + "; " + error.what());
    Withdraw();
    return;
  }
  if (!point_) {
    Withdraw();
    return;
  }
  // The run's matrix chosen: the view shows the tiles on the table before the run goes on.
  if (tab_.MatrixList.ItemIndex() + 1 == point_->settings.matrix) run_.RecordEarlierElements(point_->down);
  Caption.Set(ResumeCaption(point_->NextLayingAgain(), point_->settings.row_length));
  Details.SetLines(DescribeResume(*project, *point_));
  DoubtText.Set(UnconfirmedText(*project, *point_));
  DoubtVisible.Set(point_->unconfirmed.has_value());
  LayAgain.Set(false);
  CountAsDown.Set(false);
  Visible.Set(true);
}

void ResumeOffer::AnswerLayAgain() {
  CountAsDown.Set(false);
  LayAgain.Set(true);
  if (point_)
    Caption.Set(ResumeCaption(ResumeStart(*point_, UnconfirmedAnswer::LayAgain), point_->settings.row_length));
}

void ResumeOffer::AnswerCountAsDown() {
  LayAgain.Set(false);
  CountAsDown.Set(true);
  if (point_)
    Caption.Set(ResumeCaption(ResumeStart(*point_, UnconfirmedAnswer::CountAsDown), point_->settings.row_length));
}

void ResumeOffer::SetJournalAside() {
  const std::string path = tab_.ProjectPath();
  if (path.empty() || !tab_.Project()) throw Error(Tr("Проект не открыт"));
  if (run_.RunActive()) throw Error(Tr("Журнал откладывается только между работами"));
  const JournalLocation where = JournalLocationFor(path);
  const std::string aside = ::rzk::SetJournalAside(where.path);
  // The next look takes up a fresh journal in its place.
  journal_for_.clear();
  run_.SetJournal(nullptr, {});
  Check();
  Notice.Set(Tr("Журнал работы отложен: %1", {aside}) + (Notice.Get().empty() ? "" : "; " + Notice.Get()));
}

void ResumeOffer::Accept() {
  if (!point_) throw Error(Tr("Незаконченной работы нет"));
  const UnconfirmedAnswer answer = LayAgain.Get()      ? UnconfirmedAnswer::LayAgain
                                   : CountAsDown.Get() ? UnconfirmedAnswer::CountAsDown
                                                       : UnconfirmedAnswer::None;
  ApplyResume(tab_, run_, *point_, answer);
  Withdraw();
  run_.StartRun();
}

}  // namespace rzk
