#pragma once
// The offer to go on with an unfinished run, on the tab "Работа с проектом Мозаика". When a project is opened,
// a matrix chosen or a run started or ended, the offer has the window's run session take up the project's run
// journal (project/RunJournal.h) for the runs to come, wherever it lies, and look for its unfinished run. When the
// journal shows an unfinished run it offers "Продолжить с элемента N (ряд R, колонка C)", with the matrix, the kind of
// work, the portals of that run and the tiles already down. An element in doubt (taken, not confirmed down) is shown
// apart, and the operator says whether it is laid again or counts as down; the offer is not taken before he has.
//
// Notice: what the operator should know: a journal kept in the state folder because the project's folder is
// not writable, a journal of another project version refused, a torn last line ignored (these once), and a
// damaged journal (each time): the lines that do not read, and whether the run is offered from the others.
//
// Thread-safety: the methods belong to the UI thread; the fields may be shown from any thread.
#include <string>

#include "base/Observable.h"
#include "base/TextLines.h"
#include "form/ProjectTab.h"
#include "form/RunResume.h"
#include "session/RunSession.h"

namespace rzk {

class ResumeOffer {
 public:
  // Both must outlive the offer; `session` drives `tab`.
  ResumeOffer(ProjectTab& tab, RunSession& session) : tab_(tab), session_(session) {}
  ResumeOffer(const ResumeOffer&) = delete;
  ResumeOffer& operator=(const ResumeOffer&) = delete;

  BoolField Visible{false};
  TextField Caption;  // the text of the button that accepts
  TextLines Details;  // matrix and kind, portals, tiles down, stop position
  BoolField DoubtVisible{false};
  TextField DoubtText;  // "Элемент N (ряд R, колонка C), портал P: плитка взята, но ..."
  BoolField LayAgain{false};     // "Положить снова"
  BoolField CountAsDown{false};  // "Считать положенной"
  TextField Notice;
  // "Отложить журнал": offered while the journal is damaged or does not read.
  BoolField SetAsideVisible{false};

  // Looks at the journal of the open project: nothing before a project is open; while a run is active the
  // offer is withdrawn (the window looks again when the run ends). With the run's matrix chosen, the progress
  // (the live view and the count) holds the elements already down. Never throws: what goes wrong is said in
  // Notice, and the offer is withdrawn.
  void Check();
  // Sets the tab as the run was started and starts it from the next element that is not down. Throws Error,
  // with nothing changed, when an element is in doubt and neither answer is chosen, or when the start does.
  void Accept();
  // Moves the project's journal aside, kept whole under another name (project/RunJournal.h SetJournalAside),
  // and takes up a fresh one; the runs of the old one can no longer be offered. Throws Error, with nothing
  // changed, while a run is active or when the file cannot be renamed.
  void SetJournalAside();
  void AnswerLayAgain();
  void AnswerCountAsDown();

 private:
  void Withdraw();

  ProjectTab& tab_;
  RunSession& session_;
};

}  // namespace rzk
