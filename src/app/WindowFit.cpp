/*
 * Sizes and places a window by its outer rectangle, the client area plus the frame margins.
 * FitOnScreen shrinks first, because KeepOnScreen computes the position from the current size.
 */
#include "app/WindowFit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace rzk::app {
namespace {

// Without a native window there are no margins to ask for, so the frame counts as zero.
QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

}  // namespace

QRect ClientRoom(const QWidget* window) {
  const QScreen* on = window->screen();
  if (!on) return QRect(QPoint(0, 0), window->size());
  return on->availableGeometry().marginsRemoved(FrameOf(window));
}

void KeepOnScreen(QWidget* window) {
  const QScreen* on = window->screen();
  if (!on) return;
  const QRect free = on->availableGeometry();
  // With a free area 1920 wide from 0, an outer width of 800 turns x 1500 into 1120; a width of
  // 2000 gives -80, which max lifts to 0.
  const QSize outer = window->size().grownBy(FrameOf(window));
  // A top-level window's position is that of its frame.
  const QPoint at(std::max(free.left(), std::min(window->x(), free.left() + free.width() - outer.width())),
                  std::max(free.top(), std::min(window->y(), free.top() + free.height() - outer.height())));
  if (at != window->pos()) window->move(at);
}

void FitOnScreen(QWidget* window) {
  const QSize room = ClientRoom(window).size();
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room));
  KeepOnScreen(window);
}

}  // namespace rzk::app
