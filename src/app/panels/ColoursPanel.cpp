/*
 * Builds the widgets of the colours tab and ties them to a ColoursTab, which holds the state and
 * does the work. Changes in the model come back through OnModelChange and the Bind helpers and
 * refresh the picture, the grid and the text fields. Clicks go the other way, as a direct call on
 * the model or, for the longer operations, through RunPass. RunPass gives pass_ a lambda that
 * works on the model from another thread, so the buttons, the grid and the undo keys are held off
 * until PassEnded runs on the UI thread.
 */
#include "app/panels/ColoursPanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>

#include "app/Bind.h"
#include "app/panels/PortalPanel.h"
#include "base/Error.h"

namespace rzk::app {
namespace {

QImage ToQImage(const Bitmap& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    // Format_RGB32 stores one QRgb per pixel, so a row can be written as an array of them.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    if (picture.BitsPerPixel() == 24) {
      // 24-bit rows are read straight from memory, which spares a Pixel call per point. The bytes
      // lie blue first: 10, 20, 30 becomes qRgb(30, 20, 10).
      const std::uint8_t* pixel = picture.ScanLine24(y);
      for (int x = 0; x < picture.Width(); ++x, pixel += 3) line[x] = qRgb(pixel[2], pixel[1], pixel[0]);
    } else {
      for (int x = 0; x < picture.Width(); ++x) {
        const TColor c = picture.Pixel(x, y);
        line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      }
    }
  }
  return image;
}

// ImageFire: the picture unscaled from the top left corner of a view of its own size.
class FireView : public QWidget {
 public:
  FireView(const ColoursTab& colours, QWidget* parent) : QWidget(parent), colours_(colours) {
    setObjectName("ImageFire");
  }
  // Converts the picture only when the model holds another Bitmap object than the one shown; a
  // change of size alone reuses image_. A picture altered in place, under the same pointer, would
  // not be converted again.
  void Refresh() {
    const auto picture = colours_.ImageFire();
    if (picture != shown_) {
      shown_ = picture;
      image_ = ToQImage(*picture);
    }
    // Set even when the picture is the same, because the model gives the view's size apart from
    // the picture. The scroll area takes its scroll range from this size.
    setFixedSize(colours_.ImageFireWidth(), colours_.ImageFireHeight());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Before the first Refresh image_ is null, and drawing a null image paints nothing.
    painter.drawImage(0, 0, image_);
  }

 private:
  const ColoursTab& colours_;
  // Holding the pointer keeps the old bitmap alive, so a new one cannot get the same address and
  // pass for it in Refresh.
  std::shared_ptr<const Bitmap> shown_;
  QImage image_;
};

// PalGridDrawCell: the grid's own text, then the swatch over column 0.
class SwatchDelegate : public GridCellDelegate {
 public:
  SwatchDelegate(const ColoursTab& colours, QObject* parent) : GridCellDelegate(parent), colours_(colours) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    GridCellDelegate::paint(painter, option, index);
    // The model takes the column first, Qt's index gives row and column. Without a colour the cell
    // keeps the text painted above; with one the fill covers the whole cell, selection included.
    const std::optional<TColor> fill = colours_.PalGridDrawCell(index.column(), index.row());
    if (fill) painter->fillRect(option.rect, QColor(GetRValue(*fill), GetGValue(*fill), GetBValue(*fill)));
  }

 private:
  const ColoursTab& colours_;
};

}  // namespace

// rows_ and cols_ are the counts the view has been told, not the live ones. They change only
// inside a model reset, as Qt requires, even if the grid has already grown or shrunk.
StringGridModel::StringGridModel(const StringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid.RowCount()), cols_(grid.ColCount()) {}

// A valid parent is a cell, and the cells of a table have no children, hence 0.
int StringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int StringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(grid_.Cell(index.column(), index.row()));
}

// Must run after the grid changes. New counts need a full reset, which also drops the view's
// current cell and selection; with the same counts the cells are only announced as changed, so
// both stay.
void StringGridModel::Refresh() {
  const int rows = grid_.RowCount();
  const int cols = grid_.ColCount();
  if (rows != rows_ || cols != cols_) {
    beginResetModel();
    rows_ = rows;
    cols_ = cols;
    endResetModel();
  } else if (rows_ > 0 && cols_ > 0) {
    // The check for an empty grid above matters: with no rows the last index would be row -1,
    // which is no valid cell.
    emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }
}

ColoursPanel::ColoursPanel(ColoursTab& colours, const ImageEditorTab& editor, QWidget* parent)
    : QWidget(parent), colours_(colours), editor_(editor) {
  UseStandardDialogs();
  BuildPictureView();
  BuildPaletteGrid();
  const Fields fields = BuildFields();
  BuildPassControls();
  // BuildButtons runs as an argument, so the buttons exist before LayOut places them. The grid,
  // the picture, the bar and the cancel button must have been built by then too.
  LayOut(fields, BuildButtons());
  // While a pass runs it holds the tab; the keys wait like the buttons.
  BindUndoKeys(
      this, {"ColoursUndo", "ColoursRedo", "ColoursRedoY"},
      [this] {
        // A pass changes the same model from its thread, so an undo at that moment would touch it
        // from two threads.
        if (!pass_.Running()) colours_.Undo();
      },
      [this] {
        if (!pass_.Running()) colours_.Redo();
      });
}

void ColoursPanel::UseStandardDialogs() {
  file_dialog_ = [](QWidget* owner) -> std::optional<QString> {
    const QString path = QFileDialog::getOpenFileName(owner, tr("Заголовок"), {}, "*.bmp (*.bmp);;Any (*)");
    if (path.isEmpty()) return std::nullopt;
    return path;
  };
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
}

void ColoursPanel::BuildPictureView() {
  auto* fire = new FireView(colours_, this);
  image_ = fire;
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("ScrollBox2");
  scroll_->setWidget(fire);
  // The view keeps the fixed size that Refresh gives it; a resizable widget would be fitted to the
  // scroll area instead.
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  OnModelChange(fire, colours_.ImageFireRevision, [fire] { fire->Refresh(); });
}

// The palette grid: a click or a keyboard move chooses a colour.
void ColoursPanel::BuildPaletteGrid() {
  grid_ = new QTableView(this);
  grid_->setObjectName("PalGrid");
  grid_model_ = new StringGridModel(colours_.PalGrid, grid_);
  grid_->setModel(grid_model_);
  // The view does not take ownership of a delegate, so the grid is made its parent and deletes it.
  grid_->setItemDelegate(new SwatchDelegate(colours_, grid_));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setMinimumSectionSize(ColoursTab::kPalGridRowHeight);
  grid_->verticalHeader()->setDefaultSectionSize(ColoursTab::kPalGridRowHeight);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  OnModelChange(grid_, colours_.PalGrid, [this] {
    // First the counts, then the current cell: index() gives an invalid index for a row beyond the
    // counts the model knows.
    grid_model_->Refresh();
    const QModelIndex current = grid_model_->index(colours_.PalGrid.Row(), colours_.PalGrid.Col());
    if (current.isValid() && current != grid_->currentIndex()) {
      // Without the blocker this move would reach the currentChanged handler below, which would
      // take it for a keyboard move and could start a merge.
      const QSignalBlocker block(grid_->selectionModel());
      grid_->setCurrentIndex(current);
    }
    // Before there is a palette the grid holds one empty row: selected, it looks like a progress bar standing
    // half full.
    if (colours_.PalGrid.RowCount() == 1 && colours_.PalGrid.Cell(0, 0).empty()) {
      const QSignalBlocker block(grid_->selectionModel());
      grid_->selectionModel()->clearSelection();
    }
  });
  // The swatches come from the delegate and not from the cell texts, so a repaint is enough and
  // the model need not announce anything.
  OnModelChange(grid_, colours_.ImagePaletteRevision, [this] { grid_->viewport()->update(); });
  // A keyboard move is a click too; a mouse press waits for its click.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    colours_.PalGrid.Select(index.column(), index.row());
    // During a mouse press a button is down, so only the selection moves here; the merge comes
    // with clicked. Otherwise one click would ask for it twice.
    if (QApplication::mouseButtons() == Qt::NoButton) GlueIntoClickedRow();
  });
  // Also needed for a click on the row that is already current, for which currentChanged is not
  // emitted.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    colours_.PalGrid.Select(index.column(), index.row());
    GlueIntoClickedRow();
  });
}

ColoursPanel::Fields ColoursPanel::BuildFields() {
  Fields fields;
  auto* label46 = fields.count = new QLabel(this);
  label46->setObjectName("Label46");
  BindLabel(label46, colours_.Label46);
  auto* col_ex = fields.spread = new QLineEdit(this);
  col_ex->setObjectName("ColEx");
  BindLineEdit(col_ex, colours_.ColEx);
  auto* memo4 = fields.log = new QPlainTextEdit(this);
  memo4->setObjectName("Memo4");
  memo4->setReadOnly(true);
  BindMemo(memo4, colours_.Memo4);
  return fields;
}

void ColoursPanel::BuildPassControls() {
  progress_ = new QProgressBar(this);
  progress_->setObjectName("ColoursProgress");
  progress_->setRange(0, 100);
  // Hidden by hand, since child widgets otherwise appear together with the panel.
  progress_->setVisible(false);
  cancel_ = new QPushButton(tr("Прервать"), this);
  cancel_->setObjectName("ColoursCancel");
  cancel_->setVisible(false);
  pass_.ShowOn(progress_, cancel_);
}

ColoursPanel::Buttons ColoursPanel::BuildButtons() {
  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // SetButtonsEnabled works through this list. The cancel button is made elsewhere and is not in
    // it, so it can be clicked during a pass.
    buttons_.push_back(b);
    return b;
  };
  Buttons b;
  QPushButton* open = b.open = button("BitBtn17", tr("Открыть файл"));
  QPushButton* take = b.take = button("BitBtn18", tr("Взять из редактора"));
  QPushButton* extract = b.extract = button("BitBtn22", tr("Получить палитру"));
  QPushButton* merge_next = b.merge_next = button("BitBtn24", tr("\"Склеить\" с нижней"));
  QPushButton* merge_with = b.merge_with = button("BitBtn41", tr("Склеить с.."));
  QPushButton* optimise = b.optimise = button("BitBtn25", tr("Оптимизировать цвета"));

  connect(open, &QPushButton::clicked, this, [this] {
    // The dialog runs here on the UI thread; only the opening of the chosen file goes to the
    // worker. The path is captured by value, as this handler returns before the worker is done.
    const std::optional<QString> path = file_dialog_(this);
    if (!path) return;
    const std::string file = path->toStdString();
    RunPass([this, file](const ProgressCallback&) {
      // OpenPicture gets no progress callback, so the bar stays at 0 and a click on the cancel
      // button does not stop it.
      colours_.OpenPicture(file);
      return true;
    });
  });
  connect(take, &QPushButton::clicked, this, [this] {
    try {
      // Called directly on the UI thread, outside any pass, so its error has to be caught here.
      colours_.TakeFromEditor(editor_);
    } catch (const Error& e) {
      Report(QString::fromUtf8(e.what()));
    }
  });
  connect(extract, &QPushButton::clicked, this,
          [this] { RunPass([this](const ProgressCallback& p) { return colours_.ExtractPalette(p); }); });
  connect(merge_next, &QPushButton::clicked, this,
          [this] { RunPass([this](const ProgressCallback& p) { return colours_.GlueWithBelow(p); }); });
  connect(merge_with, &QPushButton::clicked, this, [this] {
    try {
      // No pass starts here. A later choice of a row reaches GlueIntoClickedRow, which goes on
      // only while GlueWithMode is set.
      colours_.ArmGlueWith();
    } catch (const Error& e) {
      Report(QString::fromUtf8(e.what()));
    }
  });
  connect(optimise, &QPushButton::clicked, this,
          [this] { RunPass([this](const ProgressCallback& p) { return colours_.OptimiseColours(p); }); });
  return b;
}

void ColoursPanel::LayOut(const Fields& fields, const Buttons& b) {
  auto* side = new QGridLayout;
  side->addWidget(b.open, 0, 0);
  side->addWidget(b.take, 0, 1);
  side->addWidget(b.extract, 1, 0, 1, 2);
  side->addWidget(fields.count, 2, 0, 1, 2);
  side->addWidget(grid_, 3, 0, 1, 2);
  side->addWidget(b.merge_next, 4, 0);
  side->addWidget(b.merge_with, 4, 1);
  side->addWidget(new QLabel(tr("Разброс"), this), 5, 0);
  side->addWidget(fields.spread, 5, 1);
  side->addWidget(b.optimise, 6, 0, 1, 2);
  side->addWidget(fields.log, 7, 0, 1, 2);
  side->addWidget(progress_, 8, 0);
  side->addWidget(cancel_, 8, 1);
  side->addWidget(MakeStalePaletteNotice(
                      this, [this] { return colours_.PaletteStale(); }, colours_.PaletteStaleSources()),
                  9, 0, 1, 2);
  auto* layout = new QHBoxLayout(this);
  // The stretch of 1 gives the spare width to the picture; the side column has none.
  layout->addWidget(scroll_, 1);
  layout->addLayout(side);
}

ColoursPanel::~ColoursPanel() = default;

void ColoursPanel::Report(const QString& message) { report_error_(this, message); }

void ColoursPanel::SetButtonsEnabled(bool enabled) {
  for (QPushButton* b : buttons_) b->setEnabled(enabled);
  // The grid is locked as well, because a chosen row can change the model or ask for a merge.
  grid_->setEnabled(enabled);
}

void ColoursPanel::RunPass(WorkerPass::Pass pass) {
  // The buttons are locked only if the pass was accepted. The completion cannot overtake this,
  // since it waits for the UI thread, which is still here.
  if (pass_.Start(std::move(pass), {}, [this](const PassOutcome& outcome) { PassEnded(outcome); }))
    SetButtonsEnabled(false);
}

void ColoursPanel::PassEnded(const PassOutcome& outcome) {
  // The buttons come back before the report, whichever way the pass ended. A cancelled pass gives
  // no message. Until this function returns pass_ still counts as running, so a pass started from
  // here would be refused.
  SetButtonsEnabled(true);
  if (outcome.Failed()) Report(outcome.error);
}

// Reached at every row chosen by mouse or keyboard, and mostly a plain selection: without
// GlueWithMode nothing more happens.
void ColoursPanel::GlueIntoClickedRow() {
  if (!colours_.GlueWithMode.Get()) return;
  RunPass([this](const ProgressCallback& p) { return colours_.GlueIntoClickedRow(p); });
}

}  // namespace rzk::app
