#pragma once
// Changing the size of a picture: "Изменить размер" (a stretch without smoothing) and "-4" (a quarter in each
// direction by 4 x 4 averages). Both keep the picture's pixel layout and may take long on a large picture, so
// they report progress and can be cancelled; a cancelled pass leaves the picture as it was.
//
// Not thread-safe on the same picture; the caller owns it for the duration of the call. The progress callback
// runs on the caller's thread.
#include "imaging/Bitmap.h"
#include "imaging/PassProgress.h"

namespace rzk {

// The whole of `source` stretched to `width` x `height` by nearest pixel: target pixel (x, y) takes source
// pixel (x * W / width, y * H / height). Pixels that fall away when shrinking are dropped, none are blended.
// The result has the layout (bits per pixel, colour table, masks) of `source`. Returns false when cancelled
// (progress is counted in target rows). Throws Error for a size below 1 or beyond Bitmap's limits.
// REQUIRES: `source` is not empty.
bool StretchPicture(const Bitmap& source, int width, int height, Bitmap& result, const ProgressCallback& progress = {});

// Size of the "-4" result for a side of n pixels: round(n / 4), halves to even (10 gives 2, 14 gives 4).
int QuarterSide(int n);

// "-4": pixel (b, a) of the result is the rounded mean, per channel, of the 16 source pixels (4b + i, 4a + j),
// i and j from 0 to 3, read by colour value (a pixel outside the picture counts 255 in every channel). The result
// is QuarterSide(W) x QuarterSide(H) in the layout of `source` (a mean written into a colour table becomes its
// nearest colour). This is the picture the reduction in place gives: every mean overwrites only pixels already
// read, and the cut keeps exactly the overwritten ones. Progress is counted in result rows; returns false when
// cancelled, `result` then untouched.
bool ReduceByFour(const Bitmap& source, Bitmap& result, const ProgressCallback& progress = {});

}  // namespace rzk
