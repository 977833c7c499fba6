#include "imaging/ColourScience.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Error.h"
#include "base/Messages.h"
#include "imaging/ColourDistance.h"

namespace rzk {

// The C library's steps (a polynomial guess on the mantissa, one rational refinement, the exponent's third),
// with the mantissa and exponent taken from the bits instead of by calls to frexp and ldexp, which cost twice
// the arithmetic.
double CubeRootOfPositive(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1022;  // x = mantissa * 2^exponent
  const double mantissa = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | (std::uint64_t{1022} << 52));
  constexpr double kCubeRoot2 = 1.2599210498948731648, kCubeRoot4 = 1.5874010519681994748;
  constexpr double kThirds[5] = {1.0 / kCubeRoot4, 1.0 / kCubeRoot2, 1.0, kCubeRoot2, kCubeRoot4};
  const double m = mantissa;
  const double u = (0.354895765043919860 +
                    ((1.50819193781584896 +
                      ((-2.11499494167371287 +
                        ((2.44693122563534430 +
                          ((-1.83469277483613086 + (0.784932344976639262 - 0.145263899385486377 * m) * m) * m)) *
                         m)) *
                       m)) *
                     m));
  const double u3 = u * u * u;
  const double root = u * (u3 + 2.0 * m) / (2.0 * u3 + m) * kThirds[2 + exponent % 3];
  // Times 2^(exponent / 3), exact for a normal result as the library's ldexp is.
  return root * std::bit_cast<double>(static_cast<std::uint64_t>(1023 + exponent / 3) << 52);
}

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
    if (transform == nullptr) throw Error(Tr("Не удалось создать преобразование цвета sRGB в Lab"));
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
    return t > kLimit ? CubeRootOfPositive(t) : (24389.0 / 27.0 * t + 16) / 116;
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

// Several doubles side by side, worked on lane by lane with the same operations as one double: the
// processor does two, four or eight lanes in one instruction, as far as its instruction set goes. Only
// inlined code takes them by value (GCC and clang note that passing them would depend on the instruction set;
// GCC says so at the end of the file, so the note stays off from here on).
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
template <int lanes>
struct VectorOf;
template <>
struct VectorOf<4> {
  using V = double __attribute__((vector_size(32)));
  using Mask = long long __attribute__((vector_size(32)));
};
template <>
struct VectorOf<8> {
  using V = double __attribute__((vector_size(64)));
  using Mask = long long __attribute__((vector_size(64)));
};

// What the formulas below take, for one double or for lanes of them.
[[gnu::always_inline]] inline double SquareRoot(double v) { return std::sqrt(v); }
template <typename V>
[[gnu::always_inline]] inline V SquareRoot(V v) {
  for (std::size_t lane = 0; lane < sizeof(V) / sizeof(double); ++lane) v[lane] = std::sqrt(v[lane]);
  return v;
}
[[gnu::always_inline]] inline double Choose(bool where, double yes, double no) { return where ? yes : no; }
template <typename Mask, typename V>
[[gnu::always_inline]] inline V Choose(Mask where, V yes, V no) {
  return where ? yes : no;
}
template <typename N>
[[gnu::always_inline]] inline N Pow7(N x) {
  const N x2 = x * x;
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
// either side of 0, in two steps: the weighted lightness, chroma and hue differences, which take only square
// roots, and then the rotation term of the blues, which takes an angle, an exponential and a sine. The
// nearest-tile search bounds the second step from the first and so mostly does without it.
namespace {

// The lightness, chroma and hue differences over their weights SL, SC and SH, and the chroma factor RC of
// the rotation term, from the two lightnesses, the primed chromas, the three differences and the cosine and
// sine of the mean hue.
template <typename N>
[[gnu::always_inline]] inline void Weigh(N xl, N yl, N cp1, N cp2, N dl, N dc, N dhh, N ch, N sh, N& tl, N& tc, N& th,
                                         N& rc) {
  const N l_mean = (xl + yl) / 2;
  const N c_mean = (cp1 + cp2) / 2;
  const N c2h = 2 * ch * ch - 1, s2h = 2 * sh * ch;
  const N c3h = ch * (4 * ch * ch - 3), s3h = sh * (3 - 4 * sh * sh);
  const N c4h = 2 * c2h * c2h - 1, s4h = 2 * s2h * c2h;
  // cos(h - 30), cos(3h + 6), cos(4h - 63) by the sum rules.
  const N t = 1 - 0.17 * (ch * std::cos(30 * kDegree) + sh * std::sin(30 * kDegree)) + 0.24 * c2h +
              0.32 * (c3h * std::cos(6 * kDegree) - s3h * std::sin(6 * kDegree)) -
              0.20 * (c4h * std::cos(63 * kDegree) + s4h * std::sin(63 * kDegree));
  const N c_mean7 = Pow7(c_mean);
  rc = 2 * SquareRoot(c_mean7 / (c_mean7 + kPow25To7));
  const N l50 = (l_mean - 50) * (l_mean - 50);
  const N sl = 1 + 0.015 * l50 / SquareRoot(20 + l50);
  const N sc = 1 + 0.045 * c_mean;
  const N shh = 1 + 0.015 * c_mean * t;
  tl = dl / sl;
  tc = dc / sc;
  th = dhh / shh;
}

// How far the rotation term can turn, |sin(2 dtheta)|, where dtheta = 30° exp(-((h - 275°) / 25°)²): the
// farther the mean hue h lies from 275° (the blues), the less. The angle to 275° is read off its cosine; each
// cosine limit lies a little inside the angle it stands for, and each bound a little above the sine at that
// angle, so that rounding cannot make a bound too small.
template <typename N>
[[gnu::always_inline]] inline N TurnBound(N ch, N sh) {
  const N to_blue = ch * std::cos(275 * kDegree) + sh * std::sin(275 * kDegree);
  const N none = {};
  return Choose(to_blue < 0.3420, none + 4.13e-4,                      // beyond 70°: dtheta below 0.0119°
                Choose(to_blue < 0.6427, none + 0.0192,                // beyond 50°: dtheta below 0.550°
                       Choose(to_blue < 0.8191, none + 0.1470,         // beyond 35°: dtheta below 4.226°
                              Choose(to_blue < 0.9396, none + 0.5246,  // beyond 20°: dtheta below 15.82°
                                     none + 0.8661))));                // sin 60°
}

// Where the difference lies, without the rotation term's angle: the term adds RT tc th to the square, and
// |RT| is at most the turn bound times RC.
template <typename N>
[[gnu::always_inline]] inline void Bounds(N tl, N tc, N th, N rc, N turn_bound, N& low, N& high) {
  const N square = tl * tl + tc * tc + th * th;
  const N turned = rc * tc * th;
  const N turn = turn_bound * Choose(turned < 0, -turned, turned);
  const N rest = square - turn;
  const N none = {};
  low = SquareRoot(Choose(rest > 0, rest, none));
  high = SquareRoot(square + turn);
}

struct De2000Terms {
  double tl = 0, tc = 0, th = 0;  // the lightness, chroma and hue differences, each over its weight
  double rc = 0;                  // the chroma factor of the rotation term
  double ch = 1, sh = 0;          // cosine and sine of the mean hue
  double h_mean = -1;             // the mean hue in degrees where it came from the angles, else -1
};

// `c1` and `c2` are the chromas sqrt(a² + b²) of `x` and `y`.
De2000Terms Terms(const Lab& x, double c1, const Lab& y, double c2) {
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
  De2000Terms terms;
  double dhh = 0;
  if (cp1 == 0 || cp2 == 0) {
    if (cp1 != 0) {
      terms.ch = a1 / cp1;
      terms.sh = x.b / cp1;
    } else if (cp2 != 0) {
      terms.ch = a2 / cp2;
      terms.sh = y.b / cp2;
    }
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
      terms.ch = ux / length;
      terms.sh = uy / length;
    } else {
      const double hp1 = HueDegrees(x.b, a1), hp2 = HueDegrees(y.b, a2);
      double dh = hp2 - hp1;
      if (dh > 180)
        dh -= 360;
      else if (dh < -180)
        dh += 360;
      dhh = 2 * std::sqrt(cp1 * cp2) * std::sin(dh * kDegree / 2);
      double h_mean = hp1 + hp2;
      h_mean = std::fabs(hp1 - hp2) <= 180 ? h_mean / 2 : (h_mean < 360 ? (h_mean + 360) / 2 : (h_mean - 360) / 2);
      terms.h_mean = h_mean;
      terms.ch = std::cos(h_mean * kDegree);
      terms.sh = std::sin(h_mean * kDegree);
    }
  }

  Weigh(x.L, y.L, cp1, cp2, dl, dc, dhh, terms.ch, terms.sh, terms.tl, terms.tc, terms.th, terms.rc);
  return terms;
}

// The difference itself: the three terms with the rotation term between chroma and hue.
double Finish(const De2000Terms& terms) {
  const double h_mean = terms.h_mean >= 0 ? terms.h_mean : HueDegrees(terms.sh, terms.ch);
  const double rise = (h_mean - 275) / 25;
  const double d_theta = 30 * std::exp(-rise * rise);
  const double rt = -std::sin(2 * d_theta * kDegree) * terms.rc;
  const double tl = terms.tl, tc = terms.tc, th = terms.th;
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

struct De2000Range {
  double low, high;
};

// Where Finish(terms) lies. Nearly opposite hues are rare: for them no turn bound worth working out.
De2000Range Range(const De2000Terms& terms) {
  De2000Range range{};
  Bounds(terms.tl, terms.tc, terms.th, terms.rc, terms.h_mean >= 0 ? 1.0 : TurnBound(terms.ch, terms.sh), range.low,
         range.high);
  return range;
}

// A lower bound on CIEDE2000 from a few products and two square roots. The lightness term is exact. Chroma
// and hue: dC'² + dH'² is the squared distance of the two colours in the (a', b') plane, a' being a stretched
// by 1 + G; their weights SC and SH are at most SC = 1 + 0.045 C̄' (T stays below 1.58), and C̄' is at most
// (1 + G) times the mean of the plain chromas. The rotation term takes at most |RT| / 2 < sin(2 dtheta) of
// that sum; with both colours on the yellow side (b > 0) the mean hue lies more than 85° from 275°.
double QuickLowerBound(const Lab& x, double c1, const Lab& y, double c2) {
  const double mean_l = (x.L + y.L) / 2 - 50;
  const double sl = 1 + 0.015 * mean_l * mean_l / std::sqrt(20 + mean_l * mean_l);
  const double tl = (x.L - y.L) / sl;
  const double c7 = Pow7((c1 + c2) / 2);
  const double stretch = 1.5 - 0.5 * std::sqrt(c7 / (c7 + kPow25To7));  // 1 + G
  const double da = stretch * (x.a - y.a), db = x.b - y.b;
  const double sc = 1 + 0.045 * stretch * (c1 + c2) / 2;
  const double stretched7 = Pow7(stretch) * c7;
  const double rc = 2 * std::sqrt(stretched7 / (stretched7 + kPow25To7));
  const double kept = 1 - (x.b > 0 && y.b > 0 ? 4.13e-4 : 0.8661) * rc / 2;
  return std::sqrt(tl * tl + kept * (da * da + db * db) / (sc * sc));
}

double Chroma(const Lab& lab) { return std::sqrt(lab.a * lab.a + lab.b * lab.b); }

// Up to this many tiles, Nearest bounds the difference from every tile at once, four or eight tiles a step.
constexpr std::size_t kFewTiles = 16;
constexpr std::size_t kMostLanes = 8;

template <int lanes>
struct Lanes {
  using V = typename VectorOf<lanes>::V;
  using Mask = typename VectorOf<lanes>::Mask;

  [[gnu::always_inline]] static V Load(const double* p) {
    V v;
    for (int lane = 0; lane < lanes; ++lane) v[lane] = p[lane];
    return v;
  }
  // Range(Terms(x, y_k)) for `lanes` tiles at once, as Terms and Range work it out for hues neither neutral
  // nor nearly opposite; `exact` is set (non-zero) for the other lanes, where the bounds do not hold. The
  // tiles' L, a, b and chroma are read from `tiles`, `stride` apart.
  [[gnu::always_inline]] static void Ranges(const Lab& x, double c1, const double* tiles, std::size_t stride,
                                            double* low, double* high, long long* exact) {
    const V yl = Load(tiles), ya = Load(tiles + stride), yb = Load(tiles + 2 * stride), c2 = Load(tiles + 3 * stride);
    const V c7 = Pow7((c1 + c2) / 2);
    const V g = 0.5 * (1 - SquareRoot(c7 / (c7 + kPow25To7)));
    const V a1 = (1 + g) * x.a;
    const V a2 = (1 + g) * ya;
    // A division that waits for a square root costs the time of both; 1 / sqrt(q) as sqrt(q) times 1 / q
    // lets the two run side by side. The bounds only need to be right to far inside their margins.
    const V q1 = a1 * a1 + x.b * x.b, q2 = a2 * a2 + yb * yb;
    const V cp1 = SquareRoot(q1), cp2 = SquareRoot(q2);
    const V over1 = cp1 * (1 / q1), over2 = cp2 * (1 / q2);  // 1 / cp1, 1 / cp2
    const V dot = a1 * a2 + x.b * yb;
    const V cross = a1 * yb - x.b * a2;
    const V ux = a1 * over1 + a2 * over2, uy = x.b * over1 + yb * over2;
    const V length_squared = ux * ux + uy * uy;
    const V length = SquareRoot(length_squared);
    const V over_length = length * (1 / length_squared);
    const V half_sum = (cp1 * cp2 + dot) / 2;
    const V near_form = cross * SquareRoot(half_sum) * (1 / half_sum);
    const V far_form = SquareRoot(2 * (cp1 * cp2 - dot));
    const V dhh = Choose(dot >= 0, near_form, Choose(cross < 0, -far_form, far_form));
    const V ch = ux * over_length, sh = uy * over_length;
    const V none = {};
    V tl, tc, th, rc, lows, highs;
    Weigh(none + x.L, yl, cp1, cp2, yl - x.L, cp2 - cp1, dhh, ch, sh, tl, tc, th, rc);
    Bounds(tl, tc, th, rc, TurnBound(ch, sh), lows, highs);
    const Mask exacts = (cp1 == 0) | (cp2 == 0) | !(length > 0.05);
    for (int lane = 0; lane < lanes; ++lane) {
      low[lane] = lows[lane];
      high[lane] = highs[lane];
      exact[lane] = exacts[lane];
    }
  }
};

// The bounds of every one of `count` tiles, so many lanes a step.
template <int lanes>
[[gnu::always_inline]] inline void AllRanges(const Lab& x, double c1, const double* tiles, std::size_t stride,
                                             std::size_t count, double* low, double* high, long long* exact) {
  for (std::size_t k = 0; k < count; k += lanes)
    Lanes<lanes>::Ranges(x, c1, tiles + k, stride, low + k, high + k, exact + k);
}

void AllRangesPlain(const Lab& x, double c1, const double* tiles, std::size_t stride, std::size_t count, double* low,
                    double* high, long long* exact) {
  AllRanges<4>(x, c1, tiles, stride, count, low, high, exact);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void AllRangesAvx2(const Lab& x, double c1, const double* tiles, std::size_t stride,
                                                   std::size_t count, double* low, double* high, long long* exact) {
  AllRanges<4>(x, c1, tiles, stride, count, low, high, exact);
}

__attribute__((target("avx512f"))) void AllRangesAvx512(const Lab& x, double c1, const double* tiles,
                                                        std::size_t stride, std::size_t count, double* low,
                                                        double* high, long long* exact) {
  AllRanges<8>(x, c1, tiles, stride, count, low, high, exact);
}
#endif

bool HasAvx2() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool HasAvx512() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx512f");
#else
  return false;
#endif
}

}  // namespace

double CIEDE2000(const Lab& x, const Lab& y) {
  if (x.L == y.L && x.a == y.a && x.b == y.b) return 0;
  return Finish(Terms(x, Chroma(x), y, Chroma(y)));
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
      return TrMark("RGB (взвешенное)");
  }
  return "";
}

ColourMetric ParseColourMetric(std::string_view name) {
  for (ColourMetric metric : AllColourMetrics())
    if (ColourMetricName(metric) == name) return metric;
  throw Error(Tr("Неизвестная мера различия цветов '%1': возможны de2000, de76, rgb", {name}));
}

std::vector<TileSearch> TileSearchesOfThisProcessor() {
  std::vector<TileSearch> searches = {TileSearch::kOneByOne, TileSearch::kFourLanes};
  if (HasAvx2()) searches.push_back(TileSearch::kFourLanesAvx2);
  if (HasAvx512()) searches.push_back(TileSearch::kEightLanesAvx512);
  return searches;
}

TileColourMatcher::TileColourMatcher(std::vector<TColor> tiles, ColourMetric metric, TileSearch search)
    : tiles_(std::move(tiles)), metric_(metric) {
  if (tiles_.empty()) throw Error(Tr("В таблице порталов нет ни одного портала"));
  for (TColor& tile : tiles_) tile &= 0xFFFFFFu;
  if (metric_ != ColourMetric::kWeightedRgb) {
    tile_labs_.resize(tiles_.size());
    SrgbToLab(tiles_.data(), tile_labs_.data(), tiles_.size());
    for (const Lab& lab : tile_labs_) tile_chromas_.push_back(Chroma(lab));
    // Four lanes done two at a time lose to the search one by one beyond eight tiles.
    if (search == TileSearch::kFastest)
      search = HasAvx512() && tiles_.size() <= kFewTiles ? TileSearch::kEightLanesAvx512
               : tiles_.size() > 8                       ? TileSearch::kOneByOne
               : HasAvx2()                               ? TileSearch::kFourLanesAvx2
                                                         : TileSearch::kFourLanes;
    if (search != TileSearch::kOneByOne && tiles_.size() > kFewTiles)
      throw Error(Tr("Поиск ближней плитки по векторам берёт не больше 16 плиток"));
    switch (search) {
      case TileSearch::kFastest:
      case TileSearch::kOneByOne:
        break;
      case TileSearch::kFourLanes:
        all_ranges_ = AllRangesPlain;
        break;
#if defined(__x86_64__)
      case TileSearch::kFourLanesAvx2:
        if (!HasAvx2()) throw Error(Tr("Процессор не знает команд AVX2"));
        all_ranges_ = AllRangesAvx2;
        break;
      case TileSearch::kEightLanesAvx512:
        if (!HasAvx512()) throw Error(Tr("Процессор не знает команд AVX-512"));
        all_ranges_ = AllRangesAvx512;
        break;
#else
      case TileSearch::kFourLanesAvx2:
      case TileSearch::kEightLanesAvx512:
        throw Error(Tr("Процессор не знает векторных команд x86"));
#endif
    }
    // Padded to a whole step of the widest lanes with copies of the last tile.
    const std::size_t stride = (tiles_.size() + kMostLanes - 1) / kMostLanes * kMostLanes;
    tile_lanes_.resize(4 * stride);
    for (std::size_t k = 0; k < stride; ++k) {
      const std::size_t tile = std::min(k, tiles_.size() - 1);
      tile_lanes_[k] = tile_labs_[tile].L;
      tile_lanes_[stride + k] = tile_labs_[tile].a;
      tile_lanes_[2 * stride + k] = tile_labs_[tile].b;
      tile_lanes_[3 * stride + k] = tile_chromas_[tile];
    }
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
  if (all_ranges_ != nullptr) return NearestFew(colour);
  // CIEDE2000 is at least the lightness term |dL| / SL (the chroma and hue terms add a sum that cannot be
  // negative, however the rotation term turns), so a tile whose lightness alone is farther than the best so
  // far is passed over. The others get the terms without the rotation, which bound the difference from both
  // sides (Range). The tile nearest in plain Lab distance goes first, as it is most often the answer and then
  // rules out most others. Only tiles whose range reaches below the smallest upper bound can be nearest; when
  // that is one tile, it is the answer, else their exact differences decide. The margin keeps rounding from
  // passing over a tile that ties.
  constexpr double kMargin = 1e-9;
  const Lab lab = SrgbToLab(colour);
  const double chroma = Chroma(lab);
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
  struct Tried {
    De2000Terms terms;
    double low;  // infinity for a tile passed over
    bool same;   // the tile's Lab is the colour's: difference 0
  };
  thread_local std::vector<Tried> tried;
  tried.resize(tiles_.size());
  const auto bound = [&](std::size_t k) {
    Tried& t = tried[k];
    const Lab& tile = tile_labs_[k];
    t.same = lab.L == tile.L && lab.a == tile.a && lab.b == tile.b;
    if (t.same) {
      t.low = 0;
      return 0.0;
    }
    t.terms = Terms(lab, chroma, tile, tile_chromas_[k]);
    const De2000Range range = Range(t.terms);
    t.low = range.low;
    return range.high;
  };
  double upper = bound(first);
  for (std::size_t k = 0; k < tiles_.size(); ++k) {
    if (k == first) continue;
    if (QuickLowerBound(lab, chroma, tile_labs_[k], tile_chromas_[k]) > upper + kMargin) {
      tried[k].low = std::numeric_limits<double>::infinity();
      continue;
    }
    upper = std::min(upper, bound(k));
  }
  int nearest = -1;
  int candidates = 0;
  for (std::size_t k = 0; k < tiles_.size(); ++k)
    if (tried[k].low <= upper + kMargin) {
      if (nearest < 0) nearest = static_cast<int>(k);
      ++candidates;
    }
  if (candidates == 1) return nearest;
  // Equally near tiles: the first in the list wins.
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < tiles_.size(); ++k) {
    const Tried& t = tried[k];
    if (t.low > upper + kMargin) continue;
    const double difference = t.same ? 0 : Finish(t.terms);
    if (difference < best) {
      best = difference;
      nearest = static_cast<int>(k);
    }
  }
  return nearest;
}

// Nearest by CIEDE2000 among a few tiles: the bounds of Range for every tile, several at a time, then the exact
// difference only for the tiles whose range reaches below the smallest upper bound, in tile order, the first
// of equally near ones winning. Mostly one tile is left, and it is the answer. Lanes where Range's bounds
// do not hold count with their exact differences. The margins keep rounding from passing over a tile that
// ties.
int TileColourMatcher::NearestFew(TColor colour) const {
  constexpr double kMargin = 1e-9;
  const std::size_t count = tiles_.size();
  for (std::size_t k = 0; k < count; ++k)
    if (colour == tiles_[k]) return static_cast<int>(k);
  const Lab lab = SrgbToLab(colour);
  const double chroma = Chroma(lab);
  double low[kFewTiles] = {}, high[kFewTiles] = {};
  long long exact[kFewTiles];
  all_ranges_(lab, chroma, tile_lanes_.data(), tile_lanes_.size() / 4, count, low, high, exact);
  for (std::size_t k = 0; k < count; ++k)
    if (exact[k] != 0) low[k] = high[k] = CIEDE2000(lab, tile_labs_[k]);
  double upper = high[0];
  for (std::size_t k = 1; k < count; ++k) upper = std::min(upper, high[k]);
  const double reach = upper * (1 + 1e-12) + kMargin;
  int nearest = -1;
  int candidates = 0;
  for (std::size_t k = 0; k < count; ++k)
    if (low[k] <= reach) {
      if (nearest < 0) nearest = static_cast<int>(k);
      ++candidates;
    }
  if (candidates == 1) return nearest;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < count; ++k) {
    if (low[k] > reach) continue;
    const double difference = CIEDE2000(lab, tile_labs_[k]);
    if (difference < best) {
      best = difference;
      nearest = static_cast<int>(k);
    }
  }
  return nearest;
}

}  // namespace rzk
