#include "imaging/ColourScience.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Error.h"
#include "imaging/ColourDistance.h"

namespace rzk {
namespace {

// sRGB is a matrix-shaper profile: each channel goes through its tone curve and the three linear values mix
// by a fixed matrix into XYZ. So the XYZ of a colour is the sum of the XYZ of its three channels alone; lcms2
// works those out once, for every value of every channel, and Lab follows from XYZ against the D50 white of
// the connection space. A conversion is then nine table reads and three cube roots, cheap enough for the
// hundreds of thousands of colours that dithering makes.
class SrgbToLabTable {
 public:
  SrgbToLabTable() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    cmsHTRANSFORM transform = nullptr;
    if (srgb != nullptr && xyz != nullptr)
      transform =
          cmsCreateTransform(srgb, TYPE_RGB_8, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (srgb != nullptr) cmsCloseProfile(srgb);
    if (xyz != nullptr) cmsCloseProfile(xyz);
    if (transform == nullptr) throw Error("Не удалось создать преобразование цвета sRGB в Lab");
    std::array<std::uint8_t, 3 * 256> ramp{};
    std::array<cmsCIEXYZ, 256> out{};
    for (int channel = 0; channel < 3; ++channel) {
      ramp.fill(0);
      for (int v = 0; v < 256; ++v) ramp[static_cast<std::size_t>(3 * v + channel)] = static_cast<std::uint8_t>(v);
      cmsDoTransform(transform, ramp.data(), out.data(), 256);
      for (int v = 0; v < 256; ++v) {
        const cmsCIEXYZ& x = out[static_cast<std::size_t>(v)];
        // Relative to the white, so that Lab needs no division.
        xyz_[channel][v] = {x.X / white_.X, x.Y / white_.Y, x.Z / white_.Z};
      }
    }
    cmsDeleteTransform(transform);
  }

  Lab Convert(TColor colour) const {
    const auto& r = xyz_[0][colour & 0xFFu];
    const auto& g = xyz_[1][(colour >> 8) & 0xFFu];
    const auto& b = xyz_[2][(colour >> 16) & 0xFFu];
    const double fx = F(r[0] + g[0] + b[0]);
    const double fy = F(r[1] + g[1] + b[1]);
    const double fz = F(r[2] + g[2] + b[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
  }

 private:
  static double F(double t) {
    constexpr double kLimit = 216.0 / 24389.0;  // (6/29)^3
    return t > kLimit ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
  }

  const cmsCIEXYZ white_ = *cmsD50_XYZ();
  std::array<std::array<std::array<double, 3>, 256>, 3> xyz_{};
};

const SrgbToLabTable& Table() {
  static const SrgbToLabTable table;
  return table;
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
constexpr double kPow25To7 = 6103515625.0;  // 25^7

double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Hue angle in degrees, 0 to 360; 0 for a neutral colour.
double HueDegrees(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = std::atan2(b, a) / kDegree;
  return h < 0 ? h + 360 : h;
}

}  // namespace

Lab SrgbToLab(TColor colour) { return Table().Convert(colour); }

void SrgbToLab(const TColor* colours, Lab* out, std::size_t count) {
  const SrgbToLabTable& table = Table();
  for (std::size_t i = 0; i < count; ++i) out[i] = table.Convert(colours[i]);
}

// CIEDE2000 as Sharma, Wu and Dalal state it, with their rules for neutral colours and for hue angles on
// either side of 0. The four cosines of T come from the cosine and sine of the mean hue.
double CIEDE2000(const Lab& x, const Lab& y) {
  if (x.L == y.L && x.a == y.a && x.b == y.b) return 0;
  const double c1 = std::sqrt(x.a * x.a + x.b * x.b);
  const double c2 = std::sqrt(y.a * y.a + y.b * y.b);
  const double c7 = Pow7((c1 + c2) / 2);
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + kPow25To7)));
  const double a1 = (1 + g) * x.a;
  const double a2 = (1 + g) * y.a;
  const double cp1 = std::sqrt(a1 * a1 + x.b * x.b);
  const double cp2 = std::sqrt(a2 * a2 + y.b * y.b);

  const double dl = y.L - x.L;
  const double dc = cp2 - cp1;
  // The hue difference and the mean hue come from the hue directions rather than from angles: dH is
  // 2 sqrt(C1 C2) sin(dh / 2), which the dot and cross products of (a1, b1) and (a2, b2) give, and the mean
  // hue lies along the sum of the two unit directions. A neutral colour has no hue: no difference, and the
  // mean is the other colour's hue (0 when both are neutral). Nearly opposite hues have a direction sum
  // too short to trust, and exactly opposite ones none; for them the angles decide, by the rule of the mean
  // on the shorter side of the circle.
  double dhh = 0;
  double ch = 1, sh = 0;  // cosine and sine of the mean hue
  double h_mean = 0;      // degrees, 0 to 360
  if (cp1 == 0 || cp2 == 0) {
    if (cp1 != 0) {
      ch = a1 / cp1;
      sh = x.b / cp1;
    } else if (cp2 != 0) {
      ch = a2 / cp2;
      sh = y.b / cp2;
    }
    h_mean = HueDegrees(sh, ch);
  } else {
    const double dot = a1 * a2 + x.b * y.b;
    const double cross = a1 * y.b - x.b * a2;
    const double ux = a1 / cp1 + a2 / cp2, uy = x.b / cp1 + y.b / cp2;
    const double length = std::sqrt(ux * ux + uy * uy);
    if (length > 0.05) {
      // Two forms of the same value, each exact where the other loses digits: near hues, far hues.
      if (dot >= 0) {
        dhh = cross / std::sqrt((cp1 * cp2 + dot) / 2);
      } else {
        dhh = std::sqrt(2 * (cp1 * cp2 - dot));
        if (cross < 0) dhh = -dhh;
      }
      ch = ux / length;
      sh = uy / length;
      h_mean = HueDegrees(sh, ch);
    } else {
      const double hp1 = HueDegrees(x.b, a1), hp2 = HueDegrees(y.b, a2);
      double dh = hp2 - hp1;
      if (dh > 180)
        dh -= 360;
      else if (dh < -180)
        dh += 360;
      dhh = 2 * std::sqrt(cp1 * cp2) * std::sin(dh * kDegree / 2);
      h_mean = hp1 + hp2;
      h_mean = std::fabs(hp1 - hp2) <= 180 ? h_mean / 2 : (h_mean < 360 ? (h_mean + 360) / 2 : (h_mean - 360) / 2);
      ch = std::cos(h_mean * kDegree);
      sh = std::sin(h_mean * kDegree);
    }
  }

  const double l_mean = (x.L + y.L) / 2;
  const double c_mean = (cp1 + cp2) / 2;
  const double c2h = 2 * ch * ch - 1, s2h = 2 * sh * ch;
  const double c3h = ch * (4 * ch * ch - 3), s3h = sh * (3 - 4 * sh * sh);
  const double c4h = 2 * c2h * c2h - 1, s4h = 2 * s2h * c2h;
  // cos(h - 30), cos(3h + 6), cos(4h - 63) by the sum rules.
  const double t = 1 - 0.17 * (ch * std::cos(30 * kDegree) + sh * std::sin(30 * kDegree)) + 0.24 * c2h +
                   0.32 * (c3h * std::cos(6 * kDegree) - s3h * std::sin(6 * kDegree)) -
                   0.20 * (c4h * std::cos(63 * kDegree) + s4h * std::sin(63 * kDegree));
  const double rise = (h_mean - 275) / 25;
  const double d_theta = 30 * std::exp(-rise * rise);
  const double c_mean7 = Pow7(c_mean);
  const double rc = 2 * std::sqrt(c_mean7 / (c_mean7 + kPow25To7));
  const double l50 = (l_mean - 50) * (l_mean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * c_mean;
  const double shh = 1 + 0.015 * c_mean * t;
  const double rt = -std::sin(2 * d_theta * kDegree) * rc;
  const double tl = dl / sl, tc = dc / sc, th = dhh / shh;
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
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
  // far is passed over. The tile nearest in plain Lab distance is tried first, as it is most often the
  // answer and then rules out most others. The margin keeps rounding from passing over a tile that ties.
  const Lab lab = SrgbToLab(colour);
  std::size_t first = 0;
  double first_distance = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < tiles_.size(); ++k) {
    if (colour == tiles_[k]) return static_cast<int>(k);
    const Lab& tile = tile_labs_[k];
    const double d =
        (lab.L - tile.L) * (lab.L - tile.L) + (lab.a - tile.a) * (lab.a - tile.a) + (lab.b - tile.b) * (lab.b - tile.b);
    if (d < first_distance) {
      first_distance = d;
      first = k;
    }
  }
  int nearest = static_cast<int>(first);
  double best = CIEDE2000(lab, tile_labs_[first]);
  for (std::size_t k = 0; k < tiles_.size() && best > 0; ++k) {
    if (k == first) continue;
    const Lab& tile = tile_labs_[k];
    const double mean_l = (lab.L + tile.L) / 2 - 50;
    const double sl = 1 + 0.015 * mean_l * mean_l / std::sqrt(20 + mean_l * mean_l);
    if (std::fabs(lab.L - tile.L) / sl > best + 1e-9) continue;
    const double difference = CIEDE2000(lab, tile);
    // Equally near tiles: the first in the list wins.
    if (difference < best || (difference == best && static_cast<int>(k) < nearest)) {
      nearest = static_cast<int>(k);
      best = difference;
    }
  }
  return nearest;
}

}  // namespace rzk
