// Painting and colour picks on the editor's view.
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "form/ImageEditorTab.h"
#include "imaging/PixelEditing.h"

namespace rzk {

void ImageEditorTab::TakeEditMode() {
  const bool on = EditM.Get();
  EditMode.Set(on);
  memo1_.Add(on ? Tr("режим редактирования") : Tr("режим просмотра"));
}

void ImageEditorTab::ChooseBrushColour(TColor chosen) {
  ColorDialog2Color.Set(chosen);
  ColEdit.Set(chosen);
}

void ImageEditorTab::ArmPipette() { PipetteOn.Set(true); }
void ImageEditorTab::ArmPickColour1() { PickCol1.Set(true); }
void ImageEditorTab::ArmPickColour2() { PickCol2.Set(true); }

void ImageEditorTab::PaintAt(int x, int y, bool stroke_starts) {
  const int size = StrToIntDef(BrushS.Get(), 0);
  const TColor color = ResolveSystemColor(ColEdit.Get());
  const bool joined = BrushJoined.Get();
  MutexLock operation(operation_mutex_);
  if (picture_.Empty()) return;
  if (stroke_starts || !stroke_before_) {
    FinishStroke();
    // The picture is kept tile by tile as the dabs reach it (SaveStrokeTiles), not whole: a copy of 36 MB
    // would hold up the first dab of every stroke on a 12-megapixel picture.
    stroke_before_ = Snapshot{Bitmap(), ImagePoleSize(), OpenPictureDialog1FileName.Get(), ListBox1.Items(), {}};
    stroke_area_ = {};
    stroke_tiles_.clear();
    last_dab_.reset();
  }
  PixelRect painted;
  {
    MutexLock lock(state_mutex_);
    if (view_.width <= 0) return;
    const PixelPosition at = ViewToPicture(x, y, view_.width, picture_.Width());
    // Centred, a square of even side has the extra pixel to the left and above.
    const int back = joined && size > 0 ? size / 2 : 0;
    const PixelPosition corner{at.x - back, at.y - back};
    if (joined && last_dab_ && size > 0) {
      painted = SweepBrushSquare(*last_dab_, corner, size, color);
    } else {
      if (size > 0) SaveStrokeTiles({corner.x, corner.y, corner.x + size, corner.y + size});
      painted = PaintBrushSquare(picture_, corner.x, corner.y, size, color);
    }
    last_dab_ = corner;
  }
  stroke_area_ = stroke_area_.United(painted);
  // Only the dab's square is drawn again, which keeps the brush quick on a large picture.
  BumpRevision(&painted);
}

PixelRect ImageEditorTab::SweepBrushSquare(PixelPosition from, PixelPosition to, int size, TColor color) {
  PixelRect painted;
  const auto paint_strip = [&](int left, int top, int right, int bottom) {
    SaveStrokeTiles({left, top, right, bottom});
    for (int py = top; py < bottom; ++py)
      for (int px = left; px < right; ++px) painted = painted.United(PaintBrushSquare(picture_, px, py, 1, color));
  };
  // Bresenham's walk from corner to corner: every step moves one pixel along X, Y or both.
  const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
  const long long dy = -std::llabs(static_cast<long long>(to.y) - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  long long error = dx + dy;
  PixelPosition p = from;
  while (p.x != to.x || p.y != to.y) {
    const long long twice = 2 * error;
    int step_x = 0, step_y = 0;
    if (twice >= dy && p.x != to.x) error += dy, step_x = sx;
    if (twice <= dx && p.y != to.y) error += dx, step_y = sy;
    p = {p.x + step_x, p.y + step_y};
    if (step_x != 0) {
      const int column = step_x > 0 ? p.x + size - 1 : p.x;
      paint_strip(column, p.y, column + 1, p.y + size);
    }
    if (step_y != 0) {
      const int row = step_y > 0 ? p.y + size - 1 : p.y;
      paint_strip(p.x, row, p.x + size, row + 1);
    }
  }
  return painted;
}

void ImageEditorTab::ImagePoleMouseDown(int x, int y) {
  double scale = 0;
  PixelPosition at;
  TColor under = kInvalidColor;
  {
    MutexLock lock(state_mutex_);
    // Without a picture there is no scale to map the click with.
    if (picture_.Empty() || view_.width <= 0) return;
    scale = ViewScale(view_.width, picture_.Width());
    at = ViewToPicture(x, y, view_.width, picture_.Width());
    under = picture_.Pixel(at.x, at.y);
  }
  if (PickCol1.Get()) {
    memo1_.Add(FloatToStr(scale));
    ChCol1.Set(under);
    PickCol1.Set(false);
  }
  if (PickCol2.Get()) {
    ChCol2.Set(under);
    PickCol2.Set(false);
  }
  if (EditMode.Get()) {
    Drawing.Set(true);
    PaintAt(x, y, true);
  }
  if (PipetteOn.Get()) {
    // The pixel as the paint of this very click has left it.
    TColor painted = kInvalidColor;
    WithPicture([&](const Bitmap& picture) { painted = picture.Pixel(at.x, at.y); });
    ColEdit.Set(painted);
    PipetteOn.Set(false);
  }
}

void ImageEditorTab::ImagePoleMouseMove(int x, int y, TColor screen_color) {
  if (PickCol1.Get()) ChCol1.Set(screen_color);
  if (PickCol2.Get()) {
    ChCol2.Set(screen_color);
    PickCol1.Set(false);
  }
  if (PipetteOn.Get()) ColEdit.Set(screen_color);
  if (EditMode.Get() && Drawing.Get()) PaintAt(x, y, false);
}

void ImageEditorTab::ImagePoleMouseUp() {
  Drawing.Set(false);
  MutexLock operation(operation_mutex_);
  FinishStroke();
}

}  // namespace rzk
