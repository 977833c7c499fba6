#pragma once
// Ties widgets to the core's form model. The model may change on any thread; the widget is only touched on
// the UI thread. A change posts at most one pending refresh per binding, and refreshes of one binding come at
// most every kMinRefreshMs, so a worker that rewrites a status label a million times a second costs the
// window a few dozen redraws. User edits go straight back into the model.
//
// Every Bind* function ties the binding's life to the widget: it ends when the widget is destroyed. The model
// must outlive the widget.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/ItemList.h"
#include "base/Observable.h"
#include "base/StringGrid.h"
#include "base/TextLines.h"
#include "form/BackgroundTask.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;
class QWidget;

namespace rzk::app {

constexpr int kMinRefreshMs = 30;

// Calls `refresh` on the UI thread after `model` changes (and once at once). The general form of the
// bindings below, for views that draw the model themselves.
void OnModelChange(QWidget* widget, const Observable& model, std::function<void()> refresh);

void BindLineEdit(QLineEdit* edit, TextField& field);
// Shows `task` on `bar` and `cancel` (its "Прервать"): both visible only while it runs, the bar at its
// percentage, a click on `cancel` cancels it, and the `locked` controls are off meanwhile. An operation that
// ends in an error gives its text to `report`.
void BindBackgroundTask(BackgroundTask& task, QProgressBar* bar, QAbstractButton* cancel, std::vector<QWidget*> locked,
                        std::function<void(const QString& error)> report);
// A red line "палитра устарела: картинка изменилась", shown while `stale` says so. `stale` is asked again
// after any of `sources` changes (the palette's owner and its picture live on different tabs), never else.
QLabel* MakeStalePaletteNotice(QWidget* parent, std::function<bool()> stale,
                               const std::vector<const Observable*>& sources);
// A red, word-wrapped notice named `name` that shows `text()` (already in the operator's language) and is
// hidden while it is empty. `text` is asked again after any of `sources` changes, never else.
QLabel* MakeModelNotice(QWidget* parent, const char* name, std::function<std::string()> text,
                        const std::vector<const Observable*>& sources);
// A colour slot: a read-only edit whose background shows `colour` (system colours resolved) and whose fixed
// label is written in black or white, whichever reads on it.
void BindColourSlot(QLineEdit* slot, const Field<TColor>& colour);
void BindLabel(QLabel* label, const TextField& field);
void BindCheck(QAbstractButton* button, BoolField& field);
// Items, selection and (for an editable box) the typed text.
void BindComboBox(QComboBox* box, ItemList& list);
void BindListWidget(QListWidget* list_widget, ItemList& list);
// Shows the lines; a new line scrolls the view to the end.
void BindMemo(QPlainTextEdit* memo, const TextLines& lines);
// Cell texts of the visible rows and columns; edits of a cell write the model's cell.
void BindGrid(QTableWidget* table, StringGrid& grid);

// The object names of the three undo keys of one tab.
struct UndoKeyNames {
  const char* undo;    // Ctrl+Z
  const char* redo;    // Ctrl+Shift+Z
  const char* redo_y;  // Ctrl+Y
};
// Ctrl+Z calls `undo`, Ctrl+Shift+Z and Ctrl+Y call `redo`, while `owner` is shown in the active window, so
// each tab's keys act on that tab only. A line edit with the focus keeps the keys for its own text.
void BindUndoKeys(QWidget* owner, const UndoKeyNames& names, std::function<void()> undo, std::function<void()> redo);

}  // namespace rzk::app
