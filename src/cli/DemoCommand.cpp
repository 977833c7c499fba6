// rzk-cli demo: the whole job without a window. The demo picture made by the program itself is reduced to
// the tile colours of the demo profile, made into a project, and its first matrix laid on the simulated
// machine; the project, the laid matrix and a summary go into the out folder.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Interruption.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"
#include "cli/Command.h"
#include "cli/EdgeLogOption.h"
#include "session/DemoJob.h"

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
        std::cerr << Tr("уложено %1 из %2 плиток; проходов %3",
                        {std::to_string(figures.done), std::to_string(figures.planned), std::to_string(figures.passes)})
                  << "\n";
      }
      return;
    }
    constexpr int kWidth = 30;
    std::string bar(static_cast<std::size_t>(share * kWidth), '#');
    bar.resize(kWidth, '.');
    std::cerr << "\r[" << bar << "] "
              << Tr("%1/%2 плиток; проходов %3",
                    {std::to_string(figures.done), std::to_string(figures.planned), std::to_string(figures.passes)})
              << "   " << std::flush;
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

// A folder that a demonstration may replace: missing, empty, or holding nothing but the files of one.
void RequireDemoFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return;
  if (!std::filesystem::is_directory(folder, error)) throw Error(Tr("\"%1\" не папка", {folder.string()}));
  const std::set<std::string> demo_files = {kDemoPictureFile, kDemoReducedFile, kDemoProjectFile, kDemoLaidFile,
                                            kDemoSummaryFile};
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (!demo_files.count(entry.path().filename().string()))
      throw Error(Tr("В папке \"%1\" есть не только файлы демонстрации (%2): она не будет заменена",
                     {folder.string(), entry.path().filename().string()}));
  if (error) throw Error(Tr("Папка \"%1\" не читается: %2", {folder.string(), SystemErrorText(error.value())}));
}

// The new set, made whole in `staging`, takes the place of `folder` in one step; an old set goes with it.
void PutInPlace(const std::filesystem::path& staging, const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    if (::rename(staging.c_str(), folder.c_str()) != 0)
      throw Error(Tr("Не удаётся переименовать \"%1\" в \"%2\": %3",
                     {staging.string(), folder.string(), SystemErrorText(errno)}));
    return;
  }
  // The two folders trade places, so no moment passes without a whole set at `folder`.
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0)
    throw Error(Tr("Не удаётся поставить \"%1\" на место \"%2\": %3",
                   {staging.string(), folder.string(), SystemErrorText(errno)}));
  std::filesystem::remove_all(staging, error);  // now the old set
}

// Removes the folders that a demonstration killed half-way left beside `target` (their process is gone).
void RemoveAbandonedSets(const std::filesystem::path& parent, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
    const std::string entry_name = entry.path().filename().string();
    if (entry_name.rfind(prefix, 0) != 0) continue;
    int pid = 0;
    if (!TryStrToInt(entry_name.substr(prefix.size()), pid) || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

int RunDemo(std::vector<std::string>& args) {
  const std::optional<std::string> out = TakeOption(args, "--out");
  const std::optional<std::string> profile = TakeOption(args, "--profile");
  const std::optional<std::string> edge_log = TakeEdgeLog(args);
  ExpectNoMore(args);

  // The set is made in a fresh folder beside the out folder and renamed into place only when it is whole:
  // a demonstration that fails half-way leaves the out folder as it was.
  const std::filesystem::path folder = std::filesystem::path(out.value_or("out/demo")).lexically_normal();
  const std::filesystem::path name = folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
  const std::filesystem::path target = folder.filename().empty() ? folder.parent_path() : folder;
  const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
  RequireDemoFolder(target);
  const std::string prefix = "." + name.string() + ".rzk-new-";
  const std::filesystem::path staging = parent / (prefix + std::to_string(::getpid()));
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) throw Error(Tr("Не удаётся создать папку \"%1\": %2", {parent.string(), SystemErrorText(error.value())}));
  RemoveAbandonedSets(parent, prefix);
  TemporaryFileGuard guard(staging.string(), target.string(), true);
  std::filesystem::remove_all(staging, error);

  DemoOptions options;
  options.out_dir = staging.string();
  options.named_dir = target.string();
  options.profile_path = profile ? *profile : FindDemoProfile();
  options.edge_log = edge_log;
  ProgressView view(isatty(STDERR_FILENO) != 0);
  DemoProgress progress;
  progress.stage = [&](const std::string& line) { view.Stage(line); };
  progress.running = [&](const WorkProgress::Figures& figures) { view.Running(figures); };

  DemoResult result;
  try {
    result = RunDemoJob(options, progress);
    PutInPlace(staging, target);
    guard.Completed();
  } catch (...) {
    view.EndBar();
    std::filesystem::remove_all(staging, error);
    throw;
  }
  view.EndBar();
  std::cout << result.shown_summary;
  std::cout << Tr("Файлы: %1 x %2 плиток в %3; проект %4; итог %5",
                  {std::to_string(result.run.laid.picture.Width()), std::to_string(result.run.laid.picture.Height()),
                   result.laid_path, result.project.project_path, result.summary_path})
            << "\n";
  // The demonstration is also a check of the whole pipeline: a matrix laid wrong is a failure.
  return result.run.differing_pixels == 0 && result.run.laid.Clean() ? 0 : 1;
}

const CommandRegistration kDemo{{"demo",
                                 "demo [--out DIR] [--profile FILE.ini] [--edge-log FILE]",
                                 "the whole job on the simulated machine: demo picture, tile colours, project, "
                                 "its first matrix laid; files into DIR (default out/demo)",
                                 &RunDemo,
                                 {{"--out", "DIR",
                                   "the folder for the files, replaced whole when the job is done; "
                                   "default out/demo"},
                                  {"--profile", "FILE.ini", "the machine profile; default the installed demo profile"},
                                  EdgeLogOption()},
                                 "demo --out /tmp/demo"}};

}  // namespace
}  // namespace rzk::cli
