#pragma once
// The offer to go on with an unfinished run (ResumeOffer), below the project side of the tab "Работа с
// проектом Мозаика": the button "Продолжить с элемента N (ряд R, колонка C)", what the run was, and the
// element in doubt with its two answers. Hidden while there is nothing to offer; the notice line stays
// whenever it has something to say, and "Отложить журнал" whenever the journal is damaged.
//
// The panel asks the offer to look at the journal whenever the project's matrix list changes (a project
// opened, a matrix chosen) and whenever a run starts or ends.
//
// UI thread only.
#include <QString>
#include <QWidget>
#include <functional>

#include "form/ProjectTab.h"
#include "session/ResumeOffer.h"

class QPushButton;

namespace rzk::app {

class ResumePanel : public QWidget {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // Both must outlive the panel.
  ResumePanel(ResumeOffer& offer, ProjectTab& tab, QWidget* parent = nullptr);

  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  QPushButton* AcceptButton() const { return accept_; }

 private:
  ResumeOffer& offer_;
  QPushButton* accept_ = nullptr;
  ErrorReporter report_error_;
};

}  // namespace rzk::app
