#pragma once
// The whole-picture filters of the editor tab. Each works in place on one picture, in the exact arithmetic the
// operators know from the machine's earlier releases, so a filtered picture lays the same tiles as before:
// "rounded" is to the nearest integer with halves to even (in extended precision where the products are
// fractional), "clamped" is limited to 0..255.
//
// Filters marked "row-based" first convert the picture to 24 bits per pixel; the others read and write by
// colour value and keep the layout (a colour written into a picture with a colour table becomes its nearest
// table colour).
//
// Not thread-safe on the same picture; the caller owns it for the duration of the call.
#include <cstdint>

#include "base/Color.h"
#include "imaging/Bitmap.h"

namespace rzk {

// Row-based. `each_row` true: every row reversed (mirror left-right); false: rows exchanged top to bottom.
void MirrorImage(Bitmap& picture, bool each_row);

// Grey of a colour: g = round(0.3 red + 0.59 green + 0.11 blue), as the colour (g, g, g).
TColor GrayOf(TColor color);
// GrayOf on every pixel of the rectangle (0, 0) to (width, height) that lies in the picture; keeps the layout.
// The rectangle is the view's, so after a zoom-out only part of the picture is converted.
void GrayScaleRect(Bitmap& picture, int width, int height);

// Tint factor of a colour channel: round(2.55 c). Channels above 100 would give more than 255, which an 8-bit
// factor cannot hold; they saturate at 255.
int TintFactor(int channel);
// Row-based. Every pixel becomes clamp(round(K * (red + green + blue) / 300)) per channel, K the tint factors
// of `color`: a pixel of brightness 100 takes the colour exactly.
void TintImage(Bitmap& picture, TColor color);

// Row-based. Blocks of `block_width` x `block_height` from the top-left corner, cut at the picture's edges,
// each filled with the integer mean (remainder dropped) of its pixels. 1 x 1 changes only the layout.
// REQUIRES: both sizes at least 1.
void PixelateImage(Bitmap& picture, std::uint16_t block_width, std::uint16_t block_height);

// Sharpen with weight `alpha` for the pixel and -(alpha - 1) / 5 for each of it and its four edge neighbours,
// in 16-bit fixed point. The pass runs in place from the top-left, so the top and left neighbours are read
// after they have been sharpened. The border rows and columns keep their colour. Throws Error
// "Bitmap must be at least 3x3" or "Alpha must be >1 and <6" before anything changes; otherwise row-based.
void SharpenImage(Bitmap& picture, float alpha);

// Row-based. Within the rectangle (0, 0) to (width, height) clipped to the picture, every pixel exactly of
// colour `from` takes colour `to` (low 24 bits of each).
void ReplaceColorRect(Bitmap& picture, int width, int height, TColor from, TColor to);

// Row-based clean-up of stray pixels, in place, column by column from the left and each column from the top: a
// pixel with more than `threshold` of its nine clamped neighbourhood positions (itself included) of another
// colour takes the colour of its lower-right neighbour. In the last column or row that neighbour is clamped
// into the picture as well, so those pixels take the colour below or to the right of them (the corner keeps
// its own).
void CleanUpImage(Bitmap& picture, int threshold);

}  // namespace rzk
