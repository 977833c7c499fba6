#include "project/TileColourReduction.h"

#include <unordered_map>

#include "base/Error.h"
#include "project/NearestPortal.h"

namespace rzk {

Bitmap ReduceToTileColours(const Bitmap& picture, const std::vector<TColor>& tile_colours) {
  if (tile_colours.empty()) throw Error("Нет ни одного цвета плиток: картинку не к чему свести");
  Bitmap reduced(picture.Width(), picture.Height());
  // A picture has far fewer colours than pixels, and a colour difference costs a few hundred operations.
  std::unordered_map<TColor, TColor> nearest;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor colour = picture.Pixel(x, y) & 0xFFFFFFu;
      auto found = nearest.find(colour);
      if (found == nearest.end())
        found = nearest.emplace(colour, tile_colours[static_cast<std::size_t>(NearestTileColour(tile_colours, colour))])
                    .first;
      reduced.SetPixel(x, y, found->second);
    }
  return reduced;
}

}  // namespace rzk
