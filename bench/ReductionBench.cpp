// The reduction to the tiles: how good it looks and how long it takes.
//
// Quality: a photo (the park scene of the JPEG conformance files, 500 x 333) reduced to a set of 16 tile
// colours; the original and the result are both blurred with a Gaussian of sigma 2 pixels, as the eye blurs a
// mosaic from the viewing distance (in linear light, since light is what mixes), and the mean CIEDE2000
// between them is reported as `mean_de2000` for every metric and dithering. Lower is better.
//
// Speed: the same photo stretched smoothly to 1000 x 1000 (a million pixels with hundreds of thousands of
// colours), reduced on every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "imaging/ColourScience.h"
#include "imaging/JpegImport.h"
#include "imaging/TileReduction.h"

namespace {

using rzk::Bitmap;
using rzk::RGBToColor;
using rzk::TColor;

// A tile maker's set of 16 glass tile colours.
const std::vector<TColor> kTileSet = {
    RGBToColor(245, 245, 240), RGBToColor(20, 20, 22),   RGBToColor(128, 128, 130), RGBToColor(190, 190, 188),
    RGBToColor(200, 30, 35),   RGBToColor(235, 120, 30), RGBToColor(245, 210, 50),  RGBToColor(120, 170, 60),
    RGBToColor(30, 110, 50),   RGBToColor(60, 160, 200), RGBToColor(30, 60, 150),   RGBToColor(110, 60, 140),
    RGBToColor(230, 150, 170), RGBToColor(120, 75, 40),  RGBToColor(215, 185, 140), RGBToColor(70, 90, 60),
};

const Bitmap* Photo() {
  static const Bitmap* photo = [] {
    try {
      return new Bitmap(
          rzk::DecodeJpeg(rzk::ReadWholeFile(std::string(RZK_TESTDATA_DIR) + "/jpeg/jpeg-decoder/reftest/rgb.jpg")));
    } catch (...) {
      return static_cast<Bitmap*>(nullptr);
    }
  }();
  return photo;
}

double ToLinear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
int ToSrgb(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(c * 255));
}

// Gaussian blur of sigma 2 in linear light, edges repeated; the result back in sRGB bytes.
std::vector<TColor> Blurred(const Bitmap& picture) {
  const int w = picture.Width(), h = picture.Height();
  constexpr int kRadius = 6;
  double kernel[2 * kRadius + 1];
  double sum = 0;
  for (int i = -kRadius; i <= kRadius; ++i) sum += kernel[i + kRadius] = std::exp(-i * i / (2.0 * 2.0 * 2.0));
  for (double& k : kernel) k /= sum;
  std::vector<double> linear(static_cast<std::size_t>(w) * h * 3), pass(linear.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = picture.Pixel(x, y);
      double* p = &linear[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = ToLinear(rzk::GetRValue(c));
      p[1] = ToLinear(rzk::GetGValue(c));
      p[2] = ToLinear(rzk::GetBValue(c));
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        double v = 0;
        for (int i = -kRadius; i <= kRadius; ++i)
          v += kernel[i + kRadius] * linear[(static_cast<std::size_t>(y) * w + std::clamp(x + i, 0, w - 1)) * 3 + c];
        pass[(static_cast<std::size_t>(y) * w + x) * 3 + c] = v;
      }
  std::vector<TColor> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v[3] = {0, 0, 0};
      for (int c = 0; c < 3; ++c)
        for (int i = -kRadius; i <= kRadius; ++i)
          v[c] += kernel[i + kRadius] * pass[(static_cast<std::size_t>(std::clamp(y + i, 0, h - 1)) * w + x) * 3 + c];
      out[static_cast<std::size_t>(y) * w + x] = RGBToColor(ToSrgb(v[0]), ToSrgb(v[1]), ToSrgb(v[2]));
    }
  return out;
}

double MeanBlurredDifference(const Bitmap& original, const Bitmap& reduced) {
  const std::vector<TColor> a = Blurred(original), b = Blurred(reduced);
  std::vector<rzk::Lab> la(a.size()), lb(b.size());
  rzk::SrgbToLab(a.data(), la.data(), a.size());
  rzk::SrgbToLab(b.data(), lb.data(), b.size());
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += rzk::CIEDE2000(la[i], lb[i]);
  return sum / static_cast<double>(a.size());
}

rzk::TileReductionOptions Options(const benchmark::State& state) {
  rzk::TileReductionOptions options;
  options.metric = rzk::AllColourMetrics()[static_cast<std::size_t>(state.range(0))];
  options.dithering = rzk::AllDitherings()[static_cast<std::size_t>(state.range(1))];
  return options;
}

void Label(benchmark::State& state, const rzk::TileReductionOptions& options) {
  state.SetLabel(std::string(rzk::ColourMetricName(options.metric)) + "/" +
                 std::string(rzk::DitheringName(options.dithering)));
}

void BM_ReductionQuality(benchmark::State& state) {
  const Bitmap* photo = Photo();
  if (photo == nullptr) {
    state.SkipWithError("the photo of the conformance files is missing");
    return;
  }
  const rzk::TileReductionOptions options = Options(state);
  std::optional<rzk::TileReduction> reduced;
  for (auto _ : state) reduced = rzk::ReduceToTiles(*photo, kTileSet, options);
  state.counters["mean_de2000"] = MeanBlurredDifference(*photo, reduced->picture);
  Label(state, options);
}

// Bilinear stretch: every in-between colour is new, so the per-colour table gets no easy ride.
const Bitmap* Megapixel() {
  static const Bitmap* big = [] {
    const Bitmap* photo = Photo();
    if (photo == nullptr) return static_cast<Bitmap*>(nullptr);
    auto* out = new Bitmap(1000, 1000);
    const double sx = (photo->Width() - 1) / 999.0, sy = (photo->Height() - 1) / 999.0;
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1000; ++x) {
        const double fx = x * sx, fy = y * sy;
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, photo->Width() - 1), y1 = std::min(y0 + 1, photo->Height() - 1);
        const double tx = fx - x0, ty = fy - y0;
        int channel[3];
        for (int c = 0; c < 3; ++c) {
          auto at = [&](int px, int py) {
            const TColor colour = photo->Pixel(px, py);
            return static_cast<double>(c == 0   ? rzk::GetRValue(colour)
                                       : c == 1 ? rzk::GetGValue(colour)
                                                : rzk::GetBValue(colour));
          };
          channel[c] = static_cast<int>(std::lround((1 - ty) * ((1 - tx) * at(x0, y0) + tx * at(x1, y0)) +
                                                    ty * ((1 - tx) * at(x0, y1) + tx * at(x1, y1))));
        }
        out->SetPixel(x, y, RGBToColor(channel[0], channel[1], channel[2]));
      }
    return out;
  }();
  return big;
}

void BM_Reduce1000x1000(benchmark::State& state) {
  const Bitmap* big = Megapixel();
  if (big == nullptr) {
    state.SkipWithError("the photo of the conformance files is missing");
    return;
  }
  rzk::TileReductionOptions options = Options(state);
  options.threads = static_cast<int>(state.range(2));
  for (auto _ : state) benchmark::DoNotOptimize(rzk::ReduceToTiles(*big, kTileSet, options));
  Label(state, options);
  state.counters["threads"] = static_cast<double>(options.threads);
}

void QualityArgs(benchmark::internal::Benchmark* b) {
  for (int metric = 0; metric < 3; ++metric)
    for (int dither = 0; dither < 3; ++dither) b->Args({metric, dither});
}
void SpeedArgs(benchmark::internal::Benchmark* b) {
  for (int metric = 0; metric < 3; ++metric)
    for (int dither = 0; dither < 3; ++dither) b->Args({metric, dither, 0});
  b->Args({0, 0, 1})->Args({0, 1, 1})->Args({0, 0, 2})->Args({0, 1, 2});
}

BENCHMARK(BM_ReductionQuality)->Apply(QualityArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reduce1000x1000)->Apply(SpeedArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
