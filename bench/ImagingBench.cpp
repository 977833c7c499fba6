// Speed of the editor's filters, resampling, BMP codec and JPEG import on a 4000 x 3000 picture (12 megapixels,
// what a phone camera gives).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/imaging/JpegFixture.h"
#include "imaging/BmpCodec.h"
#include "imaging/Filters.h"
#include "imaging/JpegImport.h"
#include "imaging/Resampling.h"

namespace {

using rzk::Bitmap;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients with a little noise: close to a photo for every filter here.
const Bitmap& Photo() {
  static const Bitmap photo = [] {
    Bitmap b(kWidth, kHeight);
    // The fixed seed gives the same picture on every run, so timings of different runs compare.
    // Unsigned arithmetic lets the multiplication below wrap without undefined behaviour.
    unsigned noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t* p = b.ScanLine24(y);
      for (int x = 0; x < kWidth; ++x, p += 3) {
        noise = noise * 1103515245u + 12345u;
        // Takes bits 16 to 18, a value from 0 to 7, since the low bits of such a generator repeat
        // after a short period. One n serves all three channels of a pixel.
        const int n = static_cast<int>((noise >> 16) & 7);
        // Each channel's gradient ends at 249 (3999 / 16, 2999 / 12, 6998 / 28), so noise of 7
        // gives 256, which the mask turns into 0.
        p[0] = static_cast<std::uint8_t>((x / 16 + n) & 0xFF);
        p[1] = static_cast<std::uint8_t>((y / 12 + n) & 0xFF);
        p[2] = static_cast<std::uint8_t>(((x + y) / 28 + n) & 0xFF);
      }
    }
    return b;
  }();
  return photo;
}

std::string PhotoJpeg() {
  const Bitmap& photo = Photo();
  return rzk::testing::EncodeJpeg(
      kWidth, kHeight, [&](int x, int y) { return photo.Pixel(x, y); }, 90);
}

// Runs `filter` on a fresh copy of the photo in every iteration; the copy is not timed.
template <class F>
void OnFreshCopy(benchmark::State& state, F filter) {
  // Declared outside the loop so that the previous result is replaced inside the paused part and
  // not at the end of a timed iteration.
  Bitmap picture;
  for (auto _ : state) {
    // The filters change the picture in place: without a new copy the second mirroring would undo
    // the first, and a colour replacement would find its colour already gone.
    state.PauseTiming();
    picture = Photo();
    state.ResumeTiming();
    filter(picture);
    benchmark::DoNotOptimize(picture.Row(0));
  }
  // 12,000,000 items an iteration, so the reported rate is pixels per second. iterations() is
  // 64-bit and comes first, which keeps the whole product from overflowing an int.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_MirrorEachRow(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) { rzk::MirrorImage(b, true); });
}
void BM_MirrorRows(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) { rzk::MirrorImage(b, false); });
}
void BM_GrayScale(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) { rzk::GrayScaleRect(b, kWidth, kHeight); });
}
void BM_Tint(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) { rzk::TintImage(b, rzk::RGBToColor(100, 60, 20)); });
}
void BM_Pixelate(benchmark::State& state) {
  const auto side = static_cast<std::uint16_t>(state.range(0));
  OnFreshCopy(state, [side](Bitmap& b) { rzk::PixelateImage(b, side, side); });
}
void BM_Sharpen(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) { rzk::SharpenImage(b, 1.1f); });
}
void BM_Replace(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) {
    // Exact matches are rare: all channels are 10 only in blocks of 16 x 12 pixels along a
    // diagonal, for example x 160 to 175, y 120 to 131, and there only where the noise is 0.
    rzk::ReplaceColorRect(b, kWidth, kHeight, rzk::RGBToColor(10, 10, 10), rzk::RGBToColor(1, 2, 3));
  });
}
void BM_CleanUp(benchmark::State& state) {
  OnFreshCopy(state, [](Bitmap& b) { rzk::CleanUpImage(b, 7); });
}

void BM_ReduceByFour(benchmark::State& state) {
  Bitmap result;
  for (auto _ : state) {
    // The source is const and only read, so this needs neither a fresh copy nor a pause of the
    // timer.
    rzk::ReduceByFour(Photo(), result);
    benchmark::DoNotOptimize(result.Row(0));
  }
}
void BM_Resize(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  Bitmap result;
  for (auto _ : state) {
    rzk::StretchPicture(Photo(), width, height, result);
    benchmark::DoNotOptimize(result.Row(0));
  }
}

void BM_BmpEncode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rzk::EncodeBmp(Photo()));
  // Counts the pixel rows only, while the decoding benchmark counts the whole encoded file.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Photo().Stride()) * kHeight);
}
void BM_BmpDecode(benchmark::State& state) {
  const std::string bytes = rzk::EncodeBmp(Photo());
  for (auto _ : state) benchmark::DoNotOptimize(rzk::DecodeBmp(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Through the file system, as "Открыть файл" and "Сохранить как" do (the write includes its fsync).
std::string BenchFile(const char* name) {
  // The process id keeps two simultaneous runs apart, and the suffix keeps the benchmarks of one
  // run apart.
  return (std::filesystem::temp_directory_path() / (std::string("rzk-bench-") + std::to_string(::getpid()) + name))
      .string();
}
void BM_BmpWriteFile(benchmark::State& state) {
  const std::string path = BenchFile("-w.bmp");
  for (auto _ : state) rzk::WriteBmpFile(path, Photo());
  std::filesystem::remove(path);
}
void BM_BmpReadFile(benchmark::State& state) {
  const std::string path = BenchFile("-r.bmp");
  // Written just before the loop, the file is usually still in the system's cache, so the reads
  // measure little of the disk.
  rzk::WriteBmpFile(path, Photo());
  for (auto _ : state) benchmark::DoNotOptimize(rzk::ReadBmpFile(path));
  std::filesystem::remove(path);
}

void BM_JpegDecode(benchmark::State& state) {
  const std::string jpeg = PhotoJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(rzk::DecodeJpeg(jpeg));
  state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}
// The whole import: decode, encode and write the BMP beside the JPEG.
void BM_JpegToBmpFile(benchmark::State& state) {
  const std::string path = BenchFile("-photo.jpg");
  {
    const std::string jpeg = PhotoJpeg();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(jpeg.data(), 1, jpeg.size(), f);
    // Closing flushes the buffered bytes, which must be in the file before the import opens it by
    // name.
    std::fclose(f);
  }
  for (auto _ : state) benchmark::DoNotOptimize(rzk::JpegToBmpFile(path));
  std::filesystem::remove(rzk::JpegBmpName(path));
  std::filesystem::remove(path);
}

BENCHMARK(BM_MirrorEachRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirrorRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tint)->Unit(benchmark::kMillisecond);
// Side 4 divides the picture evenly; side 32 leaves 24 of the 3000 rows over (93 x 32 = 2976).
BENCHMARK(BM_Pixelate)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceByFour)->Unit(benchmark::kMillisecond);
// Each pair arrives as range(0) and range(1): half and double the sides, so 3 against 48
// megapixels of output.
BENCHMARK(BM_Resize)->Args({2000, 1500})->Args({8000, 6000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpDecode)->Unit(benchmark::kMillisecond);
// Without UseRealTime the iteration count follows CPU time, so waiting for the disk shows only in
// the wall-clock column.
BENCHMARK(BM_BmpWriteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegToBmpFile)->Unit(benchmark::kMillisecond);

}  // namespace
