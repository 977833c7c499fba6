/*
 * Draws the machine's table from one WorkView snapshot and keeps that snapshot fresh. A timer tick
 * goes through RefreshNow, which takes the snapshot and requests a repaint; paintEvent and Readout
 * then read the same snapshot, so drawing and text agree. Positions pass through two mappings,
 * millimetres to the fitted table and then the user's zoom. The bottom 18 pixels are kept out of
 * both for the readout, so painting and resizing must reserve the same height.
 */
#include "app/panels/MachineView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/panels/ZoomImageView.h"
#include "form/HeldTile.h"

namespace rzk::app {
namespace {

QColor Q(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

}  // namespace

MachineView::MachineView(WorkView& view, std::function<std::pair<double, double>()> element_size, QWidget* parent)
    : QWidget(parent), view_(view), element_size_(std::move(element_size)) {
  setObjectName("MachineView");
  setMinimumSize(240, 180);
  // Qt no longer clears the background with this set, so paintEvent has to fill the whole widget
  // before it draws.
  setAttribute(Qt::WA_OpaquePaintEvent);
  new ZoomByMouse(this, zoom_);
  timer_.setInterval(kRefreshMs);
  connect(&timer_, &QTimer::timeout, this, &MachineView::RefreshNow);
  timer_.start();
  // The first paint can come before the first timer tick and needs a snapshot to read.
  view_.Refresh();
}

void MachineView::RefreshNow() {
  view_.Refresh();
  ++refreshes_;
  update();
}

QString MachineView::Readout() const {
  const WorkSnapshot& s = view_.Snapshot();
  QString readout = tr("X %1  Y %2  Z %3  захват %4")
                        .arg(QString::fromStdString(s.head.x_text), QString::fromStdString(s.head.y_text),
                             QString::fromStdString(s.head.z_text), s.gripper_closed ? tr("закрыт") : tr("открыт"));
  if (const std::optional<int> portal = HeldTilePortal(s))
    readout += ", " + QString::fromStdString(HeldTileText(*portal));
  return readout;
}

void MachineView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(245, 245, 240));
  const WorkSnapshot& s = view_.Snapshot();
  auto [ex, ey] = element_size_();
  // Written as a negated test so that NaN is caught along with zero and negatives. One bad side
  // replaces both: 0 by 20 becomes 10 by 10.
  if (!(ex > 0) || !(ey > 0)) ex = ey = 10;

  // The table as seen from its front, the origin corner where the settings put it; the bottom line holds the
  // readout.
  const TableFrontView table(s.corner, ShownArea(s, ex, ey), width(), height() - 18);
  const double scale = table.Scale() * zoom_.Scale();
  const auto at = [&](double x, double y) {
    const TableFrontView::Point p = table.At(x, y);
    const ViewPoint v = zoom_.ToView({p.x, p.y});
    return QPointF(v.x, v.y);
  };
  // x and y are the centre, w and h are in millimetres. At a scale of 2, a 10 mm element drawn at
  // 0.9 is 18 pixels wide and starts 9 left of its centre.
  const auto square = [&](double x, double y, double w, double h) {
    const QPointF c = at(x, y);
    return QRectF(c.x() - w * scale / 2, c.y() - h * scale / 2, w * scale, h * scale);
  };

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(200, 200, 195));
  painter.setBrush(Qt::NoBrush);
  for (const WorkElement& e : *s.elements) painter.drawRect(square(e.X, e.Y, ex * 0.9, ey * 0.9));
  // Every laid tile has a dark outline: a white tile on the light table would hardly show otherwise.
  painter.setPen(QColor(70, 70, 70));
  for (const WorkMark& m : s.marks) {
    painter.setBrush(Q(m.color));
    painter.drawRect(square(m.X, m.Y, ex * 0.9, ey * 0.9));
  }
  // A negative index means no current element; any other must be valid for this snapshot's
  // elements.
  if (s.current_index >= 0) {
    const WorkElement& e = (*s.elements)[static_cast<std::size_t>(s.current_index)];
    painter.setPen(QPen(QColor(220, 0, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square(e.X, e.Y, ex, ey));
  }
  // The portal squares are filled, then only outlined: a brush left from the last tile would paint them over.
  painter.setBrush(Qt::NoBrush);
  for (const PortalSpot& p : s.portals) {
    const QRectF r = square(p.x, p.y, kPortalSideMm, kPortalSideMm);
    painter.fillRect(r, Q(p.color));
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(r);
    painter.drawText(r, Qt::AlignCenter, QString::number(p.number));
  }

  painter.setRenderHint(QPainter::Antialiasing, true);
  const QPointF head = at(s.head_x, s.head_y);
  painter.setPen(QPen(QColor(0, 0, 160), 1.5));
  // The cross and ring are sized in pixels, so the head stays equally visible at any zoom.
  painter.drawLine(head - QPointF(9, 0), head + QPointF(9, 0));
  painter.drawLine(head - QPointF(0, 9), head + QPointF(0, 9));
  painter.setBrush(s.gripper_closed ? QBrush(QColor(0, 0, 160)) : QBrush(Qt::NoBrush));
  painter.drawEllipse(head, 5, 5);

  // Texts come last because a zoomed drawing is not clipped and may reach under them.
  painter.setPen(QColor(40, 40, 40));
  const QString status = Readout();
  painter.drawText(QRect(4, height() - 16, width() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter, status);
  if (!s.corner_notice.empty()) {
    painter.setPen(QColor(200, 0, 0));
    painter.drawText(QRect(4, 2, width() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(s.corner_notice));
  }
}

void MachineView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  zoom_.SetContent(width(), height() - 18);
  zoom_.SetView(width(), height() - 18);
}

}  // namespace rzk::app
