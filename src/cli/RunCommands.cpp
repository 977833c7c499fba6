// rzk-cli run: plays a project's matrix on the simulated machine, as "Старт" on the project tab would, with a
// progress bar on the terminal, and reports what the machine did.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "cli/Command.h"
#include "form/FormModel.h"
#include "imaging/Bitmap.h"
#include "imaging/BmpCodec.h"
#include "machine/PositionDisplay.h"
#include "project/LaidMatrix.h"

namespace rzk::cli {
namespace {

struct Position {
  std::string row, column;
};

// "ROW,COL", both counted from 1.
Position ParsePosition(const std::string& text, const char* option) {
  const std::size_t comma = text.find(',');
  int row = 0, column = 0;
  if (comma == std::string::npos || !TryStrToInt(text.substr(0, comma), row) ||
      !TryStrToInt(text.substr(comma + 1), column))
    throw UsageError(std::string(option) + " wants ROW,COL, not '" + text + "'");
  return {IntToStr(row), IntToStr(column)};
}

std::vector<std::string> ParsePortals(const std::string& text) {
  std::vector<std::string> portals;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = text.find(',', begin);
    const std::string item = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    int n = 0;
    if (!TryStrToInt(item, n)) throw UsageError("--only wants portal numbers P,P,..., not '" + text + "'");
    portals.push_back(IntToStr(n));
    if (comma == std::string::npos) return portals;
    begin = comma + 1;
  }
}

// Chooses `position` in the two lists, refusing one that the matrix lacks.
void ChoosePosition(ItemList& rows, ItemList& columns, const Position& position, const char* option) {
  for (auto [list, text, what] : {std::tuple{&rows, position.row, "ряда"}, {&columns, position.column, "колонки"}}) {
    list->SetText(text);
    if (list->ItemIndex() < 0)
      throw Error(std::string(option) + ": в матрице нет " + what + " " + text + " (есть 1.." +
                  IntToStr(list->Count()) + ")");
  }
}

std::string ColorText(TColor color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

std::string DurationText(double seconds) {
  const long long total = Round(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

void DrawProgress(const WorkProgress::Figures& figures, bool final_line) {
  constexpr int kWidth = 30;
  const double share = figures.planned ? static_cast<double>(figures.done) / static_cast<double>(figures.planned) : 0;
  const int filled = static_cast<int>(share * kWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::cerr << "\r[" << bar << "] " << figures.done << "/" << figures.planned << " элементов, проходов "
            << figures.passes << ", осталось "
            << (figures.seconds_left ? DurationText(*figures.seconds_left) : std::string("--:--:--")) << "   "
            << (final_line ? "\n" : "") << std::flush;
}

// What the command line asks of one run.
struct RunRequest {
  std::string profile;
  int matrix_number = 0;
  std::string matrix;  // as typed, for the message when the project lacks it
  std::optional<Position> start, stop;
  std::optional<std::vector<std::string>> only;
  std::optional<std::string> picture;
  std::optional<std::string> time_sleep;
  bool burn = false;
  std::string project_path;
};

RunRequest ParseRunRequest(std::vector<std::string>& args) {
  const std::optional<std::string> profile = TakeOption(args, "--profile");
  const std::optional<std::string> matrix = TakeOption(args, "--matrix");
  const std::optional<std::string> from = TakeOption(args, "--from");
  const std::optional<std::string> to = TakeOption(args, "--to");
  const std::optional<std::string> only = TakeOption(args, "--only");
  RunRequest request;
  request.picture = TakeOption(args, "--picture");
  request.time_sleep = TakeOption(args, "--time-sleep");
  request.burn = TakeFlag(args, "--burn");
  request.project_path = TakePositional(args, "FILE.rzk");
  ExpectNoMore(args);
  if (!profile) throw UsageError("--profile FILE.ini is missing");
  if (!matrix) throw UsageError("--matrix K is missing");
  request.profile = *profile;
  request.matrix = *matrix;
  if (!TryStrToInt(*matrix, request.matrix_number) || request.matrix_number < 1)
    throw UsageError("--matrix wants a matrix number from 1, not '" + *matrix + "'");
  if (from.has_value() != to.has_value()) throw UsageError("--from and --to go together");
  if (from) request.start = ParsePosition(*from, "--from");
  if (to) request.stop = ParsePosition(*to, "--to");
  if (only) request.only = ParsePortals(*only);
  int pace = 0;
  if (request.time_sleep && !TryStrToInt(*request.time_sleep, pace)) throw UsageError("--time-sleep wants an integer");
  return request;
}

// Starts the simulated machine, loads the profile, opens the project and chooses the matrix, the stretch and the
// portals asked for.
void PrepareRun(FormModel& job, const RunRequest& request) {
  job.Start();
  job.LoadProfile(request.profile);
  // The simulated machine plays as fast as it can unless a pace is asked for.
  job.Settings.TimeSleep.Set(request.time_sleep ? *request.time_sleep : "-1");

  ProjectTab& tab = job.project;
  tab.BitBtn33Click(request.project_path);
  if (request.matrix_number > tab.MatrixList.Count())
    throw Error("В проекте матриц " + IntToStr(tab.MatrixList.Count()) + ", матрицы " + request.matrix + " нет");
  tab.MatrixList.SetItemIndex(request.matrix_number - 1);
  tab.MatrixListClick();
  if (request.start) {
    tab.workFromPosClick();
    ChoosePosition(tab.MRowStart, tab.MColStart, *request.start, "--from");
    ChoosePosition(tab.MRowStop, tab.MColStop, *request.stop, "--to");
  }
  if (request.only) {
    tab.WorkOnlySelectedClick();
    tab.XMLSP.SetItems(*request.only);
  }
  if (request.burn) job.run.FireWorkSelectClick();
}

// Plays the chosen matrix to its end, drawing the progress on a terminal. True when a limit switch stopped it.
bool PlayRun(FormModel& job, const RunRequest& request) {
  RunControl& run = job.run;
  // No box on a terminal: the message is shown, and the run, which the limit paused, ends below.
  run.LimitBox.Subscribe([&] {
    if (const auto text = run.LimitBox.Pending()) {
      std::cerr << "\n" << *text << "\n";
      run.LimitBox.Acknowledge();
    }
  });

  std::cout << job.project.MatrixList.Item(request.matrix_number - 1) << ", элементов "
            << job.project.Work.ElementCount() << ", " << (request.burn ? "выжигание" : "раскладка") << "\n";
  run.BitBtn38Click();
  const bool draw = isatty(STDERR_FILENO) != 0;
  bool paused_by_limit = false;
  while (run.CurrentPhase() != RunControl::Phase::Idle) {
    if (job.machine.THWork.Suspended()) {  // only a limit switch pauses a run that nobody pauses
      paused_by_limit = true;
      run.BitBtn40Click();
      break;
    }
    if (draw) DrawProgress(run.Progress.Read(), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  job.machine.THWork.WaitFor();
  DrawProgress(run.Progress.Read(), true);
  return paused_by_limit;
}

// The figures of the run, each element with where the machine put it, and the laid picture when asked for.
// The matrix as laid, the way round the picture was: a matrix row runs along X and is a column of pixels.
// Tiles are drawn where the simulated machine put them down; holes, which it does not record, where the
// work cycle burnt them.
Bitmap LaidPicture(const FormModel& job, const RunRequest& request) {
  const int row_length = job.project.MColStart.Count();
  const int rows = row_length ? static_cast<int>((job.project.Work.ElementCount() + row_length - 1) / row_length) : 0;
  if (!request.burn) {
    LaidMatrixGeometry geometry;
    geometry.xd = job.Settings.StepSize(Axis::X).Mm();
    geometry.yd = job.Settings.StepSize(Axis::Y).Mm();
    geometry.pitch_x = StrToFloat(job.project.EX.Get()) + StrToFloat(job.project.ED.Get());
    geometry.pitch_y = StrToFloat(job.project.EY.Get()) + StrToFloat(job.project.ED.Get());
    geometry.width = rows;
    geometry.height = row_length;
    return ReadLaidMatrix(job.machine.Simulator()->PutDowns(), job.portals, geometry).picture;
  }
  Bitmap bitmap(std::max(rows, 1), std::max(row_length, 1));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, clWhite);
  for (const WorkMark& mark : job.run.Progress.Marks())
    bitmap.SetPixel(static_cast<int>(mark.index / row_length), static_cast<int>(mark.index % row_length), mark.color);
  return bitmap;
}

void ReportRun(const FormModel& job, const RunRequest& request) {
  // The file before the report: a reader that stops early (| head) must not cost the picture.
  Bitmap picture;
  if (request.picture) {
    picture = LaidPicture(job, request);
    WriteBmpFile(*request.picture, picture);
  }
  const WorkProgress::Figures figures = job.run.Progress.Read();
  const SimulatedMachine& sim = *job.machine.Simulator();
  std::cout << "Элементов выполнено: " << figures.done << " из " << figures.planned << "\n";
  std::cout << "Шагов: X " << sim.StepEdges(Axis::X) << ", Y " << sim.StepEdges(Axis::Y) << ", Z "
            << sim.StepEdges(Axis::Z) << "; проходов " << figures.passes << ", время работы "
            << DurationText(figures.seconds_working) << "\n";
  const MachinePosition& p = job.motion.Position;
  const StepPosition steps = sim.Position();
  std::cout << "Позиция, мм: X " << PositionText(p.PosX.load()) << ", Y " << PositionText(p.PosY.load()) << ", Z "
            << PositionText(p.PosZ.load()) << " (шаги машины " << steps.x << ", " << steps.y << ", " << steps.z
            << ")\n";

  const std::vector<WorkMark> marks = job.run.Progress.Marks();
  const std::vector<PutDown> put_downs = sim.PutDowns();
  const int row_length = job.project.MColStart.Count();
  const double xd = job.Settings.StepSize(Axis::X).Mm(), yd = job.Settings.StepSize(Axis::Y).Mm(),
               zd = job.Settings.StepSize(Axis::Z).Mm();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const WorkMark& mark = marks[i];
    std::cout << (request.burn ? "Отверстие " : "Плитка ") << mark.index << " (ряд " << mark.index / row_length + 1
              << ", колонка " << mark.index % row_length + 1 << "), портал " << mark.P << " " << ColorText(mark.color)
              << ": X " << FloatToStr(mark.X) << ", Y " << FloatToStr(mark.Y);
    if (!request.burn && i < put_downs.size()) {
      const PutDown& put = put_downs[i];
      std::cout << "; машина положила на X " << FloatToStr(put.at.x * xd) << ", Y " << FloatToStr(put.at.y * yd)
                << ", Z " << FloatToStr(put.at.z * zd) << (put.tile_held ? "" : " (захват был пуст)");
    }
    std::cout << "\n";
  }

  if (request.picture)
    std::cout << "Картинка: " << *request.picture << " (" << picture.Width() << " x " << picture.Height() << ")\n";
}

int RunRun(std::vector<std::string>& args) {
  const RunRequest request = ParseRunRequest(args);
  FormModel job;
  PrepareRun(job, request);
  const bool paused_by_limit = PlayRun(job, request);
  ReportRun(job, request);
  if (const std::string error = job.run.RunError(); !error.empty()) {
    std::cerr << "Работа прервана: " << error << "\n";
    return 1;
  }
  if (paused_by_limit) {
    std::cerr << "Работа остановлена концевым выключателем\n";
    return 1;
  }
  return 0;
}

const CommandRegistration kRun{{"run",
                                "run FILE.rzk --profile FILE.ini --matrix K [--burn] [--from ROW,COL --to ROW,COL] "
                                "[--only P,...] [--picture OUT.bmp] [--time-sleep N]",
                                "lay (or burn) matrix K on the simulated machine and report where each tile went",
                                &RunRun}};

}  // namespace
}  // namespace rzk::cli
