// What "image info" asks of a 12 MP picture file: its size, bits and table, from the headers alone, beside
// decoding the whole file, which is what it did before.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "imaging/BmpCodec.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A 24-bit file of kWidth x kHeight, written once per process and removed at its end.
struct PictureFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("rzk-bench-shape-" + std::to_string(::getpid()) + ".bmp")).string();
  PictureFile() {
    rzk::Bitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; y += 7) picture.SetPixel(y % kWidth, y, rzk::RGBToColor(y & 255, 40, 90));
    rzk::WriteBmpFile(path, picture);
  }
  ~PictureFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::string& Path() {
  static const PictureFile file;
  return file.path;
}

void BM_BmpShapeFromHeaders(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rzk::ReadBmpShape(Path()).width);
}
BENCHMARK(BM_BmpShapeFromHeaders)->Unit(benchmark::kMicrosecond);

void BM_BmpShapeByDecoding(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rzk::ReadBmpFile(Path()).Width());
}
BENCHMARK(BM_BmpShapeByDecoding)->Unit(benchmark::kMicrosecond);

}  // namespace
