// Project files of a 1000 x 1000 element mosaic, as one matrix and as 100 matrices of 100 x 100: building and
// writing the file, loading it, and choosing one 100 x 100 matrix. Besides time, each case reports the peak
// resident memory it added (peak_MB, from the kernel's high-water mark reset before every iteration) and that
// peak over the file's size (peak_per_file).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/NumberText.h"
#include "form/ProjectTab.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectLoading.h"
#include "project/ProjectSchema.h"

namespace rzk {
namespace {

constexpr int kSide = 1000;

// kB of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

// Peak resident memory added by what runs between Start() and PeakMb(). Freed heap is handed back first and
// the kernel's high-water mark is reset, so each measurement starts from what is really in use.
class PeakMemory {
 public:
  void Start() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    base_kb_ = StatusKb("VmRSS:");
  }
  double PeakMb() const { return static_cast<double>(StatusKb("VmHWM:") - base_kb_) / 1024.0; }

 private:
  long base_kb_ = 0;
};

// The document that generation makes of a kSide x kSide picture cut into matrices of `block` x `block`.
ProjectDocument BuildMosaic(int block) {
  ProjectDocument doc(schema::kMosaic);
  const auto root = doc.Root();
  doc.SetAttribute(doc.AppendChild(root, schema::fileinfo::kName), schema::fileinfo::kFilename,
                   "C:\\Мозаика\\picture.bmp");
  const auto size = doc.AppendChild(root, schema::matrix_size::kName);
  doc.SetAttribute(size, schema::matrix_size::kXsize, std::to_string(block));
  doc.SetAttribute(size, schema::matrix_size::kYsize, std::to_string(block));
  const auto elem = doc.AppendChild(root, schema::elem_size::kName);
  doc.SetAttribute(elem, schema::elem_size::kExsize, "10");
  doc.SetAttribute(elem, schema::elem_size::kEysize, "10");
  doc.SetAttribute(elem, schema::elem_size::kEzsize, "5");
  doc.SetAttribute(elem, schema::elem_size::kDsize, "1");
  const auto num = doc.AppendChild(root, schema::matrix_num::kName);
  doc.SetAttribute(num, schema::matrix_num::kAllcol, std::to_string((kSide / block) * (kSide / block)));
  doc.SetAttribute(num, schema::matrix_num::kXcol, std::to_string(block));
  doc.SetAttribute(num, schema::matrix_num::kYcol, std::to_string(block));
  const auto portals = doc.AppendChild(root, schema::portals_pallete::kName);
  const auto maps = doc.AppendChild(root, schema::map_pallete::kName);
  for (int p = 1; p <= 8; ++p) {
    const auto portal = doc.AppendChild(portals, schema::portal::kName);
    doc.SetIntAttribute(portal, schema::portal::kPN, p);
    doc.SetIntAttribute(portal, schema::portal::kPR, 30 * p);
    doc.SetIntAttribute(portal, schema::portal::kPG, 255 - 30 * p);
    doc.SetIntAttribute(portal, schema::portal::kPB, 7 * p);
    doc.SetAttribute(portal, schema::portal::kPI, "Цвет " + std::to_string(p));
    const auto map = doc.AppendChild(maps, schema::map::kName);
    doc.SetAttribute(map, schema::map::kPN, std::to_string(p));
    doc.SetIntAttribute(map, schema::map::kRR, 30 * p);
    doc.SetIntAttribute(map, schema::map::kRG, 255 - 30 * p);
    doc.SetIntAttribute(map, schema::map::kRB, 7 * p);
  }
  const auto pole = doc.AppendChild(root, schema::matrix_pole::kName);
  int number = 0;
  for (int mx = 0; mx < kSide / block; ++mx) {
    for (int my = 0; my < kSide / block; ++my) {
      const auto matrix = doc.AppendChild(pole, schema::matrix::kName);
      doc.SetIntAttribute(matrix, schema::matrix::kNumber, ++number);
      for (int i = mx * block; i < (mx + 1) * block; ++i) {
        const auto row = doc.AppendChild(matrix, schema::rowx::kName);
        for (int j = my * block; j < (my + 1) * block; ++j) {
          const auto colx = doc.AppendChild(row, schema::colx::kName);
          doc.SetAttribute(colx, schema::colx::kY, FloatToStr(11.0 * i));
          doc.SetAttribute(colx, schema::colx::kX, FloatToStr(11.0 * j));
          doc.SetAttribute(colx, schema::colx::kNP, std::to_string(1 + (i / 7 + j / 5) % 8));
        }
      }
    }
  }
  return doc;
}

std::string ProjectPath(int block) {
  return (std::filesystem::temp_directory_path() /
          ("rzk_bench_" + std::to_string(::getpid()) + "_" + std::to_string(block) + ".rzk"))
      .string();
}

// The files of the reading cases, written once per process and removed at its end.
struct BenchFiles {
  std::string paths[2];
  ~BenchFiles() {
    std::error_code ignored;
    for (const std::string& path : paths)
      if (!path.empty()) std::filesystem::remove(path, ignored);
  }
};

const std::string& ProjectFile(int block) {
  static BenchFiles files;
  std::string& path = files.paths[block == kSide ? 0 : 1];
  if (path.empty()) {
    path = ProjectPath(block);
    WriteProjectFile(BuildMosaic(block), path);
  }
  return path;
}

void ReportSize(benchmark::State& state, double peak_mb, const std::string& path) {
  const double file_mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = peak_mb;
  state.counters["file_MB"] = file_mb;
  state.counters["peak_per_file"] = peak_mb / file_mb;
}

void BM_BuildAndWriteProject(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const std::string path = ProjectPath(block) + ".out";
  PeakMemory memory;
  double peak = 0;
  for (auto _ : state) {
    memory.Start();
    {
      ProjectDocument doc = BuildMosaic(block);
      WriteProjectFile(doc, path);
      state.counters["document_MB"] = static_cast<double>(doc.MemoryUsed()) / (1024.0 * 1024.0);
    }
    peak = std::max(peak, memory.PeakMb());
  }
  ReportSize(state, peak, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_BuildAndWriteProject)->Arg(kSide)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteProject(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const std::string path = ProjectPath(block) + ".out";
  const ProjectDocument doc = BuildMosaic(block);
  PeakMemory memory;
  double peak = 0;
  for (auto _ : state) {
    memory.Start();
    WriteProjectFile(doc, path);
    peak = std::max(peak, memory.PeakMb());
  }
  ReportSize(state, peak, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteProject)->Arg(kSide)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadProject(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const std::string& path = ProjectFile(block);
  PeakMemory memory;
  double peak = 0;
  for (auto _ : state) {
    memory.Start();
    {
      const auto project = LoadProject(path);
      benchmark::DoNotOptimize(project->matrices.size());
      state.counters["document_MB"] = static_cast<double>(project->document.MemoryUsed()) / (1024.0 * 1024.0);
    }
    peak = std::max(peak, memory.PeakMb());
  }
  ReportSize(state, peak, path);
}
BENCHMARK(BM_LoadProject)->Arg(kSide)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Открыть файл проекта" then the choice of a 100 x 100 matrix, the way the tab does it.
// One element with N distinct attributes (about 10 bytes each): the load must stay linear in N.
void BM_LoadElementWithManyAttributes(benchmark::State& state) {
  std::string bytes = "<mosaic><colx";
  for (std::int64_t i = 0; i < state.range(0); ++i) bytes += " a" + std::to_string(i) + "=\"1\"";
  bytes += "/></mosaic>";
  for (auto _ : state) benchmark::DoNotOptimize(ParseProjectText(bytes, "wide.rzk"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadElementWithManyAttributes)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ChooseMatrix100x100(benchmark::State& state) {
  MotionSettings axes;
  ProjectTab tab{axes};
  tab.OpenProject(ProjectFile(100));
  tab.MatrixList.SetItemIndex(57);
  PeakMemory memory;
  double peak = 0;
  for (auto _ : state) {
    memory.Start();
    tab.ChooseMatrix();
    peak = std::max(peak, memory.PeakMb());
  }
  state.counters["elements"] = static_cast<double>(tab.Work.ElementCount());
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_ChooseMatrix100x100)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace rzk
