// rzk-cli demo: the whole job without a window. The demo picture made by the program itself is reduced to
// the tile colours of the demo profile, made into a project, and its first matrix laid on the simulated
// machine; the project, the laid matrix and a summary go into the out folder.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "cli/Command.h"
#include "form/DemoJob.h"

namespace rzk::cli {
namespace {

// A bar redrawn in place on a terminal; a line at every tenth of the way otherwise, so that a log shows
// progress without thousands of lines.
class ProgressView {
 public:
  explicit ProgressView(bool terminal) : terminal_(terminal) {}

  void Stage(const std::string& line) {
    EndBar();
    std::cerr << line << "\n";
  }

  void Running(const WorkProgress::Figures& figures) {
    const double share =
        figures.planned ? static_cast<double>(figures.done) / static_cast<double>(figures.planned) : 0.0;
    if (!terminal_) {
      const int tenth = static_cast<int>(share * 10);
      if (tenth > last_tenth_) {
        last_tenth_ = tenth;
        std::cerr << "уложено " << figures.done << " из " << figures.planned << " плиток; проходов " << figures.passes
                  << "\n";
      }
      return;
    }
    constexpr int kWidth = 30;
    std::string bar(static_cast<std::size_t>(share * kWidth), '#');
    bar.resize(kWidth, '.');
    std::cerr << "\r[" << bar << "] " << figures.done << "/" << figures.planned << " плиток; проходов "
              << figures.passes << "   " << std::flush;
    bar_open_ = true;
  }

  void EndBar() {
    if (bar_open_) std::cerr << "\n";
    bar_open_ = false;
  }

 private:
  const bool terminal_;
  bool bar_open_ = false;
  int last_tenth_ = 0;
};

int RunDemo(std::vector<std::string>& args) {
  const std::optional<std::string> out = TakeOption(args, "--out");
  const std::optional<std::string> profile = TakeOption(args, "--profile");
  ExpectNoMore(args);

  DemoOptions options;
  options.out_dir = out.value_or("out/demo");
  options.profile_path = profile ? *profile : FindDemoProfile();
  ProgressView view(isatty(STDERR_FILENO) != 0);
  DemoProgress progress;
  progress.stage = [&](const std::string& line) { view.Stage(line); };
  progress.running = [&](const WorkProgress::Figures& figures) { view.Running(figures); };

  DemoResult result;
  try {
    result = RunDemoJob(options, progress);
  } catch (...) {
    view.EndBar();
    throw;
  }
  view.EndBar();
  std::cout << result.summary;
  std::cout << "Файлы: " << result.run.laid.picture.Width() << " x " << result.run.laid.picture.Height() << " плиток в "
            << result.laid_path << "; проект " << result.project.project_path << "; итог " << result.summary_path
            << "\n";
  // The demonstration is also a check of the whole pipeline: a matrix laid wrong is a failure.
  return result.run.differing_pixels == 0 && result.run.laid.Clean() ? 0 : 1;
}

const CommandRegistration kDemo{{"demo", "demo [--out DIR] [--profile FILE.ini]",
                                 "the whole job on the simulated machine: demo picture, tile colours, project, "
                                 "its first matrix laid; files into DIR (default out/demo)",
                                 &RunDemo}};

}  // namespace
}  // namespace rzk::cli
