#pragma once
// The image palette: the distinct colours of a picture in the order in which they first occur when the
// picture is scanned column by column, each column from the top (x outer, y inner). That order is what the
// palette grid shows and what the merges address by row, so it must never change.
//
// Thread-safe in the sense of a pure function: concurrent calls on pictures nobody writes meanwhile are fine.
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "imaging/PassProgress.h"

namespace rzk {

// The palette of `picture` (any layout; colours as Pixel() reads them). One pass over the pixels with a
// table of the colours seen, so a photo with a million colours costs no more than one with ten.
// Returns nullopt when `progress` cancels.
std::optional<std::vector<TColor>> ExtractImagePalette(const Bitmap& picture, const ProgressCallback& progress = {});

// For each colour of `palette`, how many pixels of `picture` have exactly that colour (a colour that occurs
// twice in the palette gets the full count both times; a colour not in the picture gets 0). Returns nullopt
// when `progress` cancels.
std::optional<std::vector<std::int64_t>> CountPaletteColours(const Bitmap& picture, const std::vector<TColor>& palette,
                                                             const ProgressCallback& progress = {});

}  // namespace rzk
