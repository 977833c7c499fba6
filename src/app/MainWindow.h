#pragma once
// TForm1: the main window. A thin view over the core's FormModel: six tabs, each its own widget, and the
// position bar above them. It owns no behaviour of its own beyond laying out the panels.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;

namespace rzk {
class FormModel;
struct WindowSession;
}  // namespace rzk

namespace rzk::app {

class WindowKeys;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // The client area of the form as designed: the window opens at this size wherever the screen has room for it
  // (larger where the desktop's font makes the captions need more), and may be enlarged.
  static constexpr int kClientWidth = 890;
  static constexpr int kClientHeight = 629;

  explicit TForm1(FormModel& form, QWidget* parent = nullptr);
  ~TForm1() override;

  QTabWidget* PageControl1() const { return page_control_; }
  // The area that scrolls the form on a screen too small for it.
  QScrollArea* FormScroll() const { return scroll_; }
  // Sizes the window to the screen it is on: the design size at first (or what the pages need laid out whole),
  // or less and scrolled; an enlarged window keeps its size while the screen has room for it.
  void FitToScreen();
  // The window's keys (app/Shortcuts.h).
  WindowKeys* Keys() const { return keys_; }
  // Asks whether to close while a project runs (a box with Да / Нет); tests answer it themselves.
  using CloseQuestion = std::function<bool(QWidget* owner, const QString& text)>;
  void SetCloseQuestion(CloseQuestion question) { close_question_ = std::move(question); }

 protected:
  // During a run the operator is asked first; on yes the run ends after the element in hand with Z at the
  // travel height, and the window closes once it is over.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakePositionBar();
  // The client size that shows the position bar and every page whole, at least the design size.
  QSize LaidOutSize() const;

  FormModel& form_;
  // The window's run session: its run and resume panels drive the run through it.
  std::unique_ptr<WindowSession> session_;
  QTabWidget* page_control_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* position_bar_ = nullptr;
  WindowKeys* keys_ = nullptr;
  CloseQuestion close_question_;
  bool closing_after_run_ = false;
  bool shown_once_ = false;
};

}  // namespace rzk::app
