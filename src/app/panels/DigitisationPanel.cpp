/*
 * Builds the form on which the operator enters field, element and matrix sizes, counts the
 * matrices, turns the picture on the table and generates the project file. The work is done by a
 * DigitisationTab; the widgets follow its observables, and short operations go through Run, which
 * shows what they throw. Generation takes a snapshot of its input on the UI thread, then works on
 * pass_'s thread and ends in GenerationEnded. The two previews are drawn from the tab again when
 * one of their sources changes, the one in its own window only while that window is visible.
 */
#include "app/panels/DigitisationPanel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "app/Bind.h"
#include "app/WindowFit.h"
#include "app/panels/ZoomImageView.h"
#include "base/Messages.h"

namespace rzk::app {
namespace {

// Works for any depth, since each pixel goes through Pixel. An empty bitmap gives a null image, as
// neither loop runs.
QImage ImageOf(const Bitmap& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.Pixel(x, y);
      line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
  return image;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// A progress bar that shows Min, Max and Position of `bar`.
QProgressBar* ProgressBarOf(QWidget* parent, const char* name, ProgressBar& bar) {
  auto* widget = new QProgressBar(parent);
  widget->setObjectName(name);
  // Each of the three values re-reads all of them, so the order in which the tab changes them does
  // not matter. `bar` is held by reference and must outlive the widget.
  const auto refresh = [widget, &bar] {
    // The range goes first: QProgressBar ignores a value outside its range, so a position of 150
    // under an old maximum of 100 would be lost.
    widget->setRange(bar.Min.Get(), bar.Max.Get());
    widget->setValue(bar.Position.Get());
  };
  OnModelChange(widget, bar.Min, refresh);
  OnModelChange(widget, bar.Max, refresh);
  OnModelChange(widget, bar.Position, refresh);
  return widget;
}

}  // namespace

DigitisationPanel::DigitisationPanel(DigitisationTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
  setObjectName("DigitisationPanel");
  // A dialog object rather than the static getSaveFileName, because the default suffix can be set
  // only on an object.
  file_dialog_ = [](QWidget* owner) -> std::optional<QString> {
    QFileDialog dialog(owner, tr("Сохранить проект"));
    dialog.setObjectName("SaveMatrixDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"rzk (*.rzk)", "any (*)"});
    dialog.setDefaultSuffix(DigitisationTab::kSaveDialogDefaultExtension);
    // Cancelling gives nullopt, and the caller then leaves the path as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  };
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  report_info_ = [](QWidget* owner, const QString& message) { QMessageBox::information(owner, "RZK", message); };

  // The numbers, as label and edit, in the order the operator fills them.
  struct Edit {
    const char* name;
    const char* caption;
    // A reference to the tab's own field, so the binding made below stays good after this local
    // table is gone.
    TextField& field;
  };
  // QT_TR_NOOP only marks a caption for the translation files; tr in the loop below looks it up.
  // The object name doubles as the name of the tab's field.
  const Edit edits[] = {
      {"MPX", QT_TR_NOOP("Размер поля по X"), tab_.MPX},
      {"MPY", QT_TR_NOOP("Размер поля по Y"), tab_.MPY},
      {"Mdx", QT_TR_NOOP("Размер элемента по X"), tab_.Mdx},
      {"MDy", QT_TR_NOOP("Размер элемента по Y"), tab_.MDy},
      {"MDz", QT_TR_NOOP("Высота элемента по Z"), tab_.MDz},
      {"MDd", QT_TR_NOOP("Ширина шва"), tab_.MDd},
      {"MXc", QT_TR_NOOP("Количество элементов матрицы по X"), tab_.MXc},
      {"MYc", QT_TR_NOOP("Количество элементов матрицы по Y"), tab_.MYc},
      {"Pxw", QT_TR_NOOP("Размер изображения по X ширина"), tab_.Pxw},
      {"Pyh", QT_TR_NOOP("Размер изображения по Y высота"), tab_.Pyh},
      {"MatrCol", QT_TR_NOOP("Количество матриц"), tab_.MatrCol},
      {"MMx", QT_TR_NOOP("Размер матрицы по x"), tab_.MMx},
      {"MMy", QT_TR_NOOP("Размер матрицы по y"), tab_.MMy},
  };
  auto* numbers = new QGroupBox(this);
  numbers->setObjectName("DigitisationNumbers");
  auto* grid = new QGridLayout(numbers);
  int row = 0;
  // The order of the table is the order on the screen, one row per entry; a new number needs only
  // a new entry.
  for (const Edit& e : edits) {
    auto* label = new QLabel(tr(e.caption), numbers);
    auto* edit = new QLineEdit(numbers);
    edit->setObjectName(e.name);
    label->setBuddy(edit);
    BindLineEdit(edit, e.field);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }

  auto* get_data = Button(this, "BitBtn28", tr("Получить данные для оцифровки"));
  auto* matrix_size = Button(this, "BitBtn29", tr(">Расчитать размер матрицы >"));
  auto* matrix_count = Button(this, "BitBtn30", tr("Расчитать количества матриц мозаики"));
  connect(get_data, &QPushButton::clicked, this, [this] { Run([this] { tab_.TakeFieldAndPictureSize(); }); });
  connect(matrix_size, &QPushButton::clicked, this, [this] { Run([this] { tab_.CalculateMatrixSize(); }); });
  connect(matrix_count, &QPushButton::clicked, this, [this] { Run([this] { tab_.StartMatrixCount(); }); });
  // Only while ">Расчитать размер матрицы >" offers a size that fits the travel and keeps off the portals.
  auto* take_fitting = Button(this, "TakeFittingMatrixSize",
                              QString::fromStdString(Translated(DigitisationTab::kTakeFittingMatrixSizeCaption)));
  connect(take_fitting, &QPushButton::clicked, this, [this] { Run([this] { tab_.TakeFittingMatrixSize(); }); });
  OnModelChange(take_fitting, tab_.FittingMatrixSize, [this, take_fitting] {
    const auto [x, y] = tab_.FittingMatrixSize.Get();
    // A pair with a zero or negative side means there is nothing to offer, so 0 x 12 hides the
    // button.
    take_fitting->setVisible(x > 0 && y > 0);
    take_fitting->setToolTip(tr("Количество элементов матрицы: %1 x %2").arg(x).arg(y));
  });
  // The count runs on its worker; meanwhile the calculations wait and "Прервать" stops it.
  auto* count_progress = new QProgressBar(this);
  count_progress->setObjectName("CountProgress");
  auto* count_cancel = Button(this, "CountCancel", tr("Прервать"));
  BindBackgroundTask(tab_.Counting, count_progress, count_cancel, {get_data, matrix_size, matrix_count},
                     [this](const QString& error) { report_error_(this, error); });

  auto* memo_label = new QLabel(tr("Расчет количества мозаики по палитре"), this);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo2");
  memo->setReadOnly(true);
  BindMemo(memo, tab_.Memo2);

  auto* choose = Button(this, "BitBtn31", tr("Выбрать "));
  auto* mat_path = new QLineEdit(this);
  mat_path->setObjectName("MatPath");
  BindLineEdit(mat_path, tab_.MatPath);
  connect(choose, &QPushButton::clicked, this, [this] {
    const std::optional<QString> path = file_dialog_(this);
    // `path` may be captured by reference because Run calls the lambda before it returns.
    if (path) Run([this, &path] { tab_.ChooseProjectFile(path->toStdString()); });
  });
  generate_ = Button(this, "BitBtn32", tr("Генерация проекта"));
  connect(generate_, &QPushButton::clicked, this, [this] { GenerateProjectFile(); });
  // Both conditions are needed. If Generating goes false while the completion is still on its way,
  // Running() keeps the button off, and GenerationEnded turns it on at the end.
  OnModelChange(generate_, tab_.Generating,
                [this] { generate_->setEnabled(!tab_.Generating.Get() && !pass_.Running()); });
  auto* bar1 = ProgressBarOf(this, "ProgressBar1", tab_.ProgressBar1);
  auto* bar2 = ProgressBarOf(this, "ProgressBar2", tab_.ProgressBar2);

  auto* layout = new QGridLayout(this);
  // Column 2, beside rows 0 to 3, so the orientation box stands to the right of the numbers and
  // the calculations.
  layout->addWidget(MakeOrientationBox(), 0, 2, 4, 1);
  layout->addWidget(numbers, 0, 0, 4, 1);
  layout->addWidget(get_data, 0, 1);
  layout->addWidget(matrix_size, 1, 1);
  layout->addWidget(matrix_count, 2, 1);
  auto* memo_box = new QVBoxLayout;
  memo_box->addWidget(take_fitting);
  auto* count_row = new QHBoxLayout;
  count_row->addWidget(count_progress, 1);
  count_row->addWidget(count_cancel);
  memo_box->addLayout(count_row);
  // Off by default: the matrices of the count and of generation as in every project so far.
  auto* cover = new QCheckBox(QString::fromStdString(Translated(DigitisationTab::kCoverPictureOnlyCaption)), this);
  cover->setObjectName("CoverPictureOnly");
  cover->setToolTip(
      tr("Матриц по оси столько, сколько нужно, чтобы покрыть картинку: без матрицы из одних лишних элементов"));
  OnModelChange(cover, tab_.CoverPictureOnly, [this, cover] { cover->setChecked(tab_.CoverPictureOnly.Get()); });
  // clicked comes only from the operator, whereas toggled would also fire on the setChecked above
  // and send the tab's own change back to it.
  connect(cover, &QCheckBox::clicked, this, [this](bool checked) { tab_.MakeOnlyMatricesWithPicture(checked); });
  memo_box->addWidget(cover);
  auto* padding = new QLabel(this);
  padding->setObjectName("PaddingNotice");
  padding->setWordWrap(true);
  padding->setStyleSheet("color: #a04000");
  BindLabel(padding, tab_.PaddingNotice);
  memo_box->addWidget(memo_label);
  memo_box->addWidget(memo);
  memo_box->addWidget(padding);
  layout->addLayout(memo_box, 3, 1);
  auto* file_row = new QGridLayout;
  file_row->addWidget(choose, 0, 0);
  file_row->addWidget(mat_path, 0, 1);
  file_row->addWidget(generate_, 0, 2);
  auto* show_mosaic = Button(this, "MosaicPreviewButton", tr("Предпросмотр мозаики"));
  file_row->addWidget(show_mosaic, 0, 3);
  // Made once, hidden, together with the panel; the button only shows it, so zoom and size survive
  // closing the window.
  MakeMosaicPreviewWindow();
  connect(show_mosaic, &QPushButton::clicked, this, [this] {
    mosaic_window_->show();
    FitOnScreen(mosaic_window_);  // 900 x 600 may not fit a scaled desktop
    mosaic_window_->raise();
    // Must come after show(): the refresh does nothing for a hidden window, and changes made while
    // it was closed have not been drawn.
    RefreshMosaicPreview();
  });
  file_row->addWidget(bar1, 1, 0, 1, 3);
  file_row->addWidget(bar2, 2, 0, 1, 3);
  layout->addLayout(file_row, 4, 0, 1, 2);
  layout->addWidget(MakeStalePaletteNotice(
                        this, [this] { return tab_.PaletteStale(); }, tab_.PaletteStaleSources()),
                    5, 0, 1, 2);
  layout->addWidget(MakeModelNotice(
                        this, "AssignedForOtherColourNotice", [this] { return tab_.AssignedForOtherColourNotice(); },
                        tab_.AssignedForOtherColourSources()),
                    6, 0, 1, 3);
  // The row with the memo takes the spare height; the others keep the height they need.
  layout->setRowStretch(3, 1);
}

DigitisationPanel::~DigitisationPanel() = default;

void DigitisationPanel::MakeMosaicPreviewWindow() {
  // With Qt::Window the child is a window of its own, yet the panel still owns it and deletes it.
  mosaic_window_ = new QWidget(this, Qt::Window);
  mosaic_window_->setObjectName("MosaicPreview");
  mosaic_window_->setWindowTitle(tr("Предпросмотр мозаики"));
  mosaic_window_->resize(900, 600);
  mosaic_status_ = new QLabel(mosaic_window_);
  mosaic_status_->setObjectName("MosaicPreviewStatus");
  mosaic_status_->setWordWrap(true);
  // Fitted to the window at first; the wheel zooms, a drag pans, "Вписать" and "1:1" set the scale.
  mosaic_image_ = new ZoomImageView(mosaic_window_);
  mosaic_image_->setObjectName("MosaicPreviewImage");
  auto* fit = Button(mosaic_window_, "MosaicPreviewFit", tr("Вписать"));
  connect(fit, &QPushButton::clicked, mosaic_image_, &ZoomImageView::Fit);
  auto* one_to_one = Button(mosaic_window_, "MosaicPreviewOneToOne", tr("1:1"));
  connect(one_to_one, &QPushButton::clicked, mosaic_image_, &ZoomImageView::OneToOne);
  auto* head = new QHBoxLayout;
  head->addWidget(mosaic_status_, 1);
  head->addWidget(fit);
  head->addWidget(one_to_one);
  auto* column = new QVBoxLayout(mosaic_window_);
  column->addLayout(head);
  column->addWidget(mosaic_image_, 1);
  // One redraw for a burst of changes: a new picture moves several of the sources at once.
  auto* pending = new QTimer(mosaic_window_);
  // start() on a running timer begins the wait anew, so the redraw comes 100 ms after the last
  // change: changes at 0, 40 and 80 ms give one redraw at 180 ms. Changes that never pause for 100
  // ms put it off further.
  pending->setSingleShot(true);
  pending->setInterval(100);
  connect(pending, &QTimer::timeout, this, [this] { RefreshMosaicPreview(); });
  for (const Observable* source : tab_.MosaicPreviewSources())
    OnModelChange(mosaic_window_, *source, [pending] { pending->start(); });
}

// Builds the preview afresh from the tab's present state, on the UI thread. Either the picture and
// the counts are shown, or an empty view with the reason from `why`, so an outdated picture never
// stays beside a new message.
void DigitisationPanel::RefreshMosaicPreview() {
  if (!mosaic_window_->isVisible()) return;
  std::string why;
  const std::optional<MosaicPreview> preview = tab_.MosaicPreviewNow(kMosaicPreviewElements, why);
  if (!preview) {
    mosaic_image_->SetImage(QImage());
    mosaic_status_->setText(QString::fromStdString(why));
    return;
  }
  std::vector<QRect> matrices;
  // right and bottom lie just outside the area, so the width is their plain difference: left 10
  // and right 30 give 20 pixels.
  for (const PixelRect& area : preview->MatrixAreas())
    matrices.emplace_back(area.left, area.top, area.right - area.left, area.bottom - area.top);
  // The areas go along with the image they were computed for, so the two cannot get out of step.
  mosaic_image_->SetImage(ImageOf(preview->Image()), std::move(matrices));
  QStringList per_portal;
  for (const auto& [portal, count] : preview->TilesPerPortal())
    per_portal << tr("портал %1: %2").arg(portal).arg(count);
  mosaic_status_->setText(
      tr("Вид на стол спереди: %1 элементов в цветах порталов, справа картинка; элементы вне картинки перечёркнуты")
          .arg(preview->ElementCount()) +
      "\n" + tr("Плиток по порталам: %1").arg(per_portal.join(", ")));
}

QWidget* DigitisationPanel::MakeOrientationBox() {
  auto* box = new QGroupBox(tr("Ориентация на столе"), this);
  box->setObjectName("TableOrientation");
  auto* preview = new QLabel(box);
  preview->setObjectName("TablePreview");
  preview->setFixedSize(kPreviewSide, kPreviewSide);
  preview->setAlignment(Qt::AlignCenter);
  preview->setToolTip(tr("Так мозаика ляжет на стол: вид спереди, ближний к оператору край внизу"));
  auto* notice = new QLabel(box);
  notice->setObjectName("TablePreviewNotice");
  notice->setWordWrap(true);
  auto* text = new QLabel(box);
  text->setObjectName("PictureOrientationText");
  // Captures the labels by value, as the lambda lives on in the model's handlers after this
  // function has returned.
  const auto refresh = [this, preview, notice, text] {
    const Bitmap view = tab_.TablePreview(kPreviewSide);
    const QImage image = ImageOf(view);
    // Whole pixels per element, so that each element shows as one square.
    const int scale = view.Empty() ? 1 : std::max(1, kPreviewSide / std::max(view.Width(), view.Height()));
    // An empty view clears the label, and its scale of 1 avoids a division by zero. Otherwise the
    // scale is rounded down: with a side of 200, a 30 x 20 view gets 200 / 30 = 6 and shows as 180
    // x 120. The lower bound of 1 keeps a view larger than the side from being scaled to nothing.
    preview->setPixmap(view.Empty() ? QPixmap()
                                    : QPixmap::fromImage(image.scaled(view.Width() * scale, view.Height() * scale)));
    notice->setText(QString::fromStdString(tab_.TablePreviewNotice()));
    text->setText(QString::fromStdString(Translated(tab_.Orientation.Get().Text())));
  };
  // Any one source redraws picture, notice and text together, so the three describe the same
  // state.
  for (const Observable* source : tab_.TablePreviewSources()) OnModelChange(preview, *source, refresh);

  auto* column = new QVBoxLayout(box);
  column->addWidget(preview);
  column->addWidget(notice);
  column->addWidget(text);
  // `add` itself is used only here and may capture by reference; the handler it connects outlives
  // this function and so copies `click`.
  const auto add = [&](const char* name, const QString& caption, std::function<void()> click) {
    auto* button = Button(box, name, caption);
    connect(button, &QPushButton::clicked, this, [this, click] { Run(click); });
    column->addWidget(button);
  };
  add("TurnPicture", tr("Повернуть на 90°"), [this] { tab_.TurnPicture(); });
  add("MirrorPictureLeftRight", tr("Отразить слева направо"), [this] { tab_.MirrorPictureLeftRight(); });
  add("MirrorPictureTopBottom", tr("Отразить сверху вниз"), [this] { tab_.MirrorPictureTopBottom(); });
  add("UprightPicture", tr("Как на картинке"), [this] { tab_.LayPictureUpright(); });
  add("PictureAsItIs", tr("Без поворота"), [this] { tab_.LayPictureAsItIs(); });
  column->addStretch(1);
  return box;
}

// Runs the operation at once on the calling thread and turns an exception into a message. Without
// it the exception would leave a Qt slot, which Qt does not support. Whatever the operation
// changed before it threw stays changed.
void DigitisationPanel::Run(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::exception& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

void DigitisationPanel::GenerateProjectFile() {
  // The button is normally off by now; this keeps a second call from taking input for a pass that
  // Start would refuse.
  if (pass_.Running()) return;
  GenerationInput input;
  try {
    // Taken before the thread starts, so edits made in the fields during generation do not reach
    // this input, and a wrong entry is reported without starting a pass.
    input = tab_.TakeGenerationInput();
  } catch (const std::exception& e) {
    report_error_(this, QString::fromUtf8(e.what()));
    return;
  }
  // Generation cannot be cancelled and shows its progress through the tab's own bars.
  const bool started = pass_.Start(
      [this, input = std::move(input)](const ProgressCallback&) {
        // On the worker thread. What it throws is caught by the pass and arrives in
        // GenerationEnded as the outcome's error.
        tab_.GenerateAndSave(input);
        // There is no false, so the outcome is either finished or failed and GenerationEnded needs
        // no branch for a cancelled pass.
        return true;
      },
      {}, [this](const PassOutcome& outcome) { GenerationEnded(outcome); });
  // Not too late for a very short pass: its completion waits for the UI thread and so runs after
  // this line.
  if (started) generate_->setEnabled(false);
}

void DigitisationPanel::GenerationEnded(const PassOutcome& outcome) {
  if (outcome.Failed())
    report_error_(this, outcome.error);
  else
    report_info_(this, QString::fromStdString(Translated(DigitisationTab::kGeneratedMessage)));
  // Comes after the message box, so the button stays off until the operator has closed it.
  // Running() is still true inside the completion, which is why only Generating is asked here;
  // asking both would leave the button off.
  generate_->setEnabled(!tab_.Generating.Get());
}

}  // namespace rzk::app
