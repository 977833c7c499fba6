#pragma once
// The pictures and the score of the reduction benchmarks, shared by rzk_bench and rzk_reduction_tool so that
// both work on the same pixels.
//
// The photo is the park scene of the JPEG conformance files (500 x 333), stretched smoothly (bilinear) to the
// size asked for, so that every in-between colour is new and the per-colour table gets no easy ride.
//
// The score: the original and the result are both blurred with a Gaussian of sigma 2 pixels, as the eye
// blurs a mosaic from the viewing distance (in linear light, since light is what mixes), and the mean
// CIEDE2000 between them is the figure. Lower is better.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourScience.h"
#include "imaging/JpegImport.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/PortalTable.h"

namespace rzk::bench {

// The tile colours of the demo profile's portals (six).
inline std::vector<TColor> DemoTiles() {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  ReadMachineProfile(ReadMachineProfileFile(std::string(RZK_SOURCE_DIR) + "/data/profiles/demo.ini"), motion, pins,
                     portals);
  return portals.PortalColors.Get();
}

// A tile maker's set of sixteen glass tile colours.
inline const std::vector<TColor>& SixteenTiles() {
  static const std::vector<TColor> tiles = {
      RGBToColor(245, 245, 240), RGBToColor(20, 20, 22),   RGBToColor(128, 128, 130), RGBToColor(190, 190, 188),
      RGBToColor(200, 30, 35),   RGBToColor(235, 120, 30), RGBToColor(245, 210, 50),  RGBToColor(120, 170, 60),
      RGBToColor(30, 110, 50),   RGBToColor(60, 160, 200), RGBToColor(30, 60, 150),   RGBToColor(110, 60, 140),
      RGBToColor(230, 150, 170), RGBToColor(120, 75, 40),  RGBToColor(215, 185, 140), RGBToColor(70, 90, 60),
  };
  return tiles;
}

inline std::string PhotoPath() { return std::string(RZK_TESTDATA_DIR) + "/jpeg/jpeg-decoder/reftest/rgb.jpg"; }

// The photo at its own size; nullopt when the conformance files are missing.
inline std::optional<Bitmap> SmallPhoto() {
  try {
    return DecodeJpeg(ReadWholeFile(PhotoPath()));
  } catch (...) {
    return std::nullopt;
  }
}

// `photo` stretched bilinearly to width x height (both at least 2), 24 bits per pixel.
inline Bitmap Stretched(const Bitmap& photo, int width, int height) {
  Bitmap out(width, height);
  const double sx = (photo.Width() - 1) / static_cast<double>(width - 1);
  const double sy = (photo.Height() - 1) / static_cast<double>(height - 1);
  for (int y = 0; y < height; ++y) {
    const double fy = y * sy;
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, photo.Height() - 1);
    const double ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const double fx = x * sx;
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, photo.Width() - 1);
      const double tx = fx - x0;
      const TColor c00 = photo.Pixel(x0, y0), c10 = photo.Pixel(x1, y0);
      const TColor c01 = photo.Pixel(x0, y1), c11 = photo.Pixel(x1, y1);
      int channel[3];
      for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        auto v = [shift](TColor colour) { return static_cast<double>((colour >> shift) & 0xFFu); };
        channel[c] = static_cast<int>(
            std::lround((1 - ty) * ((1 - tx) * v(c00) + tx * v(c10)) + ty * ((1 - tx) * v(c01) + tx * v(c11))));
      }
      out.SetPixel(x, y, RGBToColor(channel[0], channel[1], channel[2]));
    }
  }
  return out;
}

inline double SrgbToLinear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline int LinearToSrgb(double linear) {
  const double l = std::clamp(linear, 0.0, 1.0);
  const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(c * 255));
}

// Gaussian blur of sigma 2 in linear light, edges repeated; the result back in sRGB bytes.
inline std::vector<TColor> Blurred(const Bitmap& picture) {
  const int w = picture.Width(), h = picture.Height();
  constexpr int kRadius = 6;
  double kernel[2 * kRadius + 1];
  double sum = 0;
  for (int i = -kRadius; i <= kRadius; ++i) sum += kernel[i + kRadius] = std::exp(-i * i / (2.0 * 2.0 * 2.0));
  for (double& k : kernel) k /= sum;
  double to_linear[256];
  for (int v = 0; v < 256; ++v) to_linear[v] = SrgbToLinear(v);
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<float> linear(n * 3), pass(n * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = picture.Pixel(x, y);
      float* p = &linear[(static_cast<std::size_t>(y) * w + x) * 3];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(to_linear[(c >> (8 * k)) & 0xFFu]);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        double v = 0;
        for (int i = -kRadius; i <= kRadius; ++i)
          v += kernel[i + kRadius] * linear[(static_cast<std::size_t>(y) * w + std::clamp(x + i, 0, w - 1)) * 3 + c];
        pass[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<float>(v);
      }
  std::vector<TColor> out(n);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v[3] = {0, 0, 0};
      for (int c = 0; c < 3; ++c)
        for (int i = -kRadius; i <= kRadius; ++i)
          v[c] += kernel[i + kRadius] * pass[(static_cast<std::size_t>(std::clamp(y + i, 0, h - 1)) * w + x) * 3 + c];
      out[static_cast<std::size_t>(y) * w + x] = RGBToColor(LinearToSrgb(v[0]), LinearToSrgb(v[1]), LinearToSrgb(v[2]));
    }
  return out;
}

// The mean CIEDE2000 between the blurred `original` and the blurred `reduced`. REQUIRES: the same size.
inline double MeanBlurredDifference(const Bitmap& original, const Bitmap& reduced) {
  const std::vector<TColor> a = Blurred(original), b = Blurred(reduced);
  std::vector<Lab> la(a.size()), lb(b.size());
  SrgbToLab(a.data(), la.data(), a.size());
  SrgbToLab(b.data(), lb.data(), b.size());
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += CIEDE2000(la[i], lb[i]);
  return sum / static_cast<double>(a.size());
}

}  // namespace rzk::bench
