#pragma once
// "Управление порталами": the portal grid sgPortals with its buttons "Добавить", "Удалить", "Уст XYZ". The
// behaviour is PortalsTab's; this widget shows it, paints the label cells over the portals' colours and
// runs the colour dialog MyPallColDialog.
//
// Also here: the Qt side of WriteText (CellTextMetrics, PaintCellText) and the grids' own cell drawing
// (GridCellDelegate), for every owner-drawn grid and list of the window.
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "base/Color.h"
#include "form/PortalsTab.h"
#include "form/WriteText.h"

class QPainter;
class QPushButton;
class QTableWidget;

namespace rzk {
class PositionDisplay;
}

namespace rzk::app {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// WriteText's view of a Qt widget: its font and palette on a true-colour display.
class CellTextMetrics : public TextMetrics {
 public:
  CellTextMetrics(const QFont& font, const QPalette& palette) : font_(font), palette_(palette) {}
  TColor ColorToRGB(TColor color) const override;
  TColor NearestColor(TColor rgb) const override { return rgb; }
  int TextWidth(std::string_view text) const override;

 private:
  QFont font_;
  QPalette palette_;
};

// Renders what WriteText decided: the clip rectangle filled with its colour, the text in `pen` at (x, y),
// (x, y) being the top left of the text line.
void PaintCellText(QPainter* painter, const TextOut& out);

// A grid's own drawing of a cell, as the form's string grids draw it: the cell's background or selection, and
// its text two pixels in from the cell's left edge, clipped to the cell and never shortened. The item view's
// own inset (three pixels a side) would cut a full heading such as " Номер" in a cell of 50 pixels.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kTextInset = 2;
  using QStyledItemDelegate::QStyledItemDelegate;
  // Where the text of a cell shown in `cell` is written.
  static QRect TextRect(const QRect& cell) { return cell.adjusted(kTextInset, 0, 0, 0); }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PortalPanel : public QGroupBox {
  Q_OBJECT
 public:
  // Runs the colour dialog starting at `initial`; nullopt when cancelled.
  using ColorDialog = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
  // Shows an operation's error to the operator.
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // `portals` and `tablo` must outlive the panel.
  PortalPanel(PortalsTab& portals, const PositionDisplay& tablo, QWidget* parent = nullptr);

  // For tests: replace the modal dialogs.
  void SetColorDialog(ColorDialog dialog) { color_dialog_ = std::move(dialog); }
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

  QTableWidget* sgPortals() const { return grid_; }

 private:
  void Run(const std::function<void()>& operation);
  void ChooseSelectedPortalColour();

  PortalsTab& portals_;
  const PositionDisplay& tablo_;
  QTableWidget* grid_ = nullptr;
  // MyPallColDialog starts with the colour last chosen in it, not the portal's.
  QColor last_dialog_color_ = Qt::black;
  ColorDialog color_dialog_;
  ErrorReporter report_error_;
};

// The owner drawing of sgPortals: the grid's own cell, then the label over the portal's colour.
class PortalCellDelegate : public GridCellDelegate {
 public:
  PortalCellDelegate(const PortalsTab& portals, QObject* parent) : GridCellDelegate(parent), portals_(portals) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const PortalsTab& portals_;
};

}  // namespace rzk::app
