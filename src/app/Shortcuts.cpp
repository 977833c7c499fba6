#include "app/Shortcuts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "base/Error.h"
#include "form/FormModel.h"

namespace rzk::app {
namespace {

constexpr int kAnyTab = -1;

// A key that presses a button; `tab` is the index of the tab the key belongs to, or kAnyTab.
struct ButtonKey {
  int tab;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* button;
  const char* text;  // as the hint shows it
};

// Ctrl+O and Ctrl+S open and save the file of the tab in view: the profile on the settings tab, the picture
// on the image tab, the picture on the colours tab, the project file on the digitisation and project tabs.
constexpr ButtonKey kButtonKeys[] = {
    {0, Qt::Key_O, Qt::ControlModifier, "LoadRZKProfile", "Ctrl+O"},
    {0, Qt::Key_S, Qt::ControlModifier, "SaveRZKProfile", "Ctrl+S"},
    {1, Qt::Key_O, Qt::ControlModifier, "BitBtn2", "Ctrl+O"},
    {1, Qt::Key_S, Qt::ControlModifier, "BitBtn21", "Ctrl+S"},
    {2, Qt::Key_O, Qt::ControlModifier, "BitBtn17", "Ctrl+O"},
    {4, Qt::Key_S, Qt::ControlModifier, "BitBtn31", "Ctrl+S"},
    {5, Qt::Key_O, Qt::ControlModifier, "BitBtn33", "Ctrl+O"},
    {kAnyTab, Qt::Key_F5, Qt::NoModifier, "BitBtn38", "F5"},
};

// Space and Esc act only while a project runs; their hints.
constexpr const char kPauseButton[] = "BitBtn39";
constexpr const char kStartButton[] = "BitBtn38";
constexpr const char kStopButton[] = "BitBtn40";
constexpr const char* kSpaceText = QT_TRANSLATE_NOOP("rzk::app::Shortcuts", "Пробел");
constexpr const char kEscText[] = "Esc";

// The jog keys, all with Ctrl. The arrows move the head the way they point on the live view, so which button
// each presses depends on the origin corner; PgUp and PgDn are Z+ and Z-.
struct ViewJogKey {
  Qt::Key key;
  ScreenDirection direction;
  const char* text;
};
constexpr ViewJogKey kViewJogKeys[] = {{Qt::Key_Right, ScreenDirection::Right, "Ctrl+→"},
                                       {Qt::Key_Left, ScreenDirection::Left, "Ctrl+←"},
                                       {Qt::Key_Up, ScreenDirection::Up, "Ctrl+↑"},
                                       {Qt::Key_Down, ScreenDirection::Down, "Ctrl+↓"}};
struct ZJogKey {
  Qt::Key key;
  JogButton button;
  const char* text;
};
constexpr ZJogKey kZJogKeys[] = {{Qt::Key_PageUp, JogButton::CalZUp, "Ctrl+PgUp"},
                                 {Qt::Key_PageDown, JogButton::CalZDown, "Ctrl+PgDn"}};
constexpr Qt::KeyboardModifier kJogModifier = Qt::ControlModifier;

// Modifiers that choose a key: the keypad flag says only where the key sits.
Qt::KeyboardModifiers Chord(const QKeyEvent& key) { return key.modifiers() & ~Qt::KeypadModifier; }

// A widget in which Space and the arrows edit text.
bool TypesText(const QWidget* widget) {
  if (!widget) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* box = qobject_cast<const QComboBox*>(widget)) return box->isEditable();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

QString ShortcutOf(const QString& button_name) {
  for (const ButtonKey& key : kButtonKeys)
    if (button_name == key.button) return QString::fromUtf8(key.text);
  if (button_name == kPauseButton) return QCoreApplication::translate("rzk::app::Shortcuts", kSpaceText);
  if (button_name == kStopButton) return QString::fromUtf8(kEscText);
  // The X and Y buttons name their key themselves (JogShortcutOf): it follows the origin corner.
  for (const ZJogKey& key : kZJogKeys)
    if (button_name == JogButtonOf(key.button).name) return QString::fromUtf8(key.text);
  return {};
}

QString JogShortcutOf(JogButton button, OriginCorner corner) {
  for (const ViewJogKey& key : kViewJogKeys)
    if (JogButtonTowards(key.direction, corner) == button) return QString::fromUtf8(key.text);
  for (const ZJogKey& key : kZJogKeys)
    if (key.button == button) return QString::fromUtf8(key.text);
  return {};
}

std::optional<JogButton> JogButtonOfKey(int key, OriginCorner corner) {
  for (const ViewJogKey& jog : kViewJogKeys)
    if (key == jog.key) return JogButtonTowards(jog.direction, corner);
  for (const ZJogKey& jog : kZJogKeys)
    if (key == jog.key) return jog.button;
  return std::nullopt;
}

WindowKeys::WindowKeys(QWidget* window, QTabWidget* tabs, FormModel& form)
    : QObject(window), window_(window), tabs_(tabs), form_(form) {
  setObjectName("WindowKeys");
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  qApp->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return KeyPress(static_cast<const QKeyEvent&>(*event));
    case QEvent::KeyRelease:
      return KeyRelease(static_cast<const QKeyEvent&>(*event));
    case QEvent::WindowDeactivate:
      // A key released in another window never comes here: the jog must not go on without its key.
      if (watched == window_) ReleaseJog();
      return false;
    default:
      return false;
  }
}

bool WindowKeys::KeyPress(const QKeyEvent& key) {
  const bool typing = TypesText(QApplication::focusWidget());
  if (Chord(key) == kJogModifier && !typing) {
    const OriginCorner corner = ParseOriginCorner(form_.Settings.OriginCorner.Get()).value_or(OriginCorner::FrontLeft);
    if (const std::optional<JogButton> jog = JogButtonOfKey(key.key(), corner)) {
      if (key.isAutoRepeat() || held_) return true;  // the held key goes on jogging by itself
      // During a run the jog buttons are off; their keys say why in the log, not in a box at every press.
      if (form_.motion.ManualGuard.Refuses()) {
        form_.Memo1.Add(kManualMotionDuringRunText);
        return true;
      }
      try {
        form_.jog.Press(*jog);
        held_ = *jog;
        held_key_ = key.key();
      } catch (const Error& e) {
        report_error_(window_, QString::fromUtf8(e.what()));
      }
      return true;
    }
  }
  for (const ButtonKey& button : kButtonKeys) {
    if (key.key() != button.key || Chord(key) != button.modifiers) continue;
    if (button.tab != kAnyTab && button.tab != tabs_->currentIndex()) continue;
    return key.isAutoRepeat() || Click(button.button);
  }
  if (Chord(key) != Qt::NoModifier || !form_.run.RunActive()) return false;
  if (key.key() == Qt::Key_Escape) return key.isAutoRepeat() || Click(kStopButton);
  if (key.key() == Qt::Key_Space && !typing) {
    if (key.isAutoRepeat()) return true;
    // Paused, "Старт" reads "Продолжить" and "Пауза" is off.
    return form_.run.CurrentPhase() == RunControl::Phase::Paused ? Click(kStartButton) : Click(kPauseButton);
  }
  return false;
}

bool WindowKeys::KeyRelease(const QKeyEvent& key) {
  if (!held_ || key.key() != held_key_) return false;
  if (!key.isAutoRepeat()) ReleaseJog();
  return true;
}

bool WindowKeys::Click(const char* button_name) {
  auto* button = window_->findChild<QAbstractButton*>(button_name);
  if (!button) return false;
  button->click();  // does nothing while the button is off
  return true;
}

void WindowKeys::ReleaseJog() {
  if (!held_) return;
  const JogButton button = *held_;
  held_.reset();
  try {
    form_.jog.Release(button);
  } catch (const Error& e) {
    report_error_(window_, QString::fromUtf8(e.what()));
  }
}

}  // namespace rzk::app
