#pragma once
// A picture shown fitted to its view at first, zoomed by the wheel about the cursor and panned by dragging with
// the left button; a double click fits it again (form/ViewZoom.h keeps the scale and the pan). Enlarged, its
// pixels stay sharp squares, so that each tile of a mosaic reads as one.
//
// UI thread only.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

#include "form/ViewZoom.h"

namespace rzk::app {

class ZoomImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ZoomImageView(QWidget* parent = nullptr);

  // A new picture of another size is fitted; one of the same size keeps the zoom and the pan. `outlines`
  // (pixels of the picture) are framed over it, a line of the screen's own width at any zoom.
  void SetImage(const QImage& image, std::vector<QRect> outlines = {});
  const std::vector<QRect>& Outlines() const { return outlines_; }
  const QImage& Image() const { return image_; }
  const ViewZoom& Zoom() const { return zoom_; }
  void Fit();
  void OneToOne();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  std::vector<QRect> outlines_;
  ViewZoom zoom_;
};

// The mouse of a view that draws through `zoom`: the wheel zooms about the cursor, a drag with the left button
// pans, a double click fits; each repaints `view`. Owned by `view`; `zoom` must outlive it.
class ZoomByMouse : public QObject {
  Q_OBJECT
 public:
  ZoomByMouse(QWidget* view, ViewZoom& zoom);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* view_;
  ViewZoom& zoom_;
  std::optional<QPoint> dragged_from_;
};

}  // namespace rzk::app
