/*
 * Draws the mosaic palette with its swatches and turns the operator's clicks into PaletteTab
 * calls. The constructor builds the widgets and ties them to the model, whose change notices
 * refresh or repaint the views, so the panel keeps no palette data of its own. The two delegates
 * ask PaletteTab what to draw for a cell and hand the answer to Paint. Short operations go through
 * Run, which reports their errors, while the assignment by colour runs as a background task with
 * its own progress bar and error path.
 */
#include "app/panels/PalettePanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

#include "app/Bind.h"
#include "app/panels/ColoursPanel.h"
#include "app/panels/PortalPanel.h"
#include "base/Error.h"
#include "form/PortalsByOwnColour.h"
#include "form/SystemColors.h"

namespace rzk::app {
namespace {

// QRect::right() and bottom() name the last pixel inside, while CellRect holds the edge just past
// it, hence the + 1. A cell at x = 10 that is 50 wide has right() 59 and becomes 10 to 60.
// PaintCellText takes the 1 off again.
CellRect ToCellRect(const QRect& r) { return CellRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

void Paint(QPainter* painter, const QStyleOptionViewItem& option, const SwatchDrawing& drawing) {
  // ToQColor reads only the red, green and blue parts, so a system colour must be resolved to a
  // real one first.
  painter->fillRect(option.rect, ToQColor(ResolveSystemColor(drawing.fill)));
  // A drawing without text is complete with its fill: a plain swatch.
  if (!drawing.text) return;
  // PaintCellText takes the ascent from the painter's current font, so the font goes in first. It
  // has to be the one the CellTextMetrics measured with, or the text would sit off its computed
  // place.
  painter->setFont(option.font);
  PaintCellText(painter, *drawing.text);
}

// PallDrawCell: the grid's own text, then the swatches of columns 0 and 2.
class PallDelegate : public GridCellDelegate {
 public:
  PallDelegate(const PaletteTab& mapping, QObject* parent) : GridCellDelegate(parent), mapping_(mapping) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base class fills the background and writes the text, so it must run first; the swatch
    // and the frame then go over it.
    GridCellDelegate::paint(painter, option, index);
    const CellTextMetrics metrics(option.font, option.palette);
    const auto drawing = mapping_.PallDrawCell(metrics, index.column(), index.row(), ToCellRect(option.rect));
    if (drawing) Paint(painter, option, *drawing);
    // The texts stay as they are; a red frame round every cell of the row says its portal was chosen for
    // another colour.
    if (mapping_.RowAssignedForOtherColour(index.row())) {
      // The view paints its cells with one painter, so the red pen must not leak into the next
      // cell.
      painter->save();
      painter->setPen(QPen(QColor(kMarkRed), kMarkWidth));
      painter->setBrush(Qt::NoBrush);
      // The pen is two pixels wide and straddles the outline, so the rectangle is drawn smaller
      // than the cell. In a cell 50 wide it is 50 - 1 - 2 = 47 wide, and with the pen the frame
      // covers 49, which keeps it off the neighbouring cells.
      painter->drawRect(option.rect.adjusted(1, 1, -kMarkWidth, -kMarkWidth));
      painter->restore();
    }
  }
  static constexpr QRgb kMarkRed = 0xffd00000;
  static constexpr int kMarkWidth = 2;

 private:
  const PaletteTab& mapping_;
};

// CurPortalDrawItem: every entry on its portal's colour, reading number, hyphen and label.
class CurPortalDelegate : public QStyledItemDelegate {
 public:
  CurPortalDelegate(const PaletteTab& mapping, QObject* parent) : QStyledItemDelegate(parent), mapping_(mapping) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const CellTextMetrics metrics(option.font, option.palette);
    const auto drawing = mapping_.CurPortalDrawItem(metrics, ListEntry(index.row()), ToCellRect(option.rect));
    if (drawing) {
      Paint(painter, option, *drawing);
    } else {
      // An entry for which PaletteTab gives no drawing keeps the standard look of a list item.
      QStyledItemDelegate::paint(painter, option, index);
    }
  }

 private:
  const PaletteTab& mapping_;
};

// A read-only edit that shows a colour as its background.
QLineEdit* ColourSlot(const char* name, const QString& text, const Field<TColor>& colour, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  BindColourSlot(edit, colour);
  return edit;
}

}  // namespace

PalettePanel::PalettePanel(PaletteTab& mapping, PortalTable& portals, QWidget* parent)
    : QWidget(parent), mapping_(mapping), portals_(portals) {
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
  // The default question, replaceable through SetLargePaletteQuestion. The buttons carry their own
  // captions, so the answer is found by comparing the clicked button's pointer. Cancel, Esc or
  // closing the box matches neither and gives kBack, which changes nothing.
  large_palette_question_ = [](QWidget* owner, const QString& warning) {
    QMessageBox box(QMessageBox::Warning, "RZK", warning, QMessageBox::NoButton, owner);
    QPushButton* reduce = box.addButton(tr("Уменьшить до цветов плиток"), QMessageBox::AcceptRole);
    QPushButton* anyway = box.addButton(tr("Назначить всё равно"), QMessageBox::DestructiveRole);
    box.addButton(tr("Отмена"), QMessageBox::RejectRole);
    // Pressing Enter picks the reduction, not the assignment of the oversized palette.
    box.setDefaultButton(reduce);
    box.exec();
    if (box.clickedButton() == reduce) return LargePaletteAnswer::kReduceFirst;
    if (box.clickedButton() == anyway) return LargePaletteAnswer::kAssignAnyway;
    return LargePaletteAnswer::kBack;
  };

  pall_ = new QTableView(this);
  pall_->setObjectName("Pall");
  pall_model_ = new StringGridModel(mapping_.Pall, pall_);
  pall_->setModel(pall_model_);
  // A view does not take ownership of its delegate, so the grid is also made the delegate's parent
  // and deletes it.
  pall_->setItemDelegate(new PallDelegate(mapping_, pall_));
  pall_->horizontalHeader()->hide();
  pall_->verticalHeader()->hide();
  // A header keeps its sections no smaller than its minimum, so the minimum is set as well as the
  // default for the rows to get this height.
  pall_->verticalHeader()->setMinimumSectionSize(PaletteTab::kPallRowHeight);
  pall_->verticalHeader()->setDefaultSectionSize(PaletteTab::kPallRowHeight);
  pall_->setSelectionBehavior(QAbstractItemView::SelectRows);
  pall_->setSelectionMode(QAbstractItemView::SingleSelection);
  pall_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  OnModelChange(pall_, mapping_.Pall, [this] { pall_model_->Refresh(); });
  // The swatches are computed while painting, so a new palette revision needs only a repaint, not
  // a refresh of the model.
  OnModelChange(pall_, mapping_.MosaicPaletteRevision, [this] { pall_->viewport()->update(); });
  // setModel gives the view a new selection model, so this connection must come after it. Select
  // takes the column first, and the choice is stored before ShowChosenRowColour, which gets no
  // argument and depends on it.
  connect(pall_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    mapping_.Pall.Select(index.column(), index.row());
    mapping_.ShowChosenRowColour();
  });

  cur_portal_ = new QComboBox(this);
  cur_portal_->setObjectName("CurPortal");
  cur_portal_->setEditable(false);
  cur_portal_->setItemDelegate(new CurPortalDelegate(mapping_, cur_portal_));
  BindComboBox(cur_portal_, portals_.PortalNumbers);
  // The binding has stored the choice by the time this runs.
  connect(cur_portal_, &QComboBox::activated, this, [this](int) { mapping_.ShowChosenPortalColour(); });
  OnModelChange(cur_portal_, portals_.PortalColors, [this] { cur_portal_->update(); });

  auto* load = new QPushButton(tr("Загрузить палитру из цветов"), this);
  load->setObjectName("BitBtn27");
  connect(load, &QPushButton::clicked, this, [this] { Run([this] { mapping_.TakePaletteFromColours(); }); });
  auto* save = new QPushButton(tr("Сохранить"), this);
  save->setObjectName("Button4");
  connect(save, &QPushButton::clicked, this, [this] { Run([this] { mapping_.AssignChosenPortal(); }); });
  // Every row at once, as "Сохранить" would assign it with its own colour's portal chosen.
  auto* by_colour = new QPushButton(tr("Назначить порталы по цвету"), this);
  by_colour->setObjectName("AssignPortalsByColour");
  by_colour->setToolTip(tr("Каждому цвету палитры - портал того же цвета, а если такого нет, ближайшего"));
  connect(by_colour, &QPushButton::clicked, this, [this] { AssignByColour(); });
  // The assignment runs on its worker; meanwhile the palette's buttons wait and "Прервать" stops it.
  auto* assign_progress = new QProgressBar(this);
  assign_progress->setObjectName("AssignProgress");
  auto* assign_cancel = new QPushButton(tr("Прервать"), this);
  assign_cancel->setObjectName("AssignCancel");
  // The listed widgets, the grid among them, are the ones that wait during the assignment. The
  // lambda reads report_error_ only when an error arrives, so a reporter set after construction is
  // still used.
  BindBackgroundTask(mapping_.Assigning, assign_progress, assign_cancel, {load, save, by_colour, pall_},
                     [this](const QString& error) { report_error_(this, error); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(load, 0, 0, 1, 2);
  layout->addWidget(pall_, 1, 0, 1, 2);
  layout->addWidget(ColourSlot("CurImCol", tr("Цвет изображения"), mapping_.CurImCol, this), 2, 0);
  layout->addWidget(cur_portal_, 2, 1);
  layout->addWidget(ColourSlot("CurPalCol", tr("Цвет палитры"), mapping_.CurPalCol, this), 3, 0);
  layout->addWidget(save, 3, 1);
  layout->addWidget(by_colour, 4, 0, 1, 2);
  layout->addWidget(assign_progress, 6, 0);
  layout->addWidget(assign_cancel, 6, 1);
  // The notice stands in row 5, above the progress bar in row 6, though it is added later: the row
  // number decides the place, not the order of calls.
  layout->addWidget(MakeStalePaletteNotice(
                        this, [this] { return mapping_.MosaicPaletteStale(); }, mapping_.PaletteStaleSources()),
                    5, 0, 1, 2);
  layout->addWidget(
      MakeModelNotice(
          this, "AssignedForOtherColourNotice", [this] { return mapping_.AssignedForOtherColourNotice(); },
          mapping_.AssignedForOtherColourSources()),
      7, 0, 1, 2);
  // Only while some row is marked: the operator keeps those portals for the colours the rows hold now.
  auto* confirm = new QPushButton(tr("Оставить порталы для новых цветов"), this);
  confirm->setObjectName("ConfirmAssignments");
  connect(confirm, &QPushButton::clicked, this, [this] { Run([this] { mapping_.ConfirmAssignments(); }); });
  // The button watches the same sources as the notice above it, so both follow the same changes.
  // With no marked row it is hidden.
  for (const Observable* source : mapping_.AssignedForOtherColourSources())
    OnModelChange(confirm, *source,
                  [this, confirm] { confirm->setVisible(!mapping_.RowsAssignedForOtherColour().empty()); });
  // The red frame depends on the whole row and not on a cell's text, so any change of Pall
  // repaints all the cells in view.
  OnModelChange(pall_, mapping_.Pall, [this] { pall_->viewport()->update(); });
  layout->addWidget(confirm, 8, 0, 1, 2);
}

// Without a warning the assignment starts at once. With one, only kAssignAnyway goes on to
// StartAssigningPortalsByColour; kReduceFirst merely shows the reduction page, and the operator
// has to start the assignment again afterwards.
void PalettePanel::AssignByColour() {
  if (const std::optional<std::string> warning = mapping_.LargePaletteWarning()) {
    switch (large_palette_question_(this, QString::fromStdString(*warning))) {
      case LargePaletteAnswer::kReduceFirst:
        ShowTileReduction();
        return;
      case LargePaletteAnswer::kBack:
        return;
      case LargePaletteAnswer::kAssignAnyway:
        break;
    }
  }
  mapping_.StartAssigningPortalsByColour();
}

// The tile reduction stands on another page of the window: bring that page forward.
void PalettePanel::ShowTileReduction() {
  // A page's direct parent is the stack inside QTabWidget, not the tab widget itself, so the
  // search climbs until the cast succeeds. Outside any tab widget the loop ends and nothing
  // happens.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    auto* pages = qobject_cast<QTabWidget*>(up);
    if (!pages) continue;
    for (int i = 0; i < pages->count(); ++i) {
      // findChild looks through all descendants of the page for that object name, so renaming the
      // control would break this jump without a compile error.
      if (pages->widget(i)->findChild<QWidget*>("ReduceToTiles")) pages->setCurrentIndex(i);
    }
    // Only the nearest tab widget is searched; tab widgets further out stay as they are.
    return;
  }
}

// Called from button slots: an Error must be caught here because Qt does not support exceptions
// passing through its event loop.
void PalettePanel::Run(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Error& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace rzk::app
