#pragma once
// Merging one colour into another: every pixel of one colour takes the other, inside an extent that starts at
// the top-left corner. The colours tab passes the size of its view, which may be smaller or larger than the
// picture: parts of the picture outside a smaller extent stay as they are, and positions of a larger extent
// that lie outside the picture hold no colour, so they match nothing and change nothing.
//
// Not thread-safe: the caller owns `picture` for the duration of the call.
#include <cstdint>

#include "base/Color.h"
#include "imaging/Bitmap.h"

namespace rzk {

// Sets every pixel (x, y) with x < width, y < height whose colour equals `from` to `into`, touching each pixel
// once. Works in any layout (a picture with a colour table stores the table colour nearest to `into`).
// Returns the number of pixels that matched `from`.
std::int64_t RecolourWithin(Bitmap& picture, TColor from, TColor into, int width, int height);

}  // namespace rzk
