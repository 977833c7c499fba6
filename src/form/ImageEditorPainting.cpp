// Painting and colour picks on the editor's view.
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
  MutexLock operation(operation_mutex_);
  if (picture_.Empty()) return;
  if (stroke_starts || !stroke_before_) {
    FinishStroke();
    // The picture is kept tile by tile as the dabs reach it (SaveStrokeTiles), not whole: a copy of 36 MB
    // would hold up the first dab of every stroke on a 12-megapixel picture.
    stroke_before_ = Snapshot{Bitmap(), ImagePoleSize(), OpenPictureDialog1FileName.Get(), ListBox1.Items(), {}};
    stroke_area_ = {};
    stroke_tiles_.clear();
  }
  PixelRect painted;
  {
    MutexLock lock(state_mutex_);
    if (view_.width <= 0) return;
    const PixelPosition at = ViewToPicture(x, y, view_.width, picture_.Width());
    if (size > 0) SaveStrokeTiles({at.x, at.y, at.x + size, at.y + size});
    painted = PaintBrushSquare(picture_, at.x, at.y, size, color);
  }
  stroke_area_ = stroke_area_.United(painted);
  // Only the dab's square is drawn again, which keeps the brush quick on a large picture.
  BumpRevision(&painted);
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
