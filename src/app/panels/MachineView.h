#pragma once
// The live view of the machine on the tab "Работа с проектом Мозаика": the table from above as the operator
// sees it from the front, the origin corner where the settings put it (form/TableFrontView.h), with the portals as
// squares in their colours at their X, Y, the elements of the chosen matrix (the tiles put down so far in their
// colours, the others as outlines), the current element framed, and the head as a cross whose ring is filled while the
// gripper is closed.
//
// The wheel zooms the drawing about the cursor, a drag with the left button pans it, a double click fits it
// again (the whole table area in view, as it opens).
//
// It paints from a WorkView snapshot taken by its own timer (kRefreshMs, twenty times a second) on the UI
// thread; the work thread is never asked for anything but the atomics and short copies the snapshot reads.
//
// UI thread only.
#include <QTimer>
#include <QWidget>

#include "form/ViewZoom.h"
#include "form/WorkView.h"

namespace rzk::app {

class MachineView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 50;

  // `view` must outlive the widget; `element_size` gives the side of an element's square in mm (EX, EY).
  MachineView(WorkView& view, std::function<std::pair<double, double>()> element_size, QWidget* parent = nullptr);

  // Takes a snapshot and repaints (the timer does this by itself).
  void RefreshNow();
  const WorkSnapshot& Snapshot() const { return view_.Snapshot(); }
  int Refreshes() const { return refreshes_; }
  // The line under the table: "X 22,9  Y 77,95  Z 15  захват открыт", in the texts of the position bar for
  // the same reading (each refresh writes its reading into the bar as well); a run paused or stopped with a tile in
  // the gripper adds ", держит плитку портала 4".
  QString Readout() const;

  QSize sizeHint() const override { return {420, 320}; }
  const ViewZoom& Zoom() const { return zoom_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  WorkView& view_;
  std::function<std::pair<double, double>()> element_size_;
  QTimer timer_;
  int refreshes_ = 0;
  // Over the drawing of the whole area at the view's size: the fit is the drawing as it is.
  ViewZoom zoom_;
};

}  // namespace rzk::app
