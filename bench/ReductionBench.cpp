// The reduction to the tiles: how good it looks and how long it takes, for every dithering, on the park
// photo stretched to 1000 x 1000 (1 MP) and 4000 x 3000 (12 MP), with the six tile colours of the demo
// profile and with a set of sixteen, on one thread and on every processor.
//
// Each run reports its time and, as the counter `mean_de2000`, the score of ReductionPhotos.h (mean
// CIEDE2000 between the original and the result, both blurred in linear light with a sigma of 2 pixels;
// lower is better). bench/reduction_compare.sh measures the other quantisers on the same pictures.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ReductionPhotos.h"
#include "imaging/TileReduction.h"

namespace {

using rzk::Bitmap;
using rzk::TColor;

constexpr int kSizes[2][2] = {{1000, 1000}, {4000, 3000}};

// The photos, made once per size; nullptr when the conformance files are missing.
const Bitmap* Photo(int size) {
  static std::map<int, std::optional<Bitmap>> made;
  auto it = made.find(size);
  if (it == made.end()) {
    std::optional<Bitmap> small = rzk::bench::SmallPhoto();
    std::optional<Bitmap> photo;
    if (small) photo = rzk::bench::Stretched(*small, kSizes[size][0], kSizes[size][1]);
    it = made.emplace(size, std::move(photo)).first;
  }
  return it->second ? &*it->second : nullptr;
}

const std::vector<TColor>& Tiles(int set) {
  static const std::vector<TColor> demo = rzk::bench::DemoTiles();
  return set == 0 ? demo : rzk::bench::SixteenTiles();
}

// Arguments: photo size (0: 1 MP, 1: 12 MP), tile set (0: demo six, 1: sixteen), dithering (index in
// AllDitherings), threads (0: every processor).
void BM_Reduction(benchmark::State& state) {
  const Bitmap* photo = Photo(static_cast<int>(state.range(0)));
  if (photo == nullptr) {
    state.SkipWithError("the photo of the conformance files is missing");
    return;
  }
  const std::vector<TColor>& tiles = Tiles(static_cast<int>(state.range(1)));
  rzk::TileReductionOptions options;
  options.dithering = rzk::AllDitherings()[static_cast<std::size_t>(state.range(2))];
  options.threads = static_cast<int>(state.range(3));
  std::optional<rzk::TileReduction> reduced;
  for (auto _ : state) reduced = rzk::ReduceToTiles(*photo, tiles, options);
  state.SetLabel(std::string(state.range(0) == 0 ? "1MP" : "12MP") + "/" + (state.range(1) == 0 ? "six" : "sixteen") +
                 "/" + std::string(rzk::DitheringName(options.dithering)) + "/" +
                 (options.threads == 1 ? "1 core" : "all cores"));
  // The score depends only on the picture, which every thread count gives the same: worked out once.
  if (options.threads == 1) state.counters["mean_de2000"] = rzk::bench::MeanBlurredDifference(*photo, reduced->picture);
}

void TableArgs(benchmark::internal::Benchmark* b) {
  for (int size = 0; size < 2; ++size)
    for (int set = 0; set < 2; ++set)
      for (int dither = 0; dither < static_cast<int>(rzk::AllDitherings().size()); ++dither)
        for (int threads : {1, 0}) b->Args({size, set, dither, threads});
}

BENCHMARK(BM_Reduction)->Apply(TableArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
