// "Расчитать количества матриц мозаики" with the palette of a photo taken whole: millions of colours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "form/FormModel.h"
#include "imaging/Bitmap.h"
#include "imaging/ImagePalette.h"

namespace rzk {
namespace {

// Smooth gradients with sensor noise: nearly every pixel a colour of its own, as an unreduced photo has.
Bitmap NoisyPhoto(int width, int height) {
  Bitmap picture(width, height);
  std::mt19937 random(3);
  std::uniform_int_distribution<int> noise(-8, 8);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* pixel = picture.ScanLine24(y);
    for (int x = 0; x < width; ++x, pixel += 3) {
      pixel[2] = static_cast<std::uint8_t>(20 + x * 200 / width + noise(random));
      pixel[1] = static_cast<std::uint8_t>(20 + y * 200 / height + noise(random));
      pixel[0] = static_cast<std::uint8_t>(40 + (x + y) * 150 / (width + height) + noise(random));
    }
  }
  return picture;
}

void BM_CountPaletteColours_Photo(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Bitmap photo = NoisyPhoto(side * 4 / 3, side);
  const auto palette = ExtractImagePalette(photo);
  for (auto _ : state) benchmark::DoNotOptimize(CountPaletteColours(photo, *palette));
  state.counters["colours"] = static_cast<double>(palette->size());
  state.counters["Mpixel"] = photo.Width() * static_cast<double>(photo.Height()) / 1e6;
}
BENCHMARK(BM_CountPaletteColours_Photo)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The button as the window runs it, the palette taken into the palette grid; Memo2 is emptied between runs.
void BM_DigitisationCountMatrices_Photo(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  FormModel form;
  form.colours.OpenPicture(NoisyPhoto(side * 4 / 3, side), "photo.bmp");
  form.colours.ExtractPalette();
  form.palette.TakePaletteFromColours();
  DigitisationTab& tab = form.digitisation;
  tab.Pxw.Set(std::to_string(side * 4 / 3));
  tab.Pyh.Set(std::to_string(side));
  tab.MXc.Set("55");
  tab.MYc.Set("36");
  tab.Mdx.Set("10");
  tab.MDy.Set("10");
  tab.MDd.Set("1");
  std::size_t lines = 0;
  for (auto _ : state) {
    tab.CountMatrices();
    state.PauseTiming();
    lines = tab.Memo2.Count();
    tab.Memo2.Clear();
    state.ResumeTiming();
  }
  state.counters["colours"] = static_cast<double>(form.palette.MosaicPalette().size());
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DigitisationCountMatrices_Photo)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rzk
