// Colours tab passes on pictures of the sizes operators bring: a 12-megapixel photo and a reduced mosaic.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "form/ColoursTab.h"
#include "imaging/Bitmap.h"
#include "imaging/ColourMerge.h"
#include "imaging/ColourOptimisation.h"
#include "imaging/ImagePalette.h"

namespace rzk {
namespace {

// A photo-like picture: smooth gradients over the frame with a little sensor noise in every channel.
Bitmap Photo(int width, int height) {
  Bitmap picture(width, height);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> noise(-3, 3);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* pixel = picture.ScanLine24(y);
    for (int x = 0; x < width; ++x, pixel += 3) {
      pixel[2] = static_cast<std::uint8_t>(20 + x * 200 / width + noise(random));
      pixel[1] = static_cast<std::uint8_t>(20 + y * 200 / height + noise(random));
      pixel[0] = static_cast<std::uint8_t>(60 + (x + y) * 100 / (width + height) + noise(random));
    }
  }
  return picture;
}

// A picture of `colours` colours close together (a reduced photo), in blocks of a few pixels.
Bitmap Mosaic(int width, int height, int colours) {
  std::vector<TColor> table;
  std::mt19937 random(2);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int i = 0; i < colours; ++i) table.push_back(RGBToColor(channel(random), channel(random), channel(random)));
  std::uniform_int_distribution<int> pick(0, colours - 1);
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x % 4 == 0)
        picture.SetPixel(x, y, table[static_cast<std::size_t>(pick(random))]);
      else
        picture.SetPixel(x, y, picture.Pixel(x - 1, y));
    }
  }
  return picture;
}

const Bitmap& PhotoOf12Megapixels() {
  static const Bitmap photo = Photo(4000, 3000);
  return photo;
}

void BM_ExtractImagePalette_Photo4000x3000(benchmark::State& state) {
  const Bitmap& photo = PhotoOf12Megapixels();
  std::size_t colours = 0;
  for (auto _ : state) {
    auto palette = ExtractImagePalette(photo);
    colours = palette->size();
    benchmark::DoNotOptimize(palette);
  }
  state.counters["colours"] = static_cast<double>(colours);
  state.counters["Mpixel/s"] = benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExtractImagePalette_Photo4000x3000)->Unit(benchmark::kMillisecond);

// "Получить палитру" as the window runs it: extraction plus the palette grid and the count label.
void BM_ColoursTabExtraction_Photo4000x3000(benchmark::State& state) {
  std::size_t colours = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh grid each time: its first filling is the one the operator waits for.
    auto tab = std::make_unique<ColoursTab>();
    tab->OpenPicture(PhotoOf12Megapixels(), "photo.bmp");
    state.ResumeTiming();
    benchmark::DoNotOptimize(tab->ExtractPalette());
    state.PauseTiming();
    colours = tab->ImagePalette().size();
    tab.reset();
    state.ResumeTiming();
  }
  state.counters["colours"] = static_cast<double>(colours);
}
BENCHMARK(BM_ColoursTabExtraction_Photo4000x3000)->Unit(benchmark::kMillisecond);

void BM_RecolourWithin_Photo4000x3000(benchmark::State& state) {
  Bitmap photo = PhotoOf12Megapixels();
  const TColor from = photo.Pixel(0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecolourWithin(photo, from, from, photo.Width(), photo.Height()));
  }
}
BENCHMARK(BM_RecolourWithin_Photo4000x3000)->Unit(benchmark::kMillisecond);

// Both passes of the optimisation on a 1000 x 1000 picture of 1000 colours, at a spread that joins some.
void BM_OptimiseColours_1000x1000_1000Colours(benchmark::State& state) {
  const Bitmap mosaic = Mosaic(1000, 1000, 1000);
  const std::vector<TColor> palette = *ExtractImagePalette(mosaic);
  const double spread = static_cast<double>(state.range(0));
  std::int64_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Bitmap picture = mosaic;
    state.ResumeTiming();
    auto result = OptimiseColours(picture, palette, spread);
    changed = result->pixels_changed;
    benchmark::DoNotOptimize(result);
  }
  state.counters["colours"] = static_cast<double>(palette.size());
  state.counters["pixels_changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_OptimiseColours_1000x1000_1000Colours)->Arg(1)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The palette pass alone: N * N distances, the part that grows fastest with the number of colours.
void BM_OptimisePalette(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<TColor> palette;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int i = 0; i < n; ++i) palette.push_back(RGBToColor(channel(random), channel(random), channel(random)));
  for (auto _ : state) {
    DistanceLog log;
    ProgressMeter meter({}, 1);
    benchmark::DoNotOptimize(OptimisePalette(palette, 2000, log, meter));
  }
  state.counters["distances/s"] =
      benchmark::Counter(static_cast<double>(n) * n * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OptimisePalette)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// "Оптимизировать цвета" as the window runs it: the copy of the picture, both passes and the log line.
void BM_ColoursTabOptimisation_1000x1000_1000Colours(benchmark::State& state) {
  const Bitmap mosaic = Mosaic(1000, 1000, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    ColoursTab tab;
    tab.OpenPicture(mosaic, "mosaic.bmp");
    tab.ExtractPalette();
    tab.ColEx.Set("2000");
    state.ResumeTiming();
    benchmark::DoNotOptimize(tab.OptimiseColours());
  }
}
BENCHMARK(BM_ColoursTabOptimisation_1000x1000_1000Colours)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rzk
