/*
 * Draws an image through a ViewZoom and lets the mouse change that zoom. ZoomByMouse filters the
 * events of the view, changes the ViewZoom both objects share and asks for a repaint; paintEvent
 * then maps picture corners to view corners with it. The ViewZoom must therefore know the current
 * image and widget sizes, which SetImage and resizeEvent hand over.
 */
#include "app/panels/ZoomImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <utility>

namespace rzk::app {

ZoomByMouse::ZoomByMouse(QWidget* view, ViewZoom& zoom) : QObject(view), view_(view), zoom_(zoom) {
  view->installEventFilter(this);
  view->setCursor(Qt::OpenHandCursor);
}

bool ZoomByMouse::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_) return false;
  switch (event->type()) {
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      // A purely sideways scroll is not a zoom and is left to the view.
      if (wheel->angleDelta().y() == 0) return false;
      // A delta of 240 gives 2 steps, -60 gives -0.5, so finely stepped wheels zoom smoothly.
      zoom_.ZoomAt(wheel->angleDelta().y() / 120.0, {wheel->position().x(), wheel->position().y()});  // 120 a notch
      break;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      dragged_from_ = mouse->position().toPoint();
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Without a left press seen here there is no starting point; the button test also stops a
      // drag whose release never arrived.
      if (!dragged_from_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint now = mouse->position().toPoint();
      zoom_.PanBy(now.x() - dragged_from_->x(), now.y() - dragged_from_->y());
      // The start moves along, so each event pans by the new part only: x going 10, 15, 18 pans by
      // 5, then 3.
      dragged_from_ = now;
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      dragged_from_.reset();
      return true;
    // Qt sends this in place of the second press, so no drag starts from a double click.
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      zoom_.Fit();
      break;
    default:
      return false;
  }
  // Reached only by the cases that changed the zoom; press and release return earlier without a
  // repaint.
  view_->update();
  return true;
}

ZoomImageView::ZoomImageView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(160, 120);
  new ZoomByMouse(this, zoom_);
}

void ZoomImageView::SetImage(const QImage& image, std::vector<QRect> outlines) {
  // Compared before image_ is replaced, or the sizes would always match.
  if (image.size() != image_.size()) zoom_.Fit();
  image_ = image;
  outlines_ = std::move(outlines);
  zoom_.SetContent(image_.width(), image_.height());
  zoom_.SetView(width(), height());
  update();
}

void ZoomImageView::Fit() {
  zoom_.Fit();
  update();
}

void ZoomImageView::OneToOne() {
  zoom_.OneToOne();
  update();
}

void ZoomImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  if (image_.isNull()) return;
  const ViewPoint a = zoom_.ToView({0, 0});
  const ViewPoint b = zoom_.ToView({static_cast<double>(image_.width()), static_cast<double>(image_.height())});
  // Smoothed only where it is drawn smaller than it is: enlarged, a tile stays a square.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_.Scale() < 1);
  painter.drawImage(QRectF(a.x, a.y, b.x - a.x, b.y - a.y), image_);
  QPen frame(QColor(255, 200, 0), 0);  // cosmetic: one screen pixel however far it is zoomed
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  for (const QRect& outline : outlines_) {
    const ViewPoint p = zoom_.ToView({static_cast<double>(outline.left()), static_cast<double>(outline.top())});
    // Left plus width, since QRect::right() is one less: left 10 and width 5 must end at 15 to
    // enclose the last pixel.
    const ViewPoint q = zoom_.ToView(
        {static_cast<double>(outline.left() + outline.width()), static_cast<double>(outline.top() + outline.height())});
    painter.drawRect(QRectF(p.x, p.y, q.x - p.x, q.y - p.y));
  }
}

void ZoomImageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  zoom_.SetView(width(), height());
}

}  // namespace rzk::app
