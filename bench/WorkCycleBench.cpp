// The work cycle on the simulated port with no pulse wait (TimeSleep "-1"): what one pass costs on its own,
// and how long a whole 20 x 20 matrix takes to lay on the work thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/NumberText.h"
#include "form/FormModel.h"
#include "form/ProjectTab.h"
#include "form/RunControl.h"
#include "machine/Machine.h"
#include "machine/Motion.h"
#include "profile/PortalTable.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFileWriter.h"
#include "project/RunJournal.h"
#include "project/WorkCycle.h"
#include "support/Mosaic.h"

namespace rzk {
namespace {

constexpr int kPortals = 3;

// A project of one rows x columns matrix whose elements cycle through the three portals.
std::string WriteJob(int rows, int columns) {
  testing::MosaicSpec spec;
  spec.filename = "C:\\bench.bmp";
  spec.xsize = std::to_string(columns);
  spec.ysize = std::to_string(rows);
  spec.portals.clear();
  for (int n = 1; n <= kPortals; ++n)
    spec.portals.push_back({std::to_string(n), std::to_string(80 * n), "40", std::to_string(200 - 50 * n), ""});
  spec.maps.clear();
  testing::MatrixRows matrix(static_cast<std::size_t>(rows),
                             std::vector<std::string>(static_cast<std::size_t>(columns)));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = std::to_string(1 + (i * columns + j) % 3);
  spec.matrices = {matrix};
  const ProjectDocument doc = testing::MakeMosaic(spec);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rzk_bench_" + std::to_string(::getpid()) + "_" + std::to_string(rows) + ".rzk"))
                               .string();
  WriteProjectFile(doc, path);
  return path;
}

// One machine side with the job opened and its matrix chosen; the portals stand beside the matrix.
struct Job {
  Job(int rows, int columns) : path(WriteJob(rows, columns)) {
    form.Start();
    settings.TimeSleep.Set("-1");
    PinSettings& pins = machine.SignalPins;
    const std::pair<ItemList*, const char*> wiring[] = {
        {&pins.XStepPin, "2"},  {&pins.XDirPin, "3"},   {&pins.YStepPin, "4"},  {&pins.YDirPin, "5"},
        {&pins.ZStepPin, "6"},  {&pins.ZDirPin, "7"},   {&pins.Cntrl1Pin, "8"}, {&pins.Cntrl2Pin, "9"},
        {&pins.XKPin, "10"},    {&pins.YKPin, "12"},    {&pins.ZKPin, "13"},    {&pins.EnablePin, "15"},
        {&pins.XDirLevel, "1"}, {&pins.YDirLevel, "1"}, {&pins.ZDirLevel, "1"}, {&pins.Cntrl1Level, "1"}};
    for (auto [box, text] : wiring) box->SetText(text);
    machine.BindSignals();
    portal_table.SetPortalCount(kPortals);
    for (int n = 1; n <= kPortals; ++n) {
      portal_table.Rows.SetCell(PortalTable::kNumberCol, n, IntToStr(n));
      portal_table.Rows.SetCell(PortalTable::kXCol, n, IntToStr(11 * rows + 20));
      portal_table.Rows.SetCell(PortalTable::kYCol, n, IntToStr(40 * n));
      portal_table.Rows.SetCell(PortalTable::kZCol, n, "3");
    }
    tab.OpenProject(path);
    tab.MatrixList.SetItemIndex(0);
    tab.ChooseMatrix();
  }
  ~Job() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  std::string path;
  FormModel form;
  MotionSettings& settings = form.Settings;
  Machine& machine = form.machine;
  Motion& motion = form.motion;
  PortalTable& portal_table = form.portals;
  ProjectTab& tab = form.project;
};

class EndlessRun : public RunThread {
 public:
  void PauseRun() override {}
  void EndRun() override { ended = true; }
  bool ended = false;
};

// Passes per second of the laying pass itself, called back to back on one thread: the cost that the
// busy-wait of TimeSleep adds to.
void BM_MatrixWorkPass(benchmark::State& state) {
  SetDecimalSeparator('.');
  Job job(20, 20);
  EndlessRun thread;
  WorkLabels labels;
  OperatorNotice notice;
  WorkProgress progress;
  WorkCycle cycle(job.motion, job.portal_table, job.tab, labels, notice, progress, thread);
  for (auto _ : state) {
    cycle.MatrixWorkPass();
    if (thread.ended) {  // the matrix is laid: begin it again
      thread.ended = false;
      job.tab.ChooseMatrix();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["tiles"] = static_cast<double>(progress.Read().done);
}
BENCHMARK(BM_MatrixWorkPass);

// A whole 20 x 20 matrix laid through "Старт" on the work thread, from the first pass to "Работа закончена".
// Argument 0: without (0) or with (1) the run journal, which writes three records per tile and flushes them
// to the disk once, in the background; argument 1: the step size in hundredths of a mm (fewer passes per tile
// make the journal's share larger). `journal_wait_ms`: how long the work thread waited for the disk per run,
// the part of the journal's cost that the machine's load does not blur.
void BM_Lay20x20(benchmark::State& state) {
  SetDecimalSeparator('.');
  const bool journalled = state.range(0) != 0;
  const std::string step = "0." + std::string(state.range(1) < 10 ? "0" : "") + std::to_string(state.range(1));
  std::uint64_t passes = 0;
  double waited_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto job = std::make_unique<Job>(20, 20);
    for (TextField* size : {&job->settings.Xd, &job->settings.Yd, &job->settings.Zd}) size->Set(step);
    RunControl& run = job->form.run;
    const std::string journal = job->path + ".journal";
    std::shared_ptr<JournalWriter> writer;
    if (journalled) {
      writer = std::make_shared<JournalWriter>(journal);
      run.SetJournal(writer, BindingOfFile(job->path));
    }
    state.ResumeTiming();
    run.StartRun();
    while (run.CurrentPhase() != RunControl::Phase::Idle) std::this_thread::sleep_for(std::chrono::microseconds(100));
    state.PauseTiming();
    if (run.Progress.Read().done != 400) state.SkipWithError("the matrix was not laid to its end");
    if (journalled && !ReadJournalFile(journal).finished) state.SkipWithError("the journal did not close the run");
    passes += run.Progress.Read().passes;
    if (writer) waited_ms += std::chrono::duration<double, std::milli>(writer->Waited()).count();
    job->machine.THWork.WaitFor();
    std::error_code ignored;
    std::filesystem::remove(journal, ignored);
    state.ResumeTiming();
  }
  state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["journal_wait_ms"] = benchmark::Counter(waited_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Lay20x20)
    ->ArgsProduct({{0, 1}, {10, 50}})
    ->ArgNames({"journal", "step_hundredths"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace rzk
