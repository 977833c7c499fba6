/*
 * Shows the portal grid, paints its coloured labels and passes the operator's actions to
 * PortalsTab. It also holds the colour conversions and cell painting that the other panels use.
 * For an owner-drawn cell, CellTextMetrics supplies measurements and colours, the model decides on
 * a TextOut, and PaintCellText puts it on the screen. Changes travel back through the model's
 * notices, which refit the columns or repaint the grid.
 */
#include "app/panels/PortalPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Bind.h"
#include "app/Compact.h"
#include "base/Error.h"
#include "machine/PositionDisplay.h"

namespace rzk::app {

// Expects a real colour: only the three colour parts are read, so a system colour has to be
// resolved beforehand.
QColor ToQColor(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

TColor FromQColor(const QColor& color) { return RGBToColor(color.red(), color.green(), color.blue()); }

// Ordinary colours pass through unchanged. Of the system colours, clBtnFace gives the palette's
// button colour and any other gives its window colour.
TColor CellTextMetrics::ColorToRGB(TColor color) const {
  if (!IsSystemColor(color)) return color;
  // The system colours the window uses resolve to the palette of the moment.
  return FromQColor(color == clBtnFace ? palette_.color(QPalette::Button) : palette_.color(QPalette::Window));
}

int CellTextMetrics::TextWidth(std::string_view text) const {
  // A string_view need not end in a zero, so its length is passed along.
  return QFontMetrics(font_).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void PaintCellText(QPainter* painter, const TextOut& out) {
  // Turns the exclusive right and bottom edges back into QRect's inclusive corners: a clip from 10
  // to 60 ends at pixel 59.
  const QRect clip(QPoint(out.clip.left, out.clip.top), QPoint(out.clip.right - 1, out.clip.bottom - 1));
  painter->save();
  painter->setClipRect(clip);
  painter->fillRect(clip, ToQColor(out.fill));
  // The text colour is derived from the fill, so that the label stays readable on any portal
  // colour.
  painter->setPen(ToQColor(ReadableTextColor(out.fill)));
  const QFontMetrics metrics(painter->font());
  // drawText places the baseline at the given point, while out.y is the top of the line. With y =
  // 4 and an ascent of 12 the baseline lies at 16.
  painter->drawText(QPoint(out.x, out.y + metrics.ascent()), QString::fromStdString(out.text));
  painter->restore();
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QString text = cell.text;
  // The text is kept aside and cleared so that the style draws everything but the text; otherwise
  // it would appear twice, once at the style's own inset.
  cell.text.clear();
  const QWidget* view = cell.widget;
  // An option without a widget falls back to the application's style.
  QStyle* style = view ? view->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);  // background, selection, focus
  // Checked only after the style has drawn, so an empty cell still shows its background and
  // selection.
  if (text.isEmpty()) return;
  const bool selected = cell.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  painter->save();
  painter->setClipRect(cell.rect);
  painter->setFont(cell.font);
  painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(TextRect(cell.rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter->restore();
}

// The plain cell comes first and the coloured label covers it. Where sgPortalsDrawCell returns
// nothing, the plain cell stands.
void PortalCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  GridCellDelegate::paint(painter, option, index);
  const QRect r = option.rect;
  const CellTextMetrics metrics(option.font, option.palette);
  const std::optional<TextOut> out = portals_.sgPortalsDrawCell(
      metrics, index.column(), index.row(), CellRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  if (!out) return;
  painter->setFont(option.font);
  PaintCellText(painter, *out);
}

PortalPanel::PortalPanel(PortalsTab& portals, const PositionDisplay& tablo, QWidget* parent)
    : QGroupBox(tr("Управление порталами"), parent), portals_(portals), tablo_(tablo) {
  setObjectName("PortalsPanel");
  color_dialog_ = [](QWidget* owner, const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, owner);
    // QColorDialog reports a cancel as an invalid colour, which becomes nullopt here.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };

  grid_ = new QTableWidget(this);
  grid_->setObjectName("sgPortals");
  grid_->horizontalHeader()->hide();  // no fixed rows or columns: the header is row 0
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setMinimumSectionSize(PortalTable::kColWidth);
  grid_->horizontalHeader()->setDefaultSectionSize(PortalTable::kColWidth);
  grid_->verticalHeader()->setMinimumSectionSize(PortalTable::kRowHeight);
  grid_->verticalHeader()->setDefaultSectionSize(PortalTable::kRowHeight);
  grid_->setShowGrid(true);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // A double click belongs to the colour dialog; typing, F2 or a click on the current cell edit in place.
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  grid_->setItemDelegate(new PortalCellDelegate(portals_, grid_));
  BindGrid(grid_, portals_.Rows);
  // The colour names are written centred in their cells: one wider than its column would lose its first
  // letters, so that column grows to the widest. Every column in view, with room for the scroll bar that many
  // portals bring.
  const auto fit_columns = [this] {
    // Starting from kColWidth keeps the column from shrinking below the normal width. A label 60
    // pixels wide needs 60 + 2 * 2 + 2 = 66: the inset on both sides and two pixels to spare.
    int need = PortalTable::kColWidth;
    const QFontMetrics metrics = grid_->fontMetrics();
    for (int row = 0; row < portals_.Rows.RowCount(); ++row)
      need = std::max(
          need, metrics.horizontalAdvance(QString::fromStdString(portals_.Rows.Cell(PortalTable::kLabelCol, row))) +
                    2 * GridCellDelegate::kTextInset + 2);
    // Until the grid has its label column there is nothing to widen.
    if (grid_->columnCount() > PortalTable::kLabelCol) grid_->setColumnWidth(PortalTable::kLabelCol, need);
    // The other columns at their normal width, the fitted one, the frame on both sides and a
    // scroll bar.
    grid_->setMinimumWidth((PortalTable::kColumns - 1) * PortalTable::kColWidth + need + 2 * grid_->frameWidth() +
                           grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_));
  };
  // Runs after BindGrid, as it works on the grid's columns.
  fit_columns();
  OnModelChange(grid_, portals_.Rows, fit_columns);
  // A colour change shows at the next paint.
  OnModelChange(grid_, portals_.PortalColors, [this] { grid_->viewport()->update(); });
  // The signal gives row then column, while Select takes the column first. Selecting explicitly
  // makes the colour go to the portal that was double-clicked.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
    portals_.Rows.Select(col, row);
    ChooseSelectedPortalColour();
  });

  auto* add = new QPushButton(tr("Добавить"), this);
  add->setObjectName("AddPortal");
  auto* remove = new QPushButton(tr("Удалить"), this);
  remove->setObjectName("DelPortal");
  auto* set_xyz = new QPushButton(tr("Уст XYZ"), this);
  set_xyz->setObjectName("BitBtn1");
  connect(add, &QPushButton::clicked, this, [this] { Run([this] { portals_.AddPortal(); }); });
  connect(remove, &QPushButton::clicked, this, [this] { Run([this] { portals_.RemoveSelectedPortal(); }); });
  connect(set_xyz, &QPushButton::clicked, this, [this] {
    // The three coordinates are read at the moment of the click, so the portal gets the position
    // displayed then.
    Run([this] { portals_.SetSelectedPortalPosition(tablo_.XTablo.Get(), tablo_.YTablo.Get(), tablo_.ZTablo.Get()); });
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addWidget(set_xyz);
  auto* layout = new QVBoxLayout(this);
  Compact(layout);
  // The stretch gives the grid all the spare height; the buttons keep theirs.
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
}

// Keeps an Error from leaving the button's slot and shows its text, read as UTF-8, instead.
void PortalPanel::Run(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Error& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

// The dialog is passed in as a callback, so PortalsTab gets a colour only by calling it. A cancel
// returns nullopt and leaves last_dialog_color_ as it was.
void PortalPanel::ChooseSelectedPortalColour() {
  portals_.ChooseSelectedPortalColour([this]() -> std::optional<TColor> {
    const std::optional<QColor> chosen = color_dialog_(this, last_dialog_color_);
    if (!chosen) return std::nullopt;
    last_dialog_color_ = *chosen;
    return FromQColor(*chosen);
  });
}

}  // namespace rzk::app
