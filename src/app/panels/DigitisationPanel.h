#pragma once
// The tab "Оцифровка": the edits of the field, element and matrix sizes, the three calculation buttons with
// the result list Memo2, and the project file: "Выбрать " (SaveMatrixDialog), MatPath, "Генерация проекта"
// with its two progress bars. The behaviour is DigitisationTab's; this widget shows it and runs the dialog.
//
// Generation runs on a worker thread so that the window stays live: the input is taken when the button is
// pressed, the progress bars follow the generation, "Генерация проекта" is off until it has ended, and then
// the operator reads "Проект сгенерирован и сохранен" or the error.
//
// Beside the numbers, "Ориентация на столе" shows the picture as it will lie on the table seen from the front,
// with the buttons that turn and mirror it before generation. "Предпросмотр мозаики" opens a window with the
// finished mosaic tile by tile (DigitisationTab::MosaicPreviewNow) beside the picture; while it is open it
// follows every change of the layout, the picture, the palette and the portals.
//
// UI thread only, like every widget.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/WorkerPass.h"
#include "form/DigitisationTab.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace rzk::app {
class ZoomImageView;
}

namespace rzk::app {

class DigitisationPanel : public QWidget {
  Q_OBJECT
 public:
  // Runs SaveMatrixDialog; the chosen file, nullopt when cancelled.
  using FileDialog = std::function<std::optional<QString>(QWidget* parent)>;
  // Shows a message (an error, or the success of a generation) to the operator.
  using Reporter = std::function<void(QWidget* parent, const QString& message)>;

  // `tab` must outlive the panel.
  explicit DigitisationPanel(DigitisationTab& tab, QWidget* parent = nullptr);
  // Waits for a running generation to end.
  ~DigitisationPanel() override;

  // For tests: replace the modal dialogs and boxes.
  void SetFileDialog(FileDialog dialog) { file_dialog_ = std::move(dialog); }
  void SetErrorReporter(Reporter reporter) { report_error_ = std::move(reporter); }
  void SetInfoReporter(Reporter reporter) { report_info_ = std::move(reporter); }
  // True from "Генерация проекта" until the outcome has been shown.
  bool GenerationRunning() const { return pass_.Running(); }
  // Up to this many elements the preview window draws the mosaic; it takes about a second per million.
  static constexpr long long kMosaicPreviewElements = 250000;

 private:
  // Calls `operation`; shows its error.
  void Run(const std::function<void()>& operation);
  void GenerateProjectFile();
  void GenerationEnded(const PassOutcome& outcome);
  // The preview of how the picture will lie on the table, with the orientation buttons.
  QWidget* MakeOrientationBox();
  static constexpr int kPreviewSide = 160;
  // The window of the finished mosaic, made hidden; "Предпросмотр мозаики" shows it.
  void MakeMosaicPreviewWindow();
  void RefreshMosaicPreview();
  QWidget* mosaic_window_ = nullptr;
  ZoomImageView* mosaic_image_ = nullptr;
  QLabel* mosaic_status_ = nullptr;

  DigitisationTab& tab_;
  QPushButton* generate_ = nullptr;
  FileDialog file_dialog_;
  Reporter report_error_;
  Reporter report_info_;
  // Last member: it waits for a running generation before the rest goes.
  WorkerPass pass_;
};

}  // namespace rzk::app
