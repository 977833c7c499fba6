#pragma once
// What a run is checked for before the head moves. The portal table never renumbers, so after a deletion or an
// edit of a number cell, portal number k (which always leads to row k) can lead to a row that holds another
// portal: the tiles would come from the wrong portal, and the mosaic would be wrong. And an element height
// beyond the Z size would send the head outside its travel.
//
// Thread-safe over thread-safe fields; meant for the UI thread at the start of a run.
#include <cstddef>
#include <optional>
#include <string>

#include "profile/PortalTable.h"
#include "project/AxisTravel.h"
#include "project/RunScope.h"
#include "project/WorkControls.h"
#include "project/WorkState.h"

namespace rzk {

// A tile's size, mm.
struct TileSize {
  double x = 0, y = 0;
};

// Of the elements that a run of `scope` reaches, and of those only (RunScope.h):
//
// For every portal that they use and the project knows (a portal the project lacks is reported by the
// pass that reaches it), the number cell of the row it leads to, blanks removed, must be that number; a
// hidden row (beyond the row count) counts with the texts it kept. With `laying`, the element height EZ, when
// it converts, must lie within the Z travel (the matrix choice checked the project's value; the operator may
// have edited it since). Throws Error naming the portal and the row (or the height) otherwise.
//
// Every element is a tile of `element_size` centred on its X and Y (a size that is no positive number counts as
// none): both its edges must lie within the X and Y travel, and it must keep clear of every portal's place.
void CheckRunPortals(const PortalTable& portals, const WorkControls& tab, const WorkState::Elements& elements,
                     const RunScope& scope, const AxisTravel& travel, bool laying, const TileSize& element_size);

// The elements whose tile (as CheckRunPortals sizes it) leaves the X or Y travel: how many, the first one's
// index and the refusal a run reaching it would give. A matrix choice warns of them.
struct TravelOverrun {
  std::size_t count = 0;
  std::size_t first = 0;
  std::string first_text;
};
TravelOverrun ElementsBeyondTravel(const WorkState::Elements& elements, const AxisTravel& travel,
                                   const TileSize& element_size);

// How far a tile's edge must keep from a portal's place, mm: the gripper and the stack's own play need it.
inline constexpr double kPortalClearanceMm = 1;

struct PortalStack {
  int row = 0;  // the portal's row in the table, which is its number
  double x = 0, y = 0;
};

// The first portal of the table whose place (its X and Y) lies inside the box [min_x, max_x] x [min_y, max_y]
// grown by kPortalClearanceMm on every side. A row whose X or Y is no number is passed over: the pass that
// reaches that portal reports it.
std::optional<PortalStack> PortalInBox(const PortalTable& portals, double min_x, double min_y, double max_x,
                                       double max_y);

// The first portal of the table whose place a tile of a grid reaches, as PortalInBox reaches it: `rows` along X
// by `columns` along Y, element (i, j) a tile of `tile` centred on (pitch.x i, pitch.y j), as a project places
// its matrix. None for an empty grid.
std::optional<PortalStack> PortalUnderGrid(const PortalTable& portals, const TileSize& pitch, const TileSize& tile,
                                           long long rows, long long columns);

}  // namespace rzk
