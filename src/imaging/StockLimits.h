#pragma once
// Stock limits: a portal holds only so many tiles. Once every pixel has its tile colour, a colour that needs
// more tiles than its portal holds gives up the pixels that fit it worst: they move, each to the next-best
// tile colour (by the same metric) whose portal still has tiles left. A portal never gets more pixels than
// it holds, and no pixel is lost: the counts still add up to the picture.
//
// Which pixels fit worst: those whose own colour lies farthest from the portal's colour. Pixels of one colour
// fit equally; when only some of them must move, the ones that move are spread evenly over the picture in
// row order, so a flat area turns into a fine mix of the two colours instead of a band of the second one.
//
// Not thread-safe with respect to `assignment`; otherwise a pure function.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/Color.h"
#include "imaging/ColourScience.h"

namespace rzk {

// How many tiles each tile colour may use: nullopt for a portal without a limit.
using TileStock = std::vector<std::optional<std::int64_t>>;

// `assignment[i]` is the tile (index into `matcher`) of pixel i, `colours[i]` its own colour. Moves pixels
// until no tile is used more often than `stock` allows and returns how many moved. Throws Error, with
// `assignment` untouched, when all portals together hold fewer tiles than there are pixels.
// REQUIRES: assignment and colours have the same length; stock has matcher.TileCount() entries, none
// negative; every assignment entry is below matcher.TileCount().
std::int64_t ApplyStockLimits(std::span<std::uint16_t> assignment, const std::vector<TColor>& colours,
                              const TileColourMatcher& matcher, const TileStock& stock);

// How many pixels use each of `tile_count` tiles.
std::vector<std::int64_t> CountTiles(std::span<const std::uint16_t> assignment, int tile_count);

}  // namespace rzk
