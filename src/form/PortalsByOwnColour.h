#pragma once
// One button of "Подготовка палитры" instead of a click per row: every row of the mosaic palette gets the
// portal of its own colour. After a reduction to the tiles each palette colour is exactly a portal colour
// and gets that portal (the first of several with the same colour); any other colour gets the portal whose
// tile colour looks nearest to it by CIEDE2000, the rule the reduction uses.
//
// Thread-safe: the mapping and the portal table are changed and read through their own thread-safe
// operations.
#include "form/PaletteTab.h"
#include "profile/PortalTable.h"

namespace rzk {

// Assigns every palette row as "Сохранить" would with that portal chosen in PortalNumbers. Works the whole
// assignment out first, reporting its progress by palette row: throws Error, assigning nothing, when no
// palette is loaded, there is no portal, PortalNumbers does not match the portal table, or a chosen portal's
// number is not an integer; returns false, assigning nothing, when `progress` cancels.
bool AssignPortalsByOwnColour(PaletteTab& mapping, const PortalTable& portals, const ProgressCallback& progress = {});

}  // namespace rzk
