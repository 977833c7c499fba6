#pragma once
// TForm1: the main window. A thin view over the core's FormModel: six tabs, each its own widget, and the
// position bar above them. It owns no behaviour of its own beyond laying out the panels.
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace rzk {
class FormModel;
}

namespace rzk::app {

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // The client area of the window, fixed.
  static constexpr int kClientWidth = 890;
  static constexpr int kClientHeight = 629;

  explicit TForm1(FormModel& form, QWidget* parent = nullptr);

  QTabWidget* PageControl1() const { return page_control_; }

 private:
  QWidget* MakePositionBar();

  FormModel& form_;
  QTabWidget* page_control_ = nullptr;
};

}  // namespace rzk::app
