/*
 * Connects Qt widgets to form-model fields in both directions. From the model, OnModelChange
 * subscribes a Relay, whose Post queues Schedule on the widget's thread; Schedule runs Fire at
 * once or after a delay, and Fire calls the refresh that copies the model into the widget. From
 * the user, Qt signals write straight into the model, and that write comes back as another
 * refresh. The loop ends because refreshes either block the widget's signals, compare before
 * setting, or rely on signals that only user edits emit. Subscriptions end on the widget's
 * destroyed signal, which still uses the model.
 */
#include "app/Bind.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "base/Messages.h"
#include "base/Mutex.h"
#include "form/ColoursTab.h"
#include "form/SystemColors.h"
#include "form/WriteText.h"

namespace rzk::app {
namespace {

// Both conversions take the std::string side as UTF-8, so Cyrillic text survives the trip in
// either direction.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
// A model's text as the window shows it: the model keeps its Russian (files are written from it), the window
// shows the translation of a text the translation file holds.
QString Displayed(const std::string& text) { return Q(Translated(text)); }

// Carries change news from any thread to the widget's thread, coalesced and rate-limited.
class Relay : public std::enable_shared_from_this<Relay> {
 public:
  // The timer has to be started here, because Schedule may ask for its elapsed time and an
  // unstarted QElapsedTimer has no meaningful answer.
  Relay(QObject* target, std::function<void()> refresh) : target_(target), refresh_(std::move(refresh)) {
    last_.start();
  }

  // Any thread.
  void Post() {
    // The lock is held through invokeMethod, so Detach, called while the widget is being
    // destroyed, waits until the call has been queued on a target that still exists.
    MutexLock lock(mutex_);
    if (!target_ || pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        target_, [self = shared_from_this()] { self->Schedule(); }, Qt::QueuedConnection);
  }

  // UI thread, when the widget goes.
  void Detach() {
    MutexLock lock(mutex_);
    target_ = nullptr;
  }

  // Clears pending_ before refreshing, so a change that arrives while refresh_ is reading the
  // model queues another refresh instead of being lost. The lock is released first because
  // refresh_ may itself change the model and come back into Post.
  void Fire() {
    {
      MutexLock lock(mutex_);
      if (!target_) return;
      pending_ = false;
    }
    last_.restart();
    refresh_();
  }

 private:
  // Keeps pending_ set while it waits, so changes during the delay are absorbed by the refresh
  // already due. If the last refresh was 12 ms ago, the wait is 30 - 12 = 18 ms; after 30 ms or
  // more it fires directly.
  void Schedule() {
    const qint64 wait = kMinRefreshMs - last_.elapsed();
    QObject* target = nullptr;
    {
      // The copied pointer stays usable after the lock is released, since the widget is destroyed
      // on this same thread. Fire takes the mutex itself, so it must not be called with the lock
      // held.
      MutexLock lock(mutex_);
      target = target_;
    }
    if (!target) return;
    if (wait > 0)
      QTimer::singleShot(static_cast<int>(wait), target, [self = shared_from_this()] { self->Fire(); });
    else
      Fire();
  }

  Mutex mutex_;
  QObject* target_ GUARDED_BY(mutex_);
  bool pending_ GUARDED_BY(mutex_) = false;
  QElapsedTimer last_;  // UI thread only
  std::function<void()> refresh_;
};

}  // namespace

// Subscribes before the first Fire, so a change between the two is still noticed. That Fire is
// synchronous: the widget shows the model's state when this returns.
void OnModelChange(QWidget* widget, const Observable& model, std::function<void()> refresh) {
  auto relay = std::make_shared<Relay>(widget, std::move(refresh));
  const int id = model.Subscribe([relay] { relay->Post(); });
  QObject::connect(widget, &QObject::destroyed, [relay, &model, id] {
    // Stops new notifications first; Detach then turns a Post or a queued Schedule that is already
    // under way into a no-op.
    model.Unsubscribe(id);
    relay->Detach();
  });
  relay->Fire();
}

void BindLineEdit(QLineEdit* edit, TextField& field) {
  OnModelChange(edit, field, [edit, &field] {
    const QString text = Q(field.Get());
    // Setting equal text would still move the cursor to the end, which would disturb the user as
    // their own edit returns from the model.
    if (edit->text() != text) edit->setText(text);
  });
  // textEdited is not emitted by setText, so the refresh above needs no signal blocker.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [&field](const QString& text) { field.Set(S(text)); });
}

void BindBackgroundTask(BackgroundTask& task, QProgressBar* bar, QAbstractButton* cancel, std::vector<QWidget*> locked,
                        std::function<void(const QString& error)> report) {
  bar->setRange(0, 100);
  OnModelChange(bar, task.Percent, [bar, &task] { bar->setValue(task.Percent.Get()); });
  OnModelChange(cancel, task.Running, [bar, cancel, locked = std::move(locked), &task] {
    const bool running = task.Running.Get();
    bar->setVisible(running);
    cancel->setVisible(running);
    for (QWidget* control : locked) control->setEnabled(!running);
  });
  QObject::connect(cancel, &QAbstractButton::clicked, cancel, [&task] { task.Cancel(); });
  // Each end is reported once, however the refreshes coalesce.
  auto reported = std::make_shared<std::uint64_t>(task.Ended.Get());
  // The counter starts at the current value of Ended, so the immediate first refresh does not
  // report an operation that finished before the binding was made. Ends other than kFailed are
  // counted but not reported.
  OnModelChange(cancel, task.Ended, [reported, report = std::move(report), &task] {
    const std::uint64_t ended = task.Ended.Get();
    if (ended == *reported) return;
    *reported = ended;
    if (task.LastEnd() == BackgroundTask::End::kFailed) report(QString::fromStdString(task.LastError()));
  });
}

void BindLabel(QLabel* label, const TextField& field) {
  OnModelChange(label, field, [label, &field] { label->setText(Displayed(field.Get())); });
}

void BindCheck(QAbstractButton* button, BoolField& field) {
  OnModelChange(button, field, [button, &field] {
    // toggled is also emitted by setChecked; without the blocker a refresh would write back into
    // the field.
    const QSignalBlocker block(button);
    button->setChecked(field.Get());
  });
  QObject::connect(button, &QAbstractButton::toggled, button, [&field](bool on) { field.Set(on); });
}

void BindComboBox(QComboBox* box, ItemList& list) {
  OnModelChange(box, list, [box, &list] {
    // Without the blocker, clear() on an editable box would emit editTextChanged and put an empty
    // text into the model.
    const QSignalBlocker block(box);
    const auto items = list.Items();
    bool same = box->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box->count(); ++i)
      same = box->itemText(i) == Displayed(items[static_cast<std::size_t>(i)]);
    if (!same) {
      box->clear();
      for (const auto& item : items) box->addItem(Displayed(item));
    }
    // Selecting an index replaces the text of an editable box with that item's, so typed text is
    // restored after this, not before.
    box->setCurrentIndex(list.ItemIndex());
    if (box->isEditable() && box->currentText() != Displayed(list.Text())) box->setEditText(Displayed(list.Text()));
  });
  QObject::connect(box, &QComboBox::activated, box, [&list](int index) { list.SetItemIndex(index); });
  if (box->isEditable())
    QObject::connect(box, &QComboBox::editTextChanged, box, [&list](const QString& text) {
      // An item's translation stands for the item itself, so the model keeps its Russian.
      std::string typed = S(text);
      for (const std::string& item : list.Items())
        if (Displayed(item) == text) typed = item;
      if (list.Text() != typed) list.SetText(typed);
    });
}

QLabel* MakeStalePaletteNotice(QWidget* parent, std::function<bool()> stale,
                               const std::vector<const Observable*>& sources) {
  auto* notice = new QLabel(Displayed(kStalePaletteNotice), parent);
  notice->setObjectName("StalePaletteNotice");
  notice->setStyleSheet("color: #b00000; font-weight: bold;");
  // Must run before the next line, which moves `stale` into the refresh and leaves this parameter
  // unusable.
  notice->setVisible(stale());
  const auto refresh = [notice, stale = std::move(stale)] { notice->setVisible(stale()); };
  for (const Observable* source : sources) OnModelChange(notice, *source, refresh);
  return notice;
}

QLabel* MakeModelNotice(QWidget* parent, const char* name, std::function<std::string()> text,
                        const std::vector<const Observable*>& sources) {
  auto* notice = new QLabel(parent);
  notice->setObjectName(name);
  notice->setWordWrap(true);
  notice->setStyleSheet("color: #b00000; font-weight: bold;");
  const auto refresh = [notice, text = std::move(text)] {
    const std::string shown = text();
    notice->setText(QString::fromStdString(shown));
    notice->setVisible(!shown.empty());
  };
  // Sets text and visibility even when `sources` is empty and no binding below would do it.
  refresh();
  for (const Observable* source : sources) OnModelChange(notice, *source, refresh);
  return notice;
}

void BindColourSlot(QLineEdit* slot, const Field<TColor>& colour) {
  slot->setReadOnly(true);
  // The fixed label is read whole: its width, the frame and the edit's own inset.
  const int frame = slot->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, slot);
  // A 40-pixel label with a 2-pixel frame asks for 40 + 4 + 6 = 50 pixels; a maximum width of 45
  // would cap that at 45.
  slot->setMinimumWidth(
      std::min(slot->fontMetrics().horizontalAdvance(slot->text()) + 2 * frame + 6, slot->maximumWidth()));
  OnModelChange(slot, colour, [slot, &colour] {
    // Resolved first, because both the RGB components and the choice of readable text colour need
    // a real colour, not a system colour code.
    const TColor rgb = ResolveSystemColor(colour.Get());
    const TColor text = ReadableTextColor(rgb);
    QPalette palette = slot->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    palette.setColor(QPalette::Text, QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
    slot->setPalette(palette);
  });
}

void BindListWidget(QListWidget* list_widget, ItemList& list) {
  OnModelChange(list_widget, list, [list_widget, &list] {
    // Clearing and refilling the widget changes its current row; unblocked, that would overwrite
    // the model's selection before it is applied below.
    const QSignalBlocker block(list_widget);
    const auto items = list.Items();
    bool same = list_widget->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list_widget->count(); ++i)
      same = list_widget->item(i)->text() == Displayed(items[static_cast<std::size_t>(i)]);
    if (!same) {
      list_widget->clear();
      for (const auto& item : items) list_widget->addItem(Displayed(item));
    }
    list_widget->setCurrentRow(list.ItemIndex());
  });
  QObject::connect(list_widget, &QListWidget::currentRowChanged, list_widget, [&list](int row) {
    if (list.ItemIndex() != row) list.SetItemIndex(row);
  });
}

void BindMemo(QPlainTextEdit* memo, const TextLines& lines) {
  memo->setReadOnly(true);
  // New lines go in a block at a time, one block per turn of the event loop, read straight from the model: a
  // million lines at once, or a copy of them all, would hold the window for seconds.
  struct Shown {
    // edition and count tell Read what the memo already holds; draining means a further turn is
    // already scheduled.
    std::uint64_t edition = 0;
    std::size_t count = 0;
    bool draining = false;
  };
  // The function reschedules itself through a weak pointer, since a strong one stored inside it
  // would form a cycle and never be freed. The subscription keeps it alive, and so does a waiting
  // timer.
  auto state = std::make_shared<Shown>();
  auto drain = std::make_shared<std::function<void()>>();
  *drain = [memo, &lines, state, weak = std::weak_ptr<std::function<void()>>(drain)] {
    constexpr std::size_t kLinesPerTurn = 5000;
    // With 12000 new lines, successive turns append 5000, 5000 and 2000. A restarted tail means
    // the shown lines no longer belong to the model's text, so the memo is emptied before the tail
    // is appended.
    TextLines::Tail tail = lines.Read(state->edition, state->count, kLinesPerTurn);
    if (tail.restarted) {
      memo->clear();
      state->count = 0;
    }
    state->edition = tail.edition;
    if (!tail.lines.empty()) {
      QString text;
      // Newlines go only between lines, because appendPlainText starts a new paragraph by itself.
      for (std::size_t i = 0; i < tail.lines.size(); ++i) text += (i ? "\n" : "") + Displayed(tail.lines[i]);
      memo->appendPlainText(text);
      state->count += tail.lines.size();
      memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    }
    state->draining = tail.more;
    if (state->draining) {
      if (auto next = weak.lock()) QTimer::singleShot(0, memo, [next] { (*next)(); });
    }
  };
  OnModelChange(memo, lines, [state, drain] {
    // While a drain is under way its next turn reads the new lines too; starting another here
    // would run two chains of turns side by side.
    if (!state->draining) (*drain)();
  });
}

void BindGrid(QTableWidget* table, StringGrid& grid) {
  OnModelChange(table, grid, [table, &grid] {
    // Keeps setText from reaching itemChanged, which would store translated captions in the model,
    // and keeps resizing from changing the model's selected cell.
    const QSignalBlocker block(table);
    table->setColumnCount(grid.ColCount());
    table->setRowCount(grid.RowCount());
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) {
        // The first row holds the column captions; the cells below are the operator's.
        const QString text = row == 0 ? Displayed(grid.Cell(col, row)) : Q(grid.Cell(col, row));
        // Cells that have never been filled, such as those of a newly added row, have no item yet;
        // the table takes ownership of the one created.
        QTableWidgetItem* item = table->item(row, col);
        if (!item) {
          table->setItem(row, col, new QTableWidgetItem(text));
        } else if (item->text() != text) {
          item->setText(text);
        }
      }
    // The model's selection may lie outside the grid's present size, in which case the table's
    // current cell is left alone.
    if (grid.Row() < grid.RowCount() && grid.Col() < grid.ColCount()) table->setCurrentCell(grid.Row(), grid.Col());
  });
  QObject::connect(table, &QTableWidget::itemChanged, table,
                   [&grid](QTableWidgetItem* item) { grid.SetCell(item->column(), item->row(), S(item->text())); });
  QObject::connect(table, &QTableWidget::currentCellChanged, table,
                   [&grid](int row, int col, int, int) { grid.Select(col, row); });
}

void BindUndoKeys(QWidget* owner, const UndoKeyNames& names, std::function<void()> undo, std::function<void()> redo) {
  const std::pair<const char*, QKeySequence> keys[] = {{names.undo, QKeySequence("Ctrl+Z")},
                                                       {names.redo, QKeySequence("Ctrl+Shift+Z")},
                                                       {names.redo_y, QKeySequence("Ctrl+Y")}};
  for (const auto& [name, key] : keys) {
    // A window shortcut of a hidden widget does not fire, so the other tab's keys stay quiet.
    auto* shortcut = new QShortcut(key, owner);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    // Only the first key selects `undo`; the other two fall through to `redo`.
    QObject::connect(shortcut, &QShortcut::activated, owner, key == QKeySequence("Ctrl+Z") ? undo : redo);
  }
}

}  // namespace rzk::app
