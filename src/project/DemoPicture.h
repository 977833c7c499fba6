#pragma once
// The picture of the demonstration: a small house under the sun on a meadow, drawn here in a few painted
// colours that are close to, but not the same as, the tiles of the demo profile, so that reducing it to the
// tile colours has real work to do (the three shades of the sky, for one, all become the blue tiles).
//
// Thread-safe: a pure function.
#include "imaging/Bitmap.h"

namespace rzk {

inline constexpr int kDemoPictureWidth = 24;
inline constexpr int kDemoPictureHeight = 16;

// A 24-bit picture of kDemoPictureWidth x kDemoPictureHeight pixels; the same every time.
Bitmap MakeDemoPicture();

}  // namespace rzk
