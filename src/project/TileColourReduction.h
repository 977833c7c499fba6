#pragma once
// Reduces a picture to the colours of the tiles on the table: every pixel takes the tile colour nearest to
// it by NearestTileColour (CIEDE2000), so the picture afterwards holds only colours the machine can lay and
// the palette preparation finds an exact portal for each of them.
//
// Thread-safe: a pure function.
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"

namespace rzk {

// A 24-bit picture of the size of `picture` in which pixel (x, y) is the entry of `tile_colours` nearest to
// the colour of `picture` there (the first of equally near ones). Throws Error when `tile_colours` is
// empty. Each distinct colour is matched once.
Bitmap ReduceToTileColours(const Bitmap& picture, const std::vector<TColor>& tile_colours);

}  // namespace rzk
