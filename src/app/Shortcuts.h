#pragma once
// The window's keys. Each key that stands for a button presses that very button (Ctrl+O opens the file of the
// tab in view, Ctrl+S saves it, F5 is "Старт", Space is "Пауза" or "Продолжить" while a project runs, Esc is
// "Стоп" while it runs), so a key does exactly what a click does, enabled state included. Ctrl with an arrow
// key jogs X or Y the way the arrow points on the live view (form/ScreenJog.h) and Ctrl with PgUp or PgDn jogs Z,
// as the jog buttons do, held as long as the key is held. During a run the manual-motion guard refuses them, and its
// reason goes to Memo1 (the jog buttons are off meanwhile).
//
// Space and the jog keys are left to a text field that has the focus; the other keys act from anywhere in
// the window. The window's layout is untouched: the keys live in an event filter.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "form/ScreenJog.h"
#include "machine/ManualJog.h"

class QKeyEvent;
class QTabWidget;
class QWidget;

namespace rzk {
class FormModel;
}

namespace rzk::app {

// The key of a button as the operator reads it in the hint ("Ctrl+O"), or empty when it has none. A button
// whose key depends on the tab names the key whatever the tab.
QString ShortcutOf(const QString& button_name);
// The key of a jog button with the origin at `corner` ("Ctrl+↑"); the X and Y keys follow the view.
QString JogShortcutOf(JogButton button, OriginCorner corner);
// The jog button that Ctrl with `key` presses, with the origin at `corner`; nullopt for no jog key.
std::optional<JogButton> JogButtonOfKey(int key, OriginCorner corner);

class WindowKeys : public QObject {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // Filters the keys of `window` (and only of it) until destroyed; `tabs` says which tab is in view.
  WindowKeys(QWidget* window, QTabWidget* tabs, FormModel& form);

  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyPress(const QKeyEvent& key);
  bool KeyRelease(const QKeyEvent& key);
  bool Click(const char* button_name);
  void ReleaseJog();

  QWidget* window_;
  QTabWidget* tabs_;
  FormModel& form_;
  ErrorReporter report_error_;
  // The jog that a key holds, with that key.
  std::optional<JogButton> held_;
  int held_key_ = 0;
};

}  // namespace rzk::app
