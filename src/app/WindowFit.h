#pragma once
// Top-level windows on the screen they are on: inside its free area (without the desktop's panels) together
// with the frame the window system puts around them. On a scaled desktop a window sized for the unscaled
// screen would otherwise run past the screen's edge, its frame and the bottom of its contents out of reach.
#include <QRect>

class QWidget;

namespace rzk::app {

// The room `window`'s client area has: the screen's free area less the window's frame, once the window system
// has given it one.
QRect ClientRoom(const QWidget* window);

// Moves `window` so that its frame lies in the screen's free area, where it fits there.
void KeepOnScreen(QWidget* window);

// Makes `window` no larger than its room and keeps it on the screen.
void FitOnScreen(QWidget* window);

}  // namespace rzk::app
