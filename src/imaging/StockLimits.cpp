/*
 * Moves pixels away from tiles that are used more often than their stock allows. The tile counts
 * are first turned into free places per tile, negative where a tile is overfull, and the total
 * stock is checked before anything is written. Each overfull tile then groups its pixels by colour
 * and gives up the worst-fitting groups first. Every moved pixel takes a place from the table of
 * free places that all tiles share, so tiles handled earlier choose first.
 */
#include "imaging/StockLimits.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

// Marks a tile without a limit; such an entry is never counted down.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

// The pixels of one overfull tile that share one colour.
struct ColourGroup {
  TColor colour = 0;
  double difference = 0;    // from the tile they have
  std::vector<int> pixels;  // in row order
};

}  // namespace

std::vector<std::int64_t> CountTiles(std::span<const std::uint16_t> assignment, int tile_count) {
  std::vector<std::int64_t> counts(static_cast<std::size_t>(tile_count), 0);
  for (std::uint16_t tile : assignment) ++counts[tile];
  return counts;
}

std::int64_t ApplyStockLimits(std::span<std::uint16_t> assignment, const std::vector<TColor>& colours,
                              const TileColourMatcher& matcher, const TileStock& stock) {
  const int tiles = matcher.TileCount();
  const std::vector<std::int64_t> counts = CountTiles(assignment, tiles);
  std::vector<std::int64_t> remaining(static_cast<std::size_t>(tiles));
  bool unlimited = false;
  std::int64_t held = 0;
  for (std::size_t k = 0; k < remaining.size(); ++k) {
    if (!stock[k]) {
      unlimited = true;
      remaining[k] = kNoLimit;
    } else {
      held += *stock[k];
      // Below zero this is the excess: a stock of 5 with 8 pixels gives -3, so three pixels must
      // leave.
      remaining[k] = *stock[k] - counts[k];
    }
  }
  const auto pixels = static_cast<std::int64_t>(assignment.size());
  // This also guarantees that the search for a new tile below ends: with enough stock in all, the
  // free places are at least as many as the pixels that must move.
  if (!unlimited && held < pixels)
    throw Error(
        Tr("Плиток не хватает: картинке нужно %1, а во всех порталах вместе %2", {IntToStr(pixels), IntToStr(held)}));

  // The pixels of every overfull tile, found in one pass.
  std::vector<std::vector<int>> overfull_pixels(static_cast<std::size_t>(tiles));
  bool any_overfull = false;
  for (int k = 0; k < tiles; ++k) any_overfull = any_overfull || remaining[static_cast<std::size_t>(k)] < 0;
  if (!any_overfull) return 0;
  // Collected once up front; the lists stay complete because a move only goes to a tile with a
  // free place and so never makes another one overfull.
  for (std::size_t i = 0; i < assignment.size(); ++i)
    if (remaining[assignment[i]] < 0) overfull_pixels[assignment[i]].push_back(static_cast<int>(i));

  std::int64_t moved = 0;
  std::vector<double> differences;
  std::vector<int> ranking(static_cast<std::size_t>(tiles));
  for (int p = 0; p < tiles; ++p) {
    std::int64_t excess = -remaining[static_cast<std::size_t>(p)];
    if (excess <= 0) continue;
    std::vector<int>& own = overfull_pixels[static_cast<std::size_t>(p)];
    // Group by colour, each group keeping row order.
    std::stable_sort(own.begin(), own.end(), [&](int a, int b) {
      return (colours[static_cast<std::size_t>(a)] & 0xFFFFFFu) < (colours[static_cast<std::size_t>(b)] & 0xFFFFFFu);
    });
    std::vector<ColourGroup> groups;
    // The sort put equal colours side by side, so comparing with the last group is enough.
    for (int pixel : own) {
      const TColor colour = colours[static_cast<std::size_t>(pixel)] & 0xFFFFFFu;
      if (groups.empty() || groups.back().colour != colour) groups.push_back({colour, 0, {}});
      groups.back().pixels.push_back(pixel);
    }
    for (ColourGroup& group : groups) group.difference = matcher.Difference(group.colour, p);
    // Worst fit first; equal fits by colour value, so the result never depends on the scan.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ColourGroup& a, const ColourGroup& b) { return a.difference > b.difference; });

    for (const ColourGroup& group : groups) {
      if (excess == 0) break;
      const auto size = static_cast<std::int64_t>(group.pixels.size());
      // Whole groups leave until the excess is smaller than the next group, which then gives up
      // only a part.
      const std::int64_t leaving = std::min(size, excess);
      matcher.Differences(group.colour, differences);
      // Starting again from index order makes the stable sort settle equal differences in favour
      // of the lower tile index.
      std::iota(ranking.begin(), ranking.end(), 0);
      std::stable_sort(ranking.begin(), ranking.end(), [&](int a, int b) {
        return differences[static_cast<std::size_t>(a)] < differences[static_cast<std::size_t>(b)];
      });
      // It never has to step back within a group, since free places only shrink and a tile found
      // full stays full.
      std::size_t next = 0;  // the best place in `ranking` that may still have stock
      // With 2 of 5 pixels leaving, the positions are 1 * 5 / 4 = 1 and 3 * 5 / 4 = 3. No position
      // repeats, because `leaving` is at most `size`.
      for (std::int64_t j = 0; j < leaving; ++j) {
        // Evenly over the group: the j-th of `leaving` positions among `size`.
        const std::size_t at = static_cast<std::size_t>((2 * j + 1) * size / (2 * leaving));
        const int pixel = group.pixels[at];
        while (ranking[next] == p || remaining[static_cast<std::size_t>(ranking[next])] <= 0) ++next;
        const int q = ranking[next];
        assignment[static_cast<std::size_t>(pixel)] = static_cast<std::uint16_t>(q);
        if (remaining[static_cast<std::size_t>(q)] != kNoLimit) --remaining[static_cast<std::size_t>(q)];
      }
      excess -= leaving;
      moved += leaving;
    }
    // The tile now uses exactly its stock; zero keeps it closed to the pixels of later tiles, as
    // the negative value did before.
    remaining[static_cast<std::size_t>(p)] = 0;
  }
  return moved;
}

}  // namespace rzk
