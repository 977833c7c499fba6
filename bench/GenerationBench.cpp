// Project generation from a 1000 x 1000 picture of 20 colours into 10 x 10 matrices: 101 x 101 matrices,
// 1 020 100 elements. Measured: building the document alone, and the whole "Генерация проекта" (document,
// file text, save), with the peak memory above what was resident before it and the file's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectGeneration.h"

namespace {

constexpr int kSide = 1000;
constexpr int kColours = 20;

rzk::TColor PaletteColour(int k) { return rzk::RGBToColor(12 * k, 255 - 12 * k, (37 * k) % 256); }

// Each pixel one of the 20 colours, scattered so that neighbours rarely share one.
rzk::GenerationInput BenchInput() {
  rzk::Bitmap picture(kSide, kSide);
  std::uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      picture.SetPixel(x, y, PaletteColour(static_cast<int>((seed >> 16) % kColours)));
    }
  rzk::GenerationInput input;
  input.MXc = input.MYc = "10";
  input.Pxw = input.Pyh = std::to_string(kSide);
  input.Mdx = input.MDy = "10";
  input.MDz = "5";
  input.MDd = "1";
  input.MatrCol = "10201";
  input.picture_file_name = "C:\\mosaics\\bench.bmp";
  input.picture = std::make_shared<const rzk::Bitmap>(std::move(picture));
  for (int k = 0; k < kColours; ++k) {
    input.palette.push_back({PaletteColour(k), std::to_string(k + 1)});
    input.portals.push_back({std::to_string(k + 1), PaletteColour(k), "portal " + std::to_string(k + 1)});
  }
  return input;
}

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix(key);
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
  return 0;
}

// Peak resident memory from now on, above what is resident now (Linux: writing 5 to clear_refs resets the
// high-water mark).
class PeakSinceNow {
 public:
  PeakSinceNow() {
    std::ofstream("/proc/self/clear_refs") << "5";
    base_kb_ = StatusKb("VmRSS:");
  }
  double Mb() const { return static_cast<double>(StatusKb("VmHWM:") - base_kb_) / 1024.0; }

 private:
  long base_kb_ = 0;
};

void BM_GenerateProjectDocument(benchmark::State& state) {
  const rzk::GenerationInput input = BenchInput();
  std::size_t nodes = 0, bytes = 0;
  for (auto _ : state) {
    const rzk::ProjectDocument document = rzk::GenerateProject(input);
    nodes = document.NodeCount();
    bytes = document.MemoryUsed();
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["document_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GenerateProjectDocument)->Unit(benchmark::kMillisecond);

void BM_GenerateAndSaveProject(benchmark::State& state) {
  const rzk::GenerationInput input = BenchInput();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rzk_generation_bench_" + std::to_string(::getpid()) + ".rzk"))
          .string();
  double peak_mb = 0;
  for (auto _ : state) {
    const PeakSinceNow peak;
    rzk::WriteProjectFile(rzk::GenerateProject(input), path);
    peak_mb = std::max(peak_mb, peak.Mb());
  }
  const double file_mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  std::filesystem::remove(path);
  state.counters["file_MB"] = file_mb;
  state.counters["peak_MB"] = peak_mb;
  state.counters["peak_per_file"] = peak_mb / file_mb;
}
BENCHMARK(BM_GenerateAndSaveProject)->Unit(benchmark::kMillisecond);

}  // namespace
