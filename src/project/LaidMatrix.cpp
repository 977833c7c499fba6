#include "project/LaidMatrix.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

namespace {

// Arrival is "within one step"; the step counters are sums of decimals, so allow for their rounding.
constexpr double kStepTolerance = 1.0 + 1e-6;

// The grid index of `mm` on a grid of `pitch`, when `mm` lies within one step of a grid point.
std::optional<long long> GridIndex(double mm, double pitch, double step) {
  const double index = std::round(mm / pitch);
  if (std::fabs(mm - index * pitch) > step * kStepTolerance) return std::nullopt;
  return static_cast<long long>(index);
}

}  // namespace

long long LaidMatrix::EmptyCells() const { return std::count(covered.begin(), covered.end(), false); }

bool LaidMatrix::Clean() const {
  return EmptyCells() == 0 && empty_put_downs == 0 && unknown_source == 0 && off_place == 0 && doubled == 0;
}

LaidMatrix ReadLaidMatrix(const std::vector<PutDown>& put_downs, const PortalTable& portals,
                          const LaidMatrixGeometry& g) {
  if (!(g.xd > 0 && g.yd > 0 && g.pitch_x > 0 && g.pitch_y > 0))
    throw Error(Tr("Шаг по осям и шаг элементов матрицы должны быть больше нуля"));
  if (g.width <= 0 || g.height <= 0) throw Error(Tr("Матрица без элементов"));

  struct Place {
    double x, y;
  };
  const int portal_count = portals.PortalCount();
  std::vector<Place> places;
  for (int row = 1; row <= portal_count; ++row)
    places.push_back({StrToFloat(portals.Rows.Cell(PortalTable::kXCol, row)),
                      StrToFloat(portals.Rows.Cell(PortalTable::kYCol, row))});
  const std::vector<TColor> colours = portals.PortalColors.Get();

  LaidMatrix laid;
  laid.picture = Bitmap(g.width, g.height);  // throws for a matrix too large for a picture
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) laid.picture.SetPixel(x, y, clWhite);
  laid.covered.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), false);
  laid.tiles_per_portal.assign(static_cast<std::size_t>(portal_count), 0);

  for (const PutDown& put : put_downs) {
    if (!put.tile_held) {
      ++laid.empty_put_downs;
      continue;
    }
    const double picked_x = static_cast<double>(put.picked_at.x) * g.xd;
    const double picked_y = static_cast<double>(put.picked_at.y) * g.yd;
    // The first portal within a step; two portals a step apart could not be told apart by a real head either.
    int source = -1;
    for (int k = 0; k < portal_count && source < 0; ++k)
      if (std::fabs(picked_x - places[static_cast<std::size_t>(k)].x) <= g.xd * kStepTolerance &&
          std::fabs(picked_y - places[static_cast<std::size_t>(k)].y) <= g.yd * kStepTolerance)
        source = k;
    if (source < 0) {
      ++laid.unknown_source;
      continue;
    }
    // Put down again where it was taken: back in its portal, as a run that is stopped does with a tile on its way.
    if (std::llabs(put.at.x - put.picked_at.x) <= 1 && std::llabs(put.at.y - put.picked_at.y) <= 1) {
      ++laid.returned;
      continue;
    }
    const std::optional<long long> i = GridIndex(static_cast<double>(put.at.x) * g.xd, g.pitch_x, g.xd);
    const std::optional<long long> j = GridIndex(static_cast<double>(put.at.y) * g.yd, g.pitch_y, g.yd);
    if (!i || !j || *i < 0 || *j < 0 || *i >= g.width || *j >= g.height) {
      ++laid.off_place;
      continue;
    }
    const std::size_t cell =
        static_cast<std::size_t>(*j) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(*i);
    if (laid.covered[cell]) {
      ++laid.doubled;
      continue;
    }
    laid.covered[cell] = true;
    ++laid.tiles_per_portal[static_cast<std::size_t>(source)];
    laid.picture.SetPixel(
        static_cast<int>(*i), static_cast<int>(*j),
        static_cast<std::size_t>(source) < colours.size() ? colours[static_cast<std::size_t>(source)] : clBlack);
  }
  return laid;
}

Bitmap FirstMatrixOf(const Bitmap& picture, int width, int height) {
  Bitmap part(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TColor colour = picture.Pixel(x, y);
      part.SetPixel(x, y, colour == kInvalidColor ? clWhite : colour);
    }
  return part;
}

long long DifferingPixels(const LaidMatrix& laid, const Bitmap& expected) {
  const Bitmap& got = laid.picture;
  if (got.Width() != expected.Width() || got.Height() != expected.Height())
    return static_cast<long long>(std::max(got.Width(), expected.Width())) * std::max(got.Height(), expected.Height());
  long long differing = 0;
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x) {
      const bool covered = laid.covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(got.Width()) +
                                        static_cast<std::size_t>(x)];
      differing += !covered || (got.Pixel(x, y) & 0xFFFFFFu) != (expected.Pixel(x, y) & 0xFFFFFFu);
    }
  return differing;
}

}  // namespace rzk
