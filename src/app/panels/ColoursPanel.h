#pragma once
// The colours tab "Цвета": the picture ImageFire in its scroll box, the palette grid PalGrid, the merges and
// the optimisation. The behaviour is ColoursTab's; this widget shows it and runs the dialog "Открыть файл".
//
// The passes (extraction, merges, optimisation) run on a worker thread: the window stays live, a progress bar
// shows how far the pass has come and "Прервать" cancels it, leaving everything as it was. Meanwhile the
// tab's buttons are off, so only one pass runs at a time.
#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/WorkerPass.h"
#include "form/ColoursTab.h"
#include "form/ImageEditorTab.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableView;

namespace rzk::app {

// A string grid shown by a QTableView without an item per cell: a palette may have hundreds of thousands of
// rows, and the view asks only for the rows it shows.
class StringGridModel : public QAbstractTableModel {
 public:
  StringGridModel(const StringGrid& grid, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Re-reads the grid (its counts and texts).
  void Refresh();

 private:
  const StringGrid& grid_;
  int rows_ = 0;
  int cols_ = 0;
};

class ColoursPanel : public QWidget {
  Q_OBJECT
 public:
  // Runs OpenFireDialog; nullopt when cancelled.
  using FileDialog = std::function<std::optional<QString>(QWidget* parent)>;
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // `colours` and `editor` must outlive the panel.
  ColoursPanel(ColoursTab& colours, const ImageEditorTab& editor, QWidget* parent = nullptr);
  // Cancels a running pass and waits for it.
  ~ColoursPanel() override;

  // For tests: replace the modal dialogs.
  void SetFileDialog(FileDialog dialog) { file_dialog_ = std::move(dialog); }
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  // True while a pass runs on the worker thread.
  bool PassRunning() const { return pass_.Running(); }

 private:
  struct Fields {
    QLabel* count = nullptr;        // Label46
    QLineEdit* spread = nullptr;    // ColEx
    QPlainTextEdit* log = nullptr;  // Memo4
  };
  struct Buttons {
    QPushButton *open = nullptr, *take = nullptr, *extract = nullptr, *merge_next = nullptr, *merge_with = nullptr,
                *optimise = nullptr;
  };
  // The constructor's parts, in the order it calls them.
  void UseStandardDialogs();
  void BuildPictureView();
  void BuildPaletteGrid();
  Fields BuildFields();
  void BuildPassControls();
  Buttons BuildButtons();
  void LayOut(const Fields& fields, const Buttons& buttons);

  // Runs `pass` on the worker thread with a progress callback; reports its error when it throws.
  void RunPass(WorkerPass::Pass pass);
  void PassEnded(const PassOutcome& outcome);
  void SetButtonsEnabled(bool enabled);
  void GlueIntoClickedRow();
  void Report(const QString& message);

  ColoursTab& colours_;
  const ImageEditorTab& editor_;
  QWidget* image_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QTableView* grid_ = nullptr;
  StringGridModel* grid_model_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<QPushButton*> buttons_;
  FileDialog file_dialog_;
  ErrorReporter report_error_;
  // Last member: it cancels and joins a running pass before the rest goes.
  WorkerPass pass_;
};

}  // namespace rzk::app
