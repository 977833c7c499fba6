/*
 * Matches colours to tile colours by their CIEDE2000 difference and gives each row of the mosaic
 * palette its nearest portal. AssignNearestPortals first finds and checks an entry for every row,
 * then stores them in the mapping.
 */
#include "project/NearestPortal.h"

#include "base/Error.h"
#include "base/NumberText.h"
#include "imaging/ColourScience.h"

namespace rzk {

double TileColourDifference(TColor a, TColor b) { return CIEDE2000(a, b); }

int NearestTileColour(const std::vector<TColor>& tile_colours, TColor colour) {
  if (tile_colours.empty()) return -1;
  return TileColourMatcher(tile_colours, ColourMetric::kCIEDE2000).Nearest(colour);
}

void AssignNearestPortals(PaletteMapping& mapping, const PortalTable& portals) {
  const std::vector<TColor> palette = mapping.MosaicPalette();
  if (palette.empty()) throw Error("Палитра мозаики не загружена");
  const std::vector<TColor> tile_colours = portals.PortalColors.Get();
  if (tile_colours.empty()) throw Error("В таблице порталов нет ни одного портала");
  // An entry is found as an index into the tile colours and then used as an index into CurPortal,
  // so both lists must have the same length.
  if (portals.CurPortal.Count() != static_cast<int>(tile_colours.size()))
    throw Error("Список порталов не соответствует таблице порталов");
  // Worked out in full first, so that a failure assigns nothing.
  std::vector<int> entries;
  entries.reserve(palette.size());
  // One matcher serves the whole palette instead of being set up again per colour.
  const TileColourMatcher matcher(tile_colours, ColourMetric::kCIEDE2000);
  for (TColor colour : palette) {
    const int entry = matcher.Nearest(colour);
    StrToInt(portals.CurPortal.Item(entry));  // a portal number that is no integer fails here, not half-way
    entries.push_back(entry);
  }
  for (std::size_t row = 0; row < entries.size(); ++row) mapping.AssignPortal(static_cast<int>(row), entries[row]);
}

}  // namespace rzk
