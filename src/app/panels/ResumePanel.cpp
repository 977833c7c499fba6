/*
 * Mirrors a ResumeOffer as a column of widgets: a notice line, a button that sets the journal
 * aside, and a group with the run's details, the element in doubt and the accept button. The
 * constructor does all the wiring. Model fields reach the widgets through the Bind helpers and
 * OnModelChange, and clicks go back as calls on the offer. The panel keeps no copy of the offer's
 * state, so what is shown is decided in the model.
 */
#include "app/panels/ResumePanel.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "app/Bind.h"
#include "app/Compact.h"

namespace rzk::app {

ResumePanel::ResumePanel(ResumeOffer& offer, ProjectTab& tab, QWidget* parent) : QWidget(parent), offer_(offer) {
  setObjectName("ResumePanel");
  // The click handlers read report_error_ when an operation fails, not when they are connected, so
  // a reporter set later through SetErrorReporter is the one used.
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* notice = new QLabel(this);
  notice->setObjectName("ResumeNotice");
  notice->setWordWrap(true);
  BindLabel(notice, offer_.Notice);
  layout->addWidget(notice);

  // A damaged journal is moved aside whole, never deleted.
  auto* set_aside = new QPushButton(tr("Отложить журнал"), this);
  set_aside->setObjectName("ResumeSetAside");
  connect(set_aside, &QPushButton::clicked, this, [this] {
    // Qt does not support exceptions that leave a slot and pass through its event loop, so a
    // failure has to end here.
    try {
      offer_.SetJournalAside();
    } catch (const std::exception& error) {
      report_error_(this, QString::fromUtf8(error.what()));
    }
  });
  OnModelChange(set_aside, offer_.SetAsideVisible,
                [this, set_aside] { set_aside->setVisible(offer_.SetAsideVisible.Get()); });
  layout->addWidget(set_aside);

  auto* group = new QGroupBox(tr("Незаконченная работа"), this);
  group->setObjectName("ResumeGroup");
  auto* inside = new QVBoxLayout(group);
  Compact(inside);
  auto* details = new QLabel(group);
  details->setObjectName("ResumeDetails");
  details->setWordWrap(true);
  OnModelChange(details, offer_.Details, [this, details] {
    // A break goes in front of a line only once there is text before it, so "a" and "b" become two
    // rows with no empty row at either end.
    details->setText(QString::fromStdString([&] {
      std::string text;
      for (const std::string& line : offer_.Details.Lines()) text += (text.empty() ? "" : "\n") + line;
      return text;
    }()));
  });
  inside->addWidget(details);

  // The question and both answers share one parent: a single setVisible hides them together, and
  // Qt makes radio buttons of one parent exclusive.
  auto* doubt = new QWidget(group);
  doubt->setObjectName("ResumeDoubt");
  auto* doubt_layout = new QVBoxLayout(doubt);
  doubt_layout->setContentsMargins(0, 0, 0, 0);
  auto* doubt_text = new QLabel(doubt);
  doubt_text->setObjectName("ResumeDoubtText");
  doubt_text->setWordWrap(true);
  BindLabel(doubt_text, offer_.DoubtText);
  auto* lay_again = new QRadioButton(tr("Положить снова"), doubt);
  lay_again->setObjectName("ResumeLayAgain");
  auto* count_down = new QRadioButton(tr("Считать положенной"), doubt);
  count_down->setObjectName("ResumeCountAsDown");
  BindCheck(lay_again, offer_.LayAgain);
  BindCheck(count_down, offer_.CountAsDown);
  // clicked comes from the operator and not from setChecked, so a state set by code is not sent
  // back as an answer.
  connect(lay_again, &QRadioButton::clicked, this, [this] { offer_.AnswerLayAgain(); });
  connect(count_down, &QRadioButton::clicked, this, [this] { offer_.AnswerCountAsDown(); });
  doubt_layout->addWidget(doubt_text);
  doubt_layout->addWidget(lay_again);
  doubt_layout->addWidget(count_down);
  OnModelChange(doubt, offer_.DoubtVisible, [this, doubt] { doubt->setVisible(offer_.DoubtVisible.Get()); });
  inside->addWidget(doubt);

  accept_ = new QPushButton(group);
  accept_->setObjectName("ResumeAccept");
  OnModelChange(accept_, offer_.Caption, [this] { accept_->setText(QString::fromStdString(offer_.Caption.Get())); });
  connect(accept_, &QPushButton::clicked, this, [this] {
    try {
      offer_.Accept();
    } catch (const std::exception& error) {
      report_error_(this, QString::fromUtf8(error.what()));
    }
  });
  inside->addWidget(accept_);
  // Only the group is hidden here. The notice and the set-aside button lie outside it and can stay
  // on view without an offer.
  OnModelChange(group, offer_.Visible, [this, group] { group->setVisible(offer_.Visible.Get()); });
  layout->addWidget(group);
  layout->addStretch();

  OnModelChange(this, tab.MatrixList, [this] { offer_.Check(); });
  // A run that stops short is offered again at once, without choosing the matrix anew.
  OnModelChange(this, tab.Work.RunActive, [this] { offer_.Check(); });
}

}  // namespace rzk::app
