/*
 * Keeps the picture as 32-bit pixels and, when it is drawn at another size, a scaled copy beside
 * it. Refresh works inside one ReadForView call: it chooses between a full rebuild and the changed
 * area, then runs Convert and, if scaled() holds, Scale. Convert must run first, because Scale
 * reads source_pixels_ and not the bitmap.
 */
#include "form/PictureRaster.h"

#include <algorithm>
#include <cstddef>

namespace rzk {
namespace {

std::uint32_t Argb(TColor c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | static_cast<std::uint32_t>(GetBValue(c));
}

// The source pixel under the centre of drawn pixel `d`, along a side of `source` pixels drawn as `drawn`.
int SourceOf(std::int64_t d, int source, int drawn) {
  // Doubling both sides keeps the half-pixel centre in whole numbers: with 4 source pixels drawn
  // as 8, d = 7 gives 15 * 4 / 16 = 3, the last source pixel.
  return static_cast<int>(((2 * d + 1) * source) / (2 * std::int64_t{drawn}));
}

// The drawn pixels [first, last) along one side whose centres may fall in source pixels [begin, end): a
// pixel more on each side than needed, which costs nothing and leaves no rounding to get right.
void DrawnSpan(int begin, int end, int source, int drawn, int& first, int& last) {
  // Source pixels [10, 20) of 100 drawn as 50 give first = 5 - 1 = 4 and last = 10 + 1 = 11, while
  // the centres need only 5 to 9.
  first = static_cast<int>(std::max<std::int64_t>(0, std::int64_t{begin} * drawn / source - 1));
  last = static_cast<int>(std::min<std::int64_t>(drawn, (std::int64_t{end} * drawn + source - 1) / source + 1));
}

}  // namespace

PixelRect PictureRaster::Refresh(ImageEditorTab& editor) {
  PixelRect changed;
  editor.ReadForView([&](const Bitmap& picture, const ImageEditorTab::ViewChange& change) {
    const Size source{picture.Width(), picture.Height()};
    const Size drawn = DrawnSize(source, change.view, change.stretch);
    view_ = change.view;
    const bool whole = change.whole || !(source == source_) || !(drawn == drawn_);
    PixelRect area = whole ? PixelRect{0, 0, source.width, source.height} : change.area;
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, source.width),
            std::min(area.bottom, source.height)};
    if (whole) {
      // The sizes are stored before scaled() compares them. Reassigning the vectors may move their
      // memory, so a pointer taken from Pixels() earlier must be fetched again.
      source_ = source;
      drawn_ = drawn;
      source_pixels_.assign(static_cast<std::size_t>(source.width) * source.height, 0);
      drawn_pixels_.clear();
      if (scaled()) drawn_pixels_.assign(static_cast<std::size_t>(drawn.width) * drawn.height, 0);
    }
    // Scale divides by the source size, so an empty area has to stop here.
    if (area.Empty()) return;
    Convert(picture, area);
    changed = scaled() ? Scale(area) : area;
  });
  return changed;
}

void PictureRaster::Convert(const Bitmap& picture, const PixelRect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* line = source_pixels_.data() + static_cast<std::size_t>(y) * source_.width;
    if (picture.BitsPerPixel() == 24) {
      const std::uint8_t* bgr = picture.ScanLine24(y) + 3 * static_cast<std::size_t>(area.left);
      for (int x = area.left; x < area.right; ++x, bgr += 3)
        line[x] = 0xFF000000u | (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
    } else {
      for (int x = area.left; x < area.right; ++x) line[x] = Argb(picture.Pixel(x, y));
    }
  }
}

PixelRect PictureRaster::Scale(const PixelRect& area) {
  PixelRect drawn;
  DrawnSpan(area.left, area.right, source_.width, drawn_.width, drawn.left, drawn.right);
  DrawnSpan(area.top, area.bottom, source_.height, drawn_.height, drawn.top, drawn.bottom);
  // The widened edges may read source pixels outside `area`; source_pixels_ holds the whole
  // picture, so they are redrawn unchanged.
  for (int y = drawn.top; y < drawn.bottom; ++y) {
    const std::uint32_t* from =
        source_pixels_.data() + static_cast<std::size_t>(SourceOf(y, source_.height, drawn_.height)) * source_.width;
    std::uint32_t* line = drawn_pixels_.data() + static_cast<std::size_t>(y) * drawn_.width;
    for (int x = drawn.left; x < drawn.right; ++x) line[x] = from[SourceOf(x, source_.width, drawn_.width)];
  }
  return drawn;
}

}  // namespace rzk
