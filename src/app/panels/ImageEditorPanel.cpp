/*
 * Builds the picture-editing tab and wires its widgets to an ImageEditorTab, which does the
 * picture work. A button either calls the editor directly, or through Guarded, which turns an
 * exception into a message, or, for the resize and "-4", through RunPass on a WorkerPass. What the
 * editor changes comes back by the bindings: the picture view follows a revision field, the edits
 * and colour slots follow their own fields. The builders also fill controls_, the list that
 * SetControlsEnabled switches off while a pass runs, so a control missing from it stays live
 * during the pass.
 */
#include "app/panels/ImageEditorPanel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Bind.h"
#include "app/Compact.h"
#include "form/PictureRaster.h"
#include "imaging/ViewGeometry.h"

namespace rzk::app {
namespace {

// The system colour is resolved first because the channel getters only split bytes: 0x0000FF gives
// red 255, but a system colour code has no channels to split.
QColor ToQColor(TColor color) {
  const TColor c = ResolveSystemColor(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Alpha is dropped, and a colour that began as a system colour code comes back as plain RGB, not
// as the code.
TColor ToTColor(const QColor& color) { return RGBToColor(color.red(), color.green(), color.blue()); }

// A colour slot: a read-only edit whose background is the colour; its text is a fixed label.
QLineEdit* ColorSlot(QWidget* parent, const char* name, const QString& label, const Field<TColor>& color) {
  // A slot does not join controls_, so SetControlsEnabled leaves it as it is during a pass.
  auto* slot = new QLineEdit(label, parent);
  slot->setObjectName(name);
  slot->setMaximumWidth(70);
  BindColourSlot(slot, color);
  return slot;
}

}  // namespace

// ImagePole: the picture drawn from the top-left corner by the drawing rule, in a control of the view's size.
class ImagePoleView : public QWidget {
 public:
  // Without mouse tracking Qt sends move events only while a button is held, and the editor would
  // hear nothing of a cursor that merely hovers.
  ImagePoleView(ImageEditorTab& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("ImagePole");
    setMouseTracking(true);
  }

  // Brings the raster up to date with the editor, points the image at its pixels again and
  // repaints as little as it can. The image must be rebuilt on every call, because it keeps an
  // address and a size that the raster's refresh may have changed.
  void Refresh() {
    // The old size has to be read before the raster refreshes; compared afterwards it would always
    // look unchanged.
    const int old_width = raster_.Width();
    const int old_height = raster_.Height();
    const PixelRect changed = raster_.Refresh(editor_);
    // The pixels stay the raster's: the image only points at them.
    image_ = raster_.Width() == 0 || raster_.Height() == 0
                 ? QImage()
                 : QImage(reinterpret_cast<const uchar*>(raster_.Pixels()), raster_.Width(), raster_.Height(),
                          raster_.Width() * 4, QImage::Format_RGB32);
    // The control takes the size of the view, not of the raster. The scroll area reads its scroll
    // range from this size.
    const Size view = raster_.View();
    setFixedSize(view.width, view.height);
    // A new raster size repaints the whole control, since a picture that shrank leaves old pixels
    // outside the changed rectangle. With the same size only that rectangle is repainted, and an
    // empty one schedules nothing.
    if (raster_.Width() != old_width || raster_.Height() != old_height) {
      update();
    } else if (!changed.Empty()) {
      // Right and bottom are exclusive: left 10 and right 14 repaint the four columns 10 to 13.
      update(changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top);
    }
  }

  // Switches off only the mouse handlers below; painting and scrolling go on, so the picture stays
  // visible during a pass.
  void SetMouseEnabled(bool enabled) { mouse_enabled_ = enabled; }

 protected:
  // Draws the whole image each time, but Qt clips it to the area being updated, so a small change
  // stays cheap. A null image leaves the background.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!image_.isNull()) painter.drawImage(0, 0, image_);
  }
  // Any mouse button counts as a press. The position is in this control's pixels, so it already
  // includes the scroll offset but is not converted for zoom; the editor receives it that way.
  void mousePressEvent(QMouseEvent* event) override {
    if (mouse_enabled_) editor_.ImagePoleMouseDown(event->pos().x(), event->pos().y());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (mouse_enabled_) editor_.ImagePoleMouseMove(event->pos().x(), event->pos().y(), ShownAt(event->pos()));
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (mouse_enabled_) editor_.ImagePoleMouseUp();
  }

 private:
  // The colour this control shows at `at`: the drawn picture, or the window background beside it.
  TColor ShownAt(const QPoint& at) const {
    // During a drag the mouse is grabbed and the position may lie outside the control, even below
    // zero. The valid() test catches that as well as a null image, so pixel() is never asked for a
    // point it does not have.
    if (image_.valid(at)) return ToTColor(QColor(image_.pixel(at)));
    return ToTColor(palette().color(QPalette::Window));
  }

  ImageEditorTab& editor_;
  PictureRaster raster_;
  // Borrows the pixels of raster_ and does not free them. Declared after raster_, it is destroyed
  // before the buffer it points into.
  QImage image_;
  bool mouse_enabled_ = true;
};

ImageEditorPanel::ImageEditorPanel(ImageEditorTab& editor, ColoursPicture colours_picture, QWidget* parent)
    : QWidget(parent), editor_(editor), colours_picture_(std::move(colours_picture)) {
  UseStandardDialogs();
  BuildPictureView();

  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->addWidget(BuildFileBox(side));
  column->addWidget(BuildSizeBox(side));
  column->addWidget(BuildTintBox(side));
  column->addWidget(BuildMirrorBox(side));
  column->addWidget(BuildFilterBox(side));
  column->addWidget(BuildPaintBox(side));
  column->addStretch();

  // The picture's scroll box keeps its size; the tools take the rest of the tab.
  side->setFixedWidth(300);
  Compact(column, 0);
  // A running pass shows its progress and "Прервать" under the picture, which has the height to spare.
  BuildPassControls(this);
  // The pass row lies below the scroll area, which alone has a stretch, so extra height goes to
  // the picture.
  auto* picture_side = new QVBoxLayout;
  picture_side->addWidget(scroll_, 1);
  auto* pass_row = new QHBoxLayout;
  pass_row->addWidget(progress_, 1);
  pass_row->addWidget(cancel_);
  picture_side->addLayout(pass_row);
  // The tools have a fixed 300 pixels and the picture side has the stretch, so a tab 1000 pixels
  // wide gives the picture 700 less the spacing.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(picture_side, 1);
  layout->addWidget(side);

  // While "-4" or a resize runs the picture is the worker's; the keys wait like the buttons.
  BindUndoKeys(
      this, {"EditorUndo", "EditorRedo", "EditorRedoY"},
      [this] {
        // The keys are not in controls_, so disabling the controls does not stop them; each
        // handler has to ask the pass itself.
        if (!pass_.Running()) editor_.Undo();
      },
      [this] {
        if (!pass_.Running()) editor_.Redo();
      });
}

// Fills the three replaceable functions with Qt's dialogs. Both choosers report a cancel as
// nullopt, so the callers need only one test.
void ImageEditorPanel::UseStandardDialogs() {
  file_dialog_ = [](QWidget* owner, FileKind kind) -> std::optional<QString> {
    QString path;
    const auto options = QFileDialog::DontUseNativeDialog;
    if (kind == FileKind::kOpenBmp) {
      path = QFileDialog::getOpenFileName(owner, tr("Заголовок"), {}, "BMP files (*.bmp)", nullptr, options);
    } else if (kind == FileKind::kOpenJpeg) {
      path = QFileDialog::getOpenFileName(owner, tr("Заголовок"), {}, "JPEG JPG (*.jpg *jpeg)", nullptr, options);
    } else {
      path = QFileDialog::getSaveFileName(owner, tr("Заголовок"), {}, "*.bmp (*.bmp);;any (*)", nullptr, options);
      // A cancelled dialog gives an empty path, which must skip SaveDialogFileName: if that made a
      // name of it, the cancel would pass for a choice.
      if (!path.isEmpty()) path = QString::fromStdString(ImageEditorTab::SaveDialogFileName(path.toStdString()));
    }
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  color_dialog_ = [](QWidget* owner, TColor initial) -> std::optional<TColor> {
    // QColorDialog returns an invalid colour on cancel; converted without the test below, it would
    // pass for black.
    const QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
    if (!chosen.isValid()) return std::nullopt;
    return ToTColor(chosen);
  };
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
}

void ImageEditorPanel::BuildPictureView() {
  view_ = new ImagePoleView(editor_, this);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("ScrollBox1");
  scroll_->setWidget(view_);
  // The view fixes its own size in Refresh. A resizable scroll area would try to manage that size
  // instead of just scrolling over it.
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_->setMinimumSize(561, 497);
  // This is the one place that calls Refresh. The button handlers never repaint the view, so an
  // editor change shows only once ImagePoleRevision changes.
  OnModelChange(view_, editor_.ImagePoleRevision, [this] { view_->Refresh(); });
}

// Open, import, reload, save, zoom and the file's information list.
QGroupBox* ImageEditorPanel::BuildFileBox(QWidget* side) {
  auto* files = new QGroupBox(side);
  auto* files_layout = new QGridLayout(files);
  Compact(files_layout);
  auto file_button = [&](const char* name, const QString& caption, std::function<void()> handler, int row, int col) {
    files_layout->addWidget(AddButton(files, name, caption, std::move(handler)), row, col);
  };
  file_button(
      "BitBtn2", tr("Открыть файл"),
      [this] {
        // A cancel ends here without touching the picture. Guarded runs the inner lambda before it
        // returns, so capturing path by reference holds.
        if (const auto path = file_dialog_(this, FileKind::kOpenBmp))
          Guarded([&] { editor_.OpenPicture(path->toStdString()); });
      },
      0, 0);
  file_button(
      "BitBtn23", tr("Импорт JPEG"),
      [this] {
        if (const auto path = file_dialog_(this, FileKind::kOpenJpeg))
          Guarded([&] { editor_.ImportJpeg(path->toStdString()); });
      },
      0, 1);
  file_button(
      "BitBtn6", tr("Перезагрузить"), [this] { Guarded([this] { editor_.ReloadPicture(); }); }, 1, 0);
  file_button(
      "BitBtn21", tr("Сохранить как"),
      [this] {
        if (const auto path = file_dialog_(this, FileKind::kSave))
          Guarded([&] { editor_.SavePictureAs(path->toStdString()); });
      },
      1, 1);
  // The zoom and the fit in one row. "Вписать" shows the picture whole in the scroll box: a photo opens at
  // its own size, far larger than the box.
  auto* zoom_row = new QHBoxLayout;
  zoom_row->addWidget(AddButton(files, "BitBtn11", "+Zoom", [this] { editor_.ZoomViewIn(); }));
  zoom_row->addWidget(AddButton(files, "BitBtn12", "-Zoom", [this] { editor_.ZoomViewOut(); }));
  zoom_row->addWidget(AddButton(files, "FitPictureView", tr("Вписать"), [this] {
    // Measured at each press, so it follows the window's size; the viewport leaves out the frame
    // and any scroll bars on show.
    const QSize room = scroll_->viewport()->size();
    editor_.FitView({room.width(), room.height()});
  }));
  files_layout->addLayout(zoom_row, 2, 0, 1, 2);
  file_button(
      "BitBtn13", tr("Сброс"), [this] { editor_.ResetView(); }, 3, 0);
  // The colours picture is fetched inside the guard, so a failure to get it is reported just like
  // a failure to take it.
  file_button(
      "BitBtn26", tr("Взять из Цветов"), [this] { Guarded([this] { editor_.TakeFromColours(colours_picture_()); }); },
      3, 1);
  // The height follows the font: with a font 16 pixels high and a frame of 1 it is 5 * (16 + 2) +
  // 2 * 1 = 92.
  auto* list = new QListWidget(files);
  list->setObjectName("ListBox1");
  // Five lines of information, each as high as the list's font needs.
  list->setFixedSize(169, 5 * (list->fontMetrics().height() + 2) + 2 * list->frameWidth());
  BindListWidget(list, editor_.ListBox1);
  files_layout->addWidget(list, 4, 0, 1, 2);
  return files;
}

QGroupBox* ImageEditorPanel::BuildSizeBox(QWidget* side) {
  auto* size_box = new QGroupBox(side);
  auto* size_layout = new QHBoxLayout(size_box);
  Compact(size_layout);
  AddLineEdit(size_box, size_layout, "Xb", editor_.Xb, "W");
  AddLineEdit(size_box, size_layout, "Yb", editor_.Yb, "H");
  // Runs as a pass, not under Guarded: the work happens on the worker, where a try block here
  // could not catch its exception. The error arrives in PassEnded instead.
  size_layout->addWidget(AddButton(size_box, "BitBtn16", tr("Изменить размер"), [this] {
    RunPass([this](const ProgressCallback& p) { return editor_.ResizePicture(p); });
  }));
  size_layout->setSpacing(3);
  QWidget* reduce4 = AddButton(size_box, "BitBtn15", "-4", [this] {
    RunPass([this](const ProgressCallback& p) { return editor_.ReduceToQuarter(p); });
  });
  reduce4->setFixedWidth(36);
  size_layout->addWidget(reduce4);
  return size_box;
}

QGroupBox* ImageEditorPanel::BuildTintBox(QWidget* side) {
  auto* tint = new QGroupBox(tr("Цвета в оттенок цвета"), side);
  auto* tint_layout = new QHBoxLayout(tint);
  Compact(tint_layout);
  tint_layout->addWidget(AddButton(tint, "Button1", tr("Выбор оттенка"), [this] {
    // This dialog colour field is shared with both replacement colours in the filter box; the
    // brush has its own, ColorDialog2Color.
    ChooseColor([this](TColor c) { editor_.ChooseTintColour(c); }, editor_.ColorDialog1Color);
  }));
  tint_layout->addWidget(ColorSlot(tint, "ColIt", "", editor_.ColIt));
  tint_layout->addWidget(
      AddButton(tint, "Button2", tr("Применить"), [this] { Guarded([this] { editor_.ApplyTint(); }); }));
  return tint;
}

QGroupBox* ImageEditorPanel::BuildMirrorBox(QWidget* side) {
  auto* mirror = new QGroupBox(tr("Зеркальное отражение"), side);
  auto* mirror_layout = new QHBoxLayout(mirror);
  Compact(mirror_layout);
  // The caption reads as the axis of the mirror, not the direction of movement: "По вертикали"
  // swaps left and right, "По горизонтали" top and bottom.
  mirror_layout->addWidget(
      AddButton(mirror, "BitBtn3", tr("По вертикали"), [this] { Guarded([this] { editor_.MirrorLeftRight(); }); }));
  mirror_layout->addWidget(
      AddButton(mirror, "BitBtn4", tr("По горизонтали"), [this] { Guarded([this] { editor_.MirrorTopBottom(); }); }));
  return mirror;
}

// Mosaic, grey scale, sharpen, colour replacement and clean-up.
QGroupBox* ImageEditorPanel::BuildFilterBox(QWidget* side) {
  auto* filters = new QGroupBox(side);
  auto* filters_layout = new QGridLayout(filters);
  Compact(filters_layout);
  auto* mosaic = new QHBoxLayout;
  AddLineEdit(filters, mosaic, "MosH", editor_.MosH, nullptr);
  AddLineEdit(filters, mosaic, "MosW", editor_.MosW, nullptr);
  mosaic->addWidget(AddButton(filters, "BitBtn5", tr("Мозаика1"), [this] { Guarded([this] { editor_.Pixelate(); }); }));
  filters_layout->addLayout(mosaic, 0, 0, 1, 3);
  QPushButton* grey =
      AddButton(filters, "BitBtn7", tr("Оттенки серого"), [this] { Guarded([this] { editor_.GreyScale(); }); });
  grey->setMinimumWidth(grey->sizeHint().width());  // its caption whole; the sharpen edit beside it gives way
  filters_layout->addWidget(grey, 1, 0);
  auto* sharpen = new QHBoxLayout;
  AddLineEdit(filters, sharpen, "SharpT", editor_.SharpT, nullptr);
  sharpen->addWidget(
      AddButton(filters, "BitBtn14", tr("Резкость"), [this] { Guarded([this] { editor_.Sharpen(); }); }));
  filters_layout->addLayout(sharpen, 1, 1, 1, 2);
  auto* replace = new QHBoxLayout;
  replace->addWidget(AddButton(filters, "BitBtn8", tr("Выбор Ц1"), [this] {
    ChooseColor([this](TColor c) { editor_.ChooseReplacedColour(c); }, editor_.ColorDialog1Color);
  }));
  replace->addWidget(ColorSlot(filters, "ChCol1", tr("Цвет 1"), editor_.ChCol1));
  // The pick buttons are as narrow as their mark: the toolkit's least button width would push the row past the
  // panel.
  const auto narrow = [](QPushButton* button) {
    // An explicit minimum overrides the style's own. A mark 12 pixels wide with a button margin of
    // 6 gives 12 + 4 * 6 = 36.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                            4 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button));
    return button;
  };
  // The press only arms the pick in the editor; no colour passes through this handler. Mouse
  // events reach the editor from ImagePoleView.
  replace->addWidget(narrow(AddButton(filters, "SpeedButton1", "◉", [this] { editor_.ArmPickColour1(); })));
  filters_layout->addLayout(replace, 2, 0, 1, 3);
  // The pointer moves on to a second row; the first already belongs to filters_layout.
  replace = new QHBoxLayout;
  replace->addWidget(AddButton(filters, "BitBtn9", tr("Выбор Ц2"), [this] {
    ChooseColor([this](TColor c) { editor_.ChooseReplacementColour(c); }, editor_.ColorDialog1Color);
  }));
  replace->addWidget(ColorSlot(filters, "ChCol2", tr("Цвет 2"), editor_.ChCol2));
  replace->addWidget(narrow(AddButton(filters, "SpeedButton2", "◉", [this] { editor_.ArmPickColour2(); })));
  replace->addWidget(
      AddButton(filters, "BitBtn10", tr("Заменить"), [this] { Guarded([this] { editor_.ReplaceColour(); }); }));
  filters_layout->addLayout(replace, 3, 0, 1, 3);
  auto* clean = new QHBoxLayout;
  AddLineEdit(filters, clean, "CleanG", editor_.CleanG, nullptr);
  clean->addWidget(AddButton(filters, "BitBtn19", tr("Отчистка"), [this] { Guarded([this] { editor_.CleanUp(); }); }));
  filters_layout->addLayout(clean, 4, 0, 1, 3);
  return filters;
}

// Edit mode, brush colour and size, and the colour pick.
QGroupBox* ImageEditorPanel::BuildPaintBox(QWidget* side) {
  auto* paint = new QGroupBox(side);
  auto* paint_rows = new QVBoxLayout(paint);
  Compact(paint_rows);
  auto* paint_layout = new QHBoxLayout;
  paint_rows->addLayout(paint_layout);
  auto* edit_mode = new QCheckBox(tr("Режим редактирования"), paint);
  edit_mode->setObjectName("EditM");
  BindCheck(edit_mode, editor_.EditM);
  // The field is set before TakeEditMode, so that the editor finds the new state there. The
  // clicked signal comes from the user and not from setChecked, so a change made by code does not
  // run TakeEditMode from here.
  connect(edit_mode, &QCheckBox::clicked, this, [this](bool checked) {
    editor_.EditM.Set(checked);
    editor_.TakeEditMode();
  });
  // The check boxes are made without AddButton, so they have to join controls_ by hand.
  controls_.push_back(edit_mode);
  paint_layout->addWidget(edit_mode);
  auto* joined = new QCheckBox(tr("Сплошной мазок"), paint);
  joined->setObjectName("BrushJoined");
  joined->setToolTip(tr("Кисть по центру под курсором, мазок без разрывов при быстром движении мыши"));
  BindCheck(joined, editor_.BrushJoined);
  controls_.push_back(joined);
  paint_layout = new QHBoxLayout;
  paint_rows->addLayout(paint_layout);
  paint_layout->addWidget(joined);
  paint_layout = new QHBoxLayout;
  paint_rows->addLayout(paint_layout);
  paint_layout->addWidget(ColorSlot(paint, "ColEdit", tr("Цвет"), editor_.ColEdit));
  paint_layout->addWidget(AddButton(paint, "Button3", tr("Выбор"), [this] {
    ChooseColor([this](TColor c) { editor_.ChooseBrushColour(c); }, editor_.ColorDialog2Color);
  }));
  auto* brush = AddLineEdit(paint, paint_layout, "BrushS", editor_.BrushS, nullptr);
  brush->setToolTip(tr("Размер кисти"));
  paint_layout->addWidget(AddButton(paint, "BitBtn20", tr("Пипетка"), [this] { editor_.ArmPipette(); }));
  return paint;
}

// Makes the progress bar and the cancel button hidden and hands both to pass_. The cancel button
// stays out of controls_ on purpose: it has to work just when the others are off.
void ImageEditorPanel::BuildPassControls(QWidget* parent) {
  progress_ = new QProgressBar(parent);
  progress_->setObjectName("ImageProgress");
  progress_->setVisible(false);
  cancel_ = new QPushButton(tr("Прервать"), parent);
  cancel_->setObjectName("ImageCancel");
  cancel_->setVisible(false);
  pass_.ShowOn(progress_, cancel_);
}

// Adds an edit bound to the field, with a label before it unless label is null. The edit joins
// controls_, and it is returned so that a caller can go on setting it up, as the brush size does
// with its tool tip.
QLineEdit* ImageEditorPanel::AddLineEdit(QWidget* box, QLayout* layout, const char* name, TextField& field,
                                         const char* label) {
  if (label) layout->addWidget(new QLabel(label, box));
  auto* edit = new QLineEdit(box);
  edit->setObjectName(name);
  edit->setMaximumWidth(60);
  BindLineEdit(edit, field);
  layout->addWidget(edit);
  controls_.push_back(edit);
  return edit;
}

ImageEditorPanel::~ImageEditorPanel() = default;

// The caller must put the button into a layout; here it only gets its parent, its handler and its
// place in controls_. The wrapping lambda drops the checked flag that clicked sends.
QPushButton* ImageEditorPanel::AddButton(QWidget* box, const char* name, const QString& caption,
                                         std::function<void()> handler) {
  auto* button = new QPushButton(caption, box);
  button->setObjectName(name);
  connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
  controls_.push_back(button);
  return button;
}

// Runs the operation at once on the calling thread. Only std::exception and its descendants are
// caught, anything else passes through, and the message text is read as UTF-8.
void ImageEditorPanel::Guarded(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::exception& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

// The dialog opens on the field's current colour. On cancel the handler is not called, so the old
// colour stays.
void ImageEditorPanel::ChooseColor(const std::function<void(TColor)>& handler, const Field<TColor>& dialog_color) {
  if (const auto chosen = color_dialog_(this, dialog_color.Get())) handler(*chosen);
}

// The view is not in controls_ and is switched by its own flag, which keeps it drawn normally
// while its mouse input is off.
void ImageEditorPanel::SetControlsEnabled(bool enabled) {
  for (QWidget* w : controls_) w->setEnabled(enabled);
  view_->SetMouseEnabled(enabled);
}

// The controls go off only if Start accepted the pass. PassEnded is what turns them on again, so
// switching them off for a pass that never began could leave the tab dead.
void ImageEditorPanel::RunPass(WorkerPass::Pass pass) {
  if (pass_.Start(std::move(pass), {}, [this](const PassOutcome& outcome) { PassEnded(outcome); }))
    SetControlsEnabled(false);
}

// The controls come back first, whatever the outcome, so the tab is usable again even before the
// error box is closed. An outcome that is not Failed() shows no message.
void ImageEditorPanel::PassEnded(const PassOutcome& outcome) {
  SetControlsEnabled(true);
  if (outcome.Failed()) report_error_(this, outcome.error);
}

}  // namespace rzk::app
