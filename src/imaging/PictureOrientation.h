#pragma once
// Which way round a picture goes onto the table: mirrored left to right or not, then turned clockwise by a
// number of quarter turns. The eight combinations are every way a rectangle can lie; each operator's choice
// (turn, mirror either way) takes one of them to another, applied to the picture as it is shown now.
//
// Thread-safe: values and pure functions.
#include <string>

#include "imaging/Bitmap.h"

namespace rzk {

struct PictureOrientation {
  int quarter_turns = 0;  // clockwise, 0 to 3
  bool mirrored = false;  // left to right, before the turns

  bool IsIdentity() const { return quarter_turns == 0 && !mirrored; }
  // The orientation whose result is this one's turned a quarter clockwise, mirrored left to right, or
  // mirrored top to bottom.
  PictureOrientation TurnedClockwise() const;
  PictureOrientation MirroredLeftRight() const;
  PictureOrientation MirroredTopBottom() const;
  // True when width and height trade places.
  bool SwapsSides() const { return quarter_turns % 2 != 0; }

  // "без поворота", "поворот 90° по часовой", "отражение слева направо, поворот 180°"…
  std::string Text() const;

  friend bool operator==(const PictureOrientation&, const PictureOrientation&) = default;
};

// `picture` turned and mirrored as `orientation` says, as a 24-bit picture of the same colours (each pixel
// keeps the colour Pixel() gives). The identity gives a plain copy.
Bitmap OrientPicture(const Bitmap& picture, PictureOrientation orientation);

}  // namespace rzk
