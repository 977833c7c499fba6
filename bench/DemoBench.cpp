// The demonstration job in its two halves: preparing the project (profile, reduction to the tile colours,
// palette, generation, loading, matrix choice) for the 24 x 16 demo picture, and laying a small matrix on the
// simulated machine with no pulse wait, reported per tile. The whole demonstration is the two with 384 tiles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "imaging/Bitmap.h"
#include "session/DemoJob.h"

namespace rzk {
namespace {

const std::string kDemoProfile = std::string(RZK_SOURCE_DIR) + "/data/profiles/demo.ini";

std::string ScratchFolder() {
  return (std::filesystem::temp_directory_path() / ("rzk_demo_bench_" + std::to_string(::getpid()))).string();
}

DemoOptions Options() {
  DemoOptions options;
  options.profile_path = kDemoProfile;
  options.out_dir = ScratchFolder();
  options.iterations_per_us = 1000;  // not measured: the benchmark times the job, not the loop
  return options;
}

void BM_PrepareDemoProject(benchmark::State& state) {
  const DemoOptions options = Options();
  for (auto _ : state) {
    FormModel form;
    form.Start();
    benchmark::DoNotOptimize(PrepareDemoProject(form, form.digitisation, options));
  }
  std::filesystem::remove_all(options.out_dir);
}
BENCHMARK(BM_PrepareDemoProject)->Unit(benchmark::kMillisecond);

// A 4 x 4 picture of two colours: sixteen tiles fetched from the portals at Y 380 mm in steps of 0.05 mm.
void BM_PlayDemoMatrix(benchmark::State& state) {
  DemoOptions options = Options();
  Bitmap picture(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture.SetPixel(x, y, (x + y) % 2 ? RGBToColor(230, 40, 30) : RGBToColor(50, 90, 215));
  options.picture = picture;
  std::uint64_t passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FormModel form;
    form.Start();
    const DemoProject project = PrepareDemoProject(form, form.digitisation, options);
    RunSession session(form.project, form.run);
    state.ResumeTiming();
    passes += PlayDemoMatrix(form, session, project, options).passes;
  }
  state.SetItemsProcessed(state.iterations() * 16);
  state.counters["passes_per_s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(options.out_dir);
}
BENCHMARK(BM_PlayDemoMatrix)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rzk
