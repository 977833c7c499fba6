#include "form/NearestPortal.h"

#include "form/PortalsByOwnColour.h"
#include "imaging/ColourScience.h"

namespace rzk {

double TileColourDifference(TColor a, TColor b) { return CIEDE2000(a, b); }

int NearestTileColour(const std::vector<TColor>& tile_colours, TColor colour) {
  if (tile_colours.empty()) return -1;
  return TileColourMatcher(tile_colours, ColourMetric::kCIEDE2000).Nearest(colour);
}

// The palette preparation's own button and the generation's default assignment are one rule.
void AssignNearestPortals(PaletteTab& mapping, const PortalTable& portals) {
  AssignPortalsByOwnColour(mapping, portals);
}

}  // namespace rzk
