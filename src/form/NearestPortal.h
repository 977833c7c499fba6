#pragma once
// The default tie of palette colours to portals: every colour of the picture goes to the portal whose tiles
// look most like it. "Look like" is the CIEDE2000 colour difference of the two colours taken as sRGB
// (imaging/ColourScience.h), so a dark blue goes to the navy tiles rather than to the black ones that a
// plain RGB distance might pick.
//
// Thread-safe: NearestTileColour is a pure function; AssignNearestPortals changes the mapping through its
// own thread-safe operations.
#include <vector>

#include "base/Color.h"
#include "form/PaletteTab.h"
#include "profile/PortalTable.h"

namespace rzk {

// CIEDE2000 difference of two colours (sRGB, D50 white), 0 for equal colours. Only the low 24 bits count.
double TileColourDifference(TColor a, TColor b);

// The index of the colour of `tile_colours` nearest to `colour`; the first of equally near ones. -1 when the
// list is empty.
int NearestTileColour(const std::vector<TColor>& tile_colours, TColor colour);

// Assigns every row of the loaded mosaic palette the portal (CurPortal entry) with the nearest tile colour,
// as "Сохранить" would with that portal chosen. Throws Error, assigning nothing, when no palette is loaded or
// there is no portal.
void AssignNearestPortals(PaletteTab& mapping, const PortalTable& portals);

}  // namespace rzk
