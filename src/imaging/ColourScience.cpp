#include "imaging/ColourScience.h"

#include <lcms2.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "base/Error.h"
#include "imaging/ColourDistance.h"

namespace rzk {
namespace {

static_assert(sizeof(Lab) == sizeof(cmsCIELab), "Lab is laid out as lcms2's cmsCIELab");

// One sRGB-to-Lab transform for the process. Made without lcms2's one-pixel cache, it keeps no state
// between calls and may be shared by every thread.
class SrgbToLabTransform {
 public:
  SrgbToLabTransform() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);  // D50
    if (srgb != nullptr && lab != nullptr)
      transform_ =
          cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (srgb != nullptr) cmsCloseProfile(srgb);
    if (lab != nullptr) cmsCloseProfile(lab);
    if (transform_ == nullptr) throw Error("Не удалось создать преобразование цвета sRGB в Lab");
  }
  ~SrgbToLabTransform() { cmsDeleteTransform(transform_); }
  SrgbToLabTransform(const SrgbToLabTransform&) = delete;
  SrgbToLabTransform& operator=(const SrgbToLabTransform&) = delete;

  void Run(const TColor* colours, Lab* out, std::size_t count) const {
    constexpr std::size_t kChunk = 256;
    std::array<std::uint8_t, 3 * kChunk> rgb;
    while (count > 0) {
      const std::size_t n = count < kChunk ? count : kChunk;
      for (std::size_t i = 0; i < n; ++i) {
        rgb[3 * i] = static_cast<std::uint8_t>(GetRValue(colours[i]));
        rgb[3 * i + 1] = static_cast<std::uint8_t>(GetGValue(colours[i]));
        rgb[3 * i + 2] = static_cast<std::uint8_t>(GetBValue(colours[i]));
      }
      cmsDoTransform(transform_, rgb.data(), reinterpret_cast<cmsCIELab*>(out), static_cast<cmsUInt32Number>(n));
      colours += n;
      out += n;
      count -= n;
    }
  }

 private:
  cmsHTRANSFORM transform_ = nullptr;
};

const SrgbToLabTransform& Transform() {
  static const SrgbToLabTransform transform;
  return transform;
}

const cmsCIELab* AsCms(const Lab& lab) { return reinterpret_cast<const cmsCIELab*>(&lab); }

}  // namespace

Lab SrgbToLab(TColor colour) {
  Lab lab;
  Transform().Run(&colour, &lab, 1);
  return lab;
}

void SrgbToLab(const TColor* colours, Lab* out, std::size_t count) { Transform().Run(colours, out, count); }

double CIEDE2000(const Lab& x, const Lab& y) {
  if (x.L == y.L && x.a == y.a && x.b == y.b) return 0;
  return cmsCIE2000DeltaE(AsCms(x), AsCms(y), 1, 1, 1);
}

double CIEDE2000(TColor x, TColor y) {
  if ((x & 0xFFFFFFu) == (y & 0xFFFFFFu)) return 0;
  return CIEDE2000(SrgbToLab(x), SrgbToLab(y));
}

double CIE76(const Lab& x, const Lab& y) {
  return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

const std::vector<ColourMetric>& AllColourMetrics() {
  static const std::vector<ColourMetric> metrics = {ColourMetric::kCIEDE2000, ColourMetric::kCIE76,
                                                    ColourMetric::kWeightedRgb};
  return metrics;
}

std::string_view ColourMetricName(ColourMetric metric) {
  switch (metric) {
    case ColourMetric::kCIEDE2000:
      return "de2000";
    case ColourMetric::kCIE76:
      return "de76";
    case ColourMetric::kWeightedRgb:
      return "rgb";
  }
  return "";
}

std::string_view ColourMetricCaption(ColourMetric metric) {
  switch (metric) {
    case ColourMetric::kCIEDE2000:
      return "CIEDE2000";
    case ColourMetric::kCIE76:
      return "CIE76";
    case ColourMetric::kWeightedRgb:
      return "RGB (взвешенное)";
  }
  return "";
}

ColourMetric ParseColourMetric(std::string_view name) {
  for (ColourMetric metric : AllColourMetrics())
    if (ColourMetricName(metric) == name) return metric;
  throw Error("Неизвестная мера различия цветов '" + std::string(name) + "': возможны de2000, de76, rgb");
}

TileColourMatcher::TileColourMatcher(std::vector<TColor> tiles, ColourMetric metric)
    : tiles_(std::move(tiles)), metric_(metric) {
  if (tiles_.empty()) throw Error("В таблице порталов нет ни одного портала");
  for (TColor& tile : tiles_) tile &= 0xFFFFFFu;
  if (metric_ != ColourMetric::kWeightedRgb) {
    tile_labs_.resize(tiles_.size());
    SrgbToLab(tiles_.data(), tile_labs_.data(), tiles_.size());
  }
}

void TileColourMatcher::Differences(TColor colour, std::vector<double>& out) const {
  colour &= 0xFFFFFFu;
  out.resize(tiles_.size());
  if (metric_ == ColourMetric::kWeightedRgb) {
    for (std::size_t k = 0; k < tiles_.size(); ++k) out[k] = ColourDistance(colour, tiles_[k]);
    return;
  }
  const Lab lab = SrgbToLab(colour);
  for (std::size_t k = 0; k < tiles_.size(); ++k) {
    if (colour == tiles_[k])
      out[k] = 0;
    else if (metric_ == ColourMetric::kCIEDE2000)
      out[k] = CIEDE2000(lab, tile_labs_[k]);
    else
      out[k] = CIE76(lab, tile_labs_[k]);
  }
}

double TileColourMatcher::Difference(TColor colour, int k) const {
  colour &= 0xFFFFFFu;
  const TColor tile = tiles_[static_cast<std::size_t>(k)];
  if (colour == tile) return 0;
  switch (metric_) {
    case ColourMetric::kWeightedRgb:
      return ColourDistance(colour, tile);
    case ColourMetric::kCIEDE2000:
      return CIEDE2000(SrgbToLab(colour), tile_labs_[static_cast<std::size_t>(k)]);
    case ColourMetric::kCIE76:
      return CIE76(SrgbToLab(colour), tile_labs_[static_cast<std::size_t>(k)]);
  }
  return 0;
}

int TileColourMatcher::Nearest(TColor colour) const {
  colour &= 0xFFFFFFu;
  if (metric_ != ColourMetric::kCIEDE2000) {
    thread_local std::vector<double> differences;
    Differences(colour, differences);
    int nearest = 0;
    for (std::size_t k = 1; k < differences.size(); ++k)
      if (differences[k] < differences[static_cast<std::size_t>(nearest)]) nearest = static_cast<int>(k);
    return nearest;
  }
  // CIEDE2000 is at least the lightness term |dL| / SL (the chroma and hue terms add a sum that cannot be
  // negative, however the rotation term turns), so a tile whose lightness alone is farther than the best so
  // far is passed over. The margin keeps rounding from passing over a tile that ties.
  const Lab lab = SrgbToLab(colour);
  int nearest = -1;
  double best = 0;
  for (std::size_t k = 0; k < tiles_.size(); ++k) {
    if (colour == tiles_[k]) return static_cast<int>(k);
    const Lab& tile = tile_labs_[k];
    if (nearest >= 0) {
      const double mean_l = (lab.L + tile.L) / 2 - 50;
      const double sl = 1 + 0.015 * mean_l * mean_l / std::sqrt(20 + mean_l * mean_l);
      if (std::fabs(lab.L - tile.L) / sl > best + 1e-9) continue;
    }
    const double difference = CIEDE2000(lab, tile);
    if (nearest < 0 || difference < best) {
      nearest = static_cast<int>(k);
      best = difference;
      if (best == 0) return nearest;
    }
  }
  return nearest;
}

}  // namespace rzk
