#pragma once
// The editor's picture as its view draws it: 32-bit pixels 0xFFRRGGBB at the size DrawnSize gives, each drawn
// pixel the picture pixel under its centre. The window wraps these pixels in an image without copying them.
//
// Refresh redraws only what changed since the last one: after a brush dab that is the dab's square (and the
// drawn pixels it covers), so a dab on a 4000 x 3000 picture costs what its square costs, not the picture.
//
// Not thread-safe: it belongs to the one view, on that view's thread.
#include <cstdint>
#include <vector>

#include "form/ImageEditorTab.h"
#include "imaging/PixelEditing.h"
#include "imaging/ViewGeometry.h"

namespace rzk {

class PictureRaster {
 public:
  // Brings the drawing up to date with `editor`; returns the drawn pixels that changed (empty: none).
  PixelRect Refresh(ImageEditorTab& editor);

  // The drawing: Width() pixels a row, Height() rows from the top.
  int Width() const { return scaled() ? drawn_.width : source_.width; }
  int Height() const { return scaled() ? drawn_.height : source_.height; }
  const std::uint32_t* Pixels() const { return scaled() ? drawn_pixels_.data() : source_pixels_.data(); }
  // REQUIRES: 0 <= x < Width(), 0 <= y < Height().
  std::uint32_t At(int x, int y) const { return Pixels()[static_cast<std::size_t>(y) * Width() + x]; }
  // The view's size as the editor gave it at the last Refresh.
  Size View() const { return view_; }

 private:
  bool scaled() const { return !(drawn_ == source_); }
  void Convert(const Bitmap& picture, const PixelRect& area);
  // The drawn pixels whose centres fall in `area` of the picture, drawn again; returns them.
  PixelRect Scale(const PixelRect& area);

  Size view_;
  Size source_;
  Size drawn_;
  std::vector<std::uint32_t> source_pixels_;
  std::vector<std::uint32_t> drawn_pixels_;  // empty while the picture is drawn at its own size
};

}  // namespace rzk
