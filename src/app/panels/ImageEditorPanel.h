#pragma once
// The editor tab "Работа с изображениями": the view ImagePole in its scroll box, the file, zoom and size
// buttons, the filters, the brush and the colour picks. The behaviour is ImageEditorTab's; this widget shows it,
// runs the file and colour dialogs, and feeds the mouse to the editor.
//
// "-4" and "Изменить размер" run on a worker thread with a progress bar and "Прервать"; meanwhile the tab's
// buttons and the view's mouse are off, so nothing else touches the picture. The other operations take
// milliseconds and run on the UI thread.
//
// The live preview of a pick needs the colour shown under the pointer. The pointer is over ImagePole when a
// move arrives, and what ImagePole shows is known here, so the colour is taken from the view's own drawing
// rather than from the screen (which an offscreen or remote session cannot read).
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/WorkerPass.h"
#include "form/ImageEditorTab.h"

class QGroupBox;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace rzk::app {

class ImagePoleView;

class ImageEditorPanel : public QWidget {
  Q_OBJECT
 public:
  enum class FileKind { kOpenBmp, kOpenJpeg, kSave };
  // Runs the file dialog of `kind`; nullopt when cancelled.
  using FileDialog = std::function<std::optional<QString>(QWidget* parent, FileKind kind)>;
  // Runs a colour dialog starting at `initial`; nullopt when cancelled.
  using ColorDialog = std::function<std::optional<TColor>(QWidget* parent, TColor initial)>;
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
  // Gives the picture of the colours tab for "Взять из Цветов".
  using ColoursPicture = std::function<Bitmap()>;

  // `editor` must outlive the panel.
  ImageEditorPanel(ImageEditorTab& editor, ColoursPicture colours_picture, QWidget* parent = nullptr);
  // Cancels a running reduction or resize and waits for it.
  ~ImageEditorPanel() override;

  // For tests: replace the modal dialogs.
  void SetFileDialog(FileDialog dialog) { file_dialog_ = std::move(dialog); }
  void SetColorDialog(ColorDialog dialog) { color_dialog_ = std::move(dialog); }
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  bool PassRunning() const { return pass_.Running(); }

 private:
  // The constructor's parts, in the order it calls them.
  void UseStandardDialogs();
  void BuildPictureView();
  QGroupBox* BuildFileBox(QWidget* side);
  QGroupBox* BuildSizeBox(QWidget* side);
  QGroupBox* BuildTintBox(QWidget* side);
  QGroupBox* BuildMirrorBox(QWidget* side);
  QGroupBox* BuildFilterBox(QWidget* side);
  QGroupBox* BuildPaintBox(QWidget* side);
  void BuildPassControls(QWidget* parent);
  // A line edit bound to `field`, after its label when there is one, counted among the controls.
  QLineEdit* AddLineEdit(QWidget* box, QLayout* layout, const char* name, TextField& field, const char* label);
  QPushButton* AddButton(QWidget* box, const char* name, const QString& caption, std::function<void()> handler);
  // Runs `operation`, showing its error.
  void Guarded(const std::function<void()>& operation);
  void RunPass(WorkerPass::Pass pass);
  void PassEnded(const PassOutcome& outcome);
  void SetControlsEnabled(bool enabled);
  void ChooseColor(const std::function<void(TColor)>& handler, const Field<TColor>& dialog_color);

  ImageEditorTab& editor_;
  ColoursPicture colours_picture_;
  ImagePoleView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<QWidget*> controls_;
  FileDialog file_dialog_;
  ColorDialog color_dialog_;
  ErrorReporter report_error_;
  // Last member: it cancels and joins a running pass before the rest goes.
  WorkerPass pass_;
};

}  // namespace rzk::app
