#pragma once
// The run side of the tab "Работа с проектом Мозаика": the work kind ("Вид работы"), "Старт" / "Продолжить",
// "Пауза", "Стоп", the work thread's priority (ComboBox2), the status labels Label76 and Label77, the
// progress with the time left, and the live view of the machine. The behaviour is RunControl's, and "Старт",
// "Пауза" and "Стоп" go through the window's run session (session/RunSession.h), as rzk-cli's run does; this
// widget shows it, reports errors and shows the limit message box that the laying pass waits for.
//
// The limit box is shown window-modal without blocking the event loop: the window keeps drawing while the work
// thread waits, and closing the box lets the pass go on.
//
// UI thread only, like every widget. RunControl and what it reads may change on any thread.
#include <QString>
#include <QWidget>
#include <functional>

#include "form/ProjectTab.h"
#include "form/RunControl.h"
#include "form/WorkView.h"
#include "machine/MotionSettings.h"
#include "machine/PositionDisplay.h"
#include "profile/PortalTable.h"
#include "session/RunSession.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace rzk::app {

class MachineView;

class RunPanel : public QWidget {
  Q_OBJECT
 public:
  // Shows an operation's error to the operator.
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
  // Shows the limit message; calls `closed` once the operator has closed it (later, on the UI thread).
  using LimitBoxPresenter = std::function<void(QWidget* parent, const QString& message, std::function<void()> closed)>;
  // Asks whether the table was cleared, when "Старт" would lay a new run over an unfinished one's tiles; true:
  // begin the new run.
  using NewRunQuestion = std::function<bool(QWidget* parent, const QString& question)>;

  // Every reference must outlive the panel; `session` drives `tab`.
  RunPanel(RunSession& session, ProjectTab& tab, const PortalTable& portals, PositionDisplay& position,
           const MotionSettings& settings, QWidget* parent = nullptr);

  // For tests: replace the boxes.
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  void SetLimitBoxPresenter(LimitBoxPresenter presenter) { present_limit_box_ = std::move(presenter); }
  void SetNewRunQuestion(NewRunQuestion question) { new_run_question_ = std::move(question); }

  MachineView* View() const { return view_; }

 private:
  bool Run(const std::function<void()>& operation);
  // "Старт": over an unfinished run's tiles it asks first, and begins a new run only when told the table was
  // cleared.
  void StartOrAsk();
  void ShowLimitBoxIfPending();
  void RefreshProgress();

  RunSession& session_;
  RunControl& run_;
  ProjectTab& tab_;
  WorkView work_view_;
  MachineView* view_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progress_text_ = nullptr;
  bool box_open_ = false;
  ErrorReporter report_error_;
  LimitBoxPresenter present_limit_box_;
  NewRunQuestion new_run_question_;
};

}  // namespace rzk::app
