// The filter buttons of the editor tab.
#include <algorithm>

#include "base/NumberText.h"
#include "form/ImageEditorTab.h"
#include "imaging/Filters.h"

namespace rzk {
namespace {

// A spin box's value: a text that is no integer counts as the minimum, others are held to the limits.
int SpinValue(const std::string& text, int min, int max) { return std::clamp(StrToIntDef(text, min), min, max); }

}  // namespace

void ImageEditorTab::ChooseTintColour(TColor chosen) {
  ColorDialog1Color.Set(chosen);
  ColIt.Set(chosen);
}

void ImageEditorTab::ChooseReplacedColour(TColor chosen) {
  ColorDialog1Color.Set(chosen);
  ChCol1.Set(chosen);
}

void ImageEditorTab::ChooseReplacementColour(TColor chosen) {
  ColorDialog1Color.Set(chosen);
  ChCol2.Set(chosen);
}

void ImageEditorTab::ApplyTint() {
  const TColor color = ColorDialog1Color.Get();
  EditInPlace([&](Bitmap& picture, Size) { TintImage(picture, color); });
}

void ImageEditorTab::MirrorLeftRight() {
  EditInPlace([](Bitmap& picture, Size) { MirrorImage(picture, true); });
}

void ImageEditorTab::MirrorTopBottom() {
  EditInPlace([](Bitmap& picture, Size) { MirrorImage(picture, false); });
}

void ImageEditorTab::Pixelate() {
  const auto block_width = static_cast<std::uint16_t>(SpinValue(MosH.Get(), kMosaicMin, kMosaicMax));
  const auto block_height = static_cast<std::uint16_t>(SpinValue(MosW.Get(), kMosaicMin, kMosaicMax));
  EditInPlace([&](Bitmap& picture, Size) { PixelateImage(picture, block_width, block_height); });
}

void ImageEditorTab::GreyScale() {
  EditInPlace([](Bitmap& picture, Size view) { GrayScaleRect(picture, view.width, view.height); });
}

void ImageEditorTab::Sharpen() {
  const auto alpha = static_cast<float>(StrToFloat(SharpT.Get()));
  EditInPlace([&](Bitmap& picture, Size) { SharpenImage(picture, alpha); });
}

void ImageEditorTab::ReplaceColour() {
  const TColor from = ResolveSystemColor(ChCol1.Get());
  const TColor to = ResolveSystemColor(ChCol2.Get());
  EditInPlace([&](Bitmap& picture, Size view) { ReplaceColorRect(picture, view.width, view.height, from, to); });
}

void ImageEditorTab::ReplaceColour(TColor from, TColor to) {
  ChooseReplacedColour(from);
  ChooseReplacementColour(to);
  ReplaceColour();
}

void ImageEditorTab::CleanUp() {
  // The threshold cannot change during the pass (it runs on the thread that owns the text), so one reading
  // serves every pixel, and a bad text is reported before the picture is touched.
  const int threshold = StrToInt(CleanG.Get());
  EditInPlace([&](Bitmap& picture, Size) { CleanUpImage(picture, threshold); });
}

}  // namespace rzk
