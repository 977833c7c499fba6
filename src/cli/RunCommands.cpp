// rzk-cli run: plays a project's matrix on the simulated machine, as "Старт" on the project tab would, with a
// progress bar on the terminal, and reports what the machine did.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Interruption.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "cli/Command.h"
#include "cli/EdgeLogOption.h"
#include "form/BusyWaitRate.h"
#include "form/FilesOfAnyMachine.h"
#include "form/FormModel.h"
#include "form/RunResume.h"
#include "host/ThreadComponent.h"
#include "imaging/Bitmap.h"
#include "imaging/BmpCodec.h"
#include "machine/PositionDisplay.h"
#include "project/LaidMatrix.h"
#include "project/RunJournal.h"
#include "session/RunSession.h"
#include "session/SimulatedPlay.h"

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
  const char* const row_missing = TrMark("%1: в матрице нет ряда %2 (есть 1..%3)");
  const char* const column_missing = TrMark("%1: в матрице нет колонки %2 (есть 1..%3)");
  for (auto [list, text, missing] :
       {std::tuple{&rows, position.row, row_missing}, {&columns, position.column, column_missing}}) {
    list->SetText(text);
    if (list->ItemIndex() < 0) throw Error(Tr(missing, {option, text, IntToStr(list->Count())}));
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
  std::cerr << "\r[" << bar << "] "
            << Tr("%1/%2 элементов; проходов %3; осталось %4",
                  {std::to_string(figures.done), std::to_string(figures.planned), std::to_string(figures.passes),
                   figures.seconds_left ? DurationText(*figures.seconds_left) : std::string("--:--:--")})
            << "   " << (final_line ? "\n" : "") << std::flush;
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
  bool realtime = false;
  std::string project_path;
  // The journal: on by default when it can lie beside the project, forced on (in the state folder if need be)
  // by --journal, off with --no-journal.
  bool journal_asked = false;
  bool no_journal = false;
  bool resume = false;
  bool new_run = false;            // the table was cleared: a new run even over an unfinished one's tiles
  bool set_journal_aside = false;  // only that: the journal is renamed, nothing moves
  UnconfirmedAnswer unconfirmed = UnconfirmedAnswer::None;
  std::optional<std::string> sim_state;
  std::optional<std::string> edge_log;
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
  request.realtime = TakeFlag(args, "--realtime");
  request.journal_asked = TakeFlag(args, "--journal");
  request.no_journal = TakeFlag(args, "--no-journal");
  request.resume = TakeFlag(args, "--resume");
  request.new_run = TakeFlag(args, "--new-run");
  request.set_journal_aside = TakeFlag(args, "--set-journal-aside");
  const std::optional<std::string> unconfirmed = TakeOption(args, "--unconfirmed");
  request.sim_state = TakeOption(args, "--sim-state");
  request.edge_log = TakeEdgeLog(args);
  request.project_path = TakePositional(args, "FILE.rzk");
  ExpectNoMore(args);
  if (request.set_journal_aside) {
    if (matrix || from || to || only || request.burn || request.resume || unconfirmed || request.no_journal ||
        request.picture || request.time_sleep || request.sim_state || request.new_run || request.edge_log)
      throw UsageError("--set-journal-aside goes alone with FILE.rzk (and --profile, --journal)");
    return request;
  }
  if (!profile) throw UsageError("--profile FILE.ini is missing");
  request.profile = *profile;
  if (request.journal_asked && request.no_journal) throw UsageError("--journal and --no-journal exclude each other");
  if (unconfirmed) {
    if (!request.resume) throw UsageError("--unconfirmed goes with --resume");
    if (*unconfirmed == "lay") {
      request.unconfirmed = UnconfirmedAnswer::LayAgain;
    } else if (*unconfirmed == "down") {
      request.unconfirmed = UnconfirmedAnswer::CountAsDown;
    } else {
      throw UsageError("--unconfirmed wants lay or down, not '" + *unconfirmed + "'");
    }
  }
  int pace = 0;
  if (request.time_sleep && !TryStrToInt(*request.time_sleep, pace)) throw UsageError("--time-sleep wants an integer");
  if (request.resume) {
    // The run goes on as it was started: everything else comes from the journal.
    if (matrix || from || to || only || request.burn)
      throw UsageError("--resume takes the matrix, the work kind, the portals and the positions from the journal");
    if (request.no_journal) throw UsageError("--resume needs the journal");
    if (request.new_run) throw UsageError("--resume and --new-run exclude each other");
    return request;
  }
  if (!matrix) throw UsageError("--matrix K is missing");
  request.matrix = *matrix;
  if (!TryStrToInt(*matrix, request.matrix_number) || request.matrix_number < 1)
    throw UsageError("--matrix wants a matrix number from 1, not '" + *matrix + "'");
  if (from.has_value() != to.has_value()) throw UsageError("--from and --to go together");
  if (from) request.start = ParsePosition(*from, "--from");
  if (to) request.stop = ParsePosition(*to, "--to");
  if (only) request.only = ParsePortals(*only);
  return request;
}

// What a run keeps besides the form: destroyed before it, so the table file writes where the head is while the
// machine is still there.
struct KeptState {
  explicit KeptState(FormModel& job) : session(job.project, job.run) {}
  std::unique_ptr<EdgeLogFile> edge_log;
  RunSession session;
  SimulatedPlay play;
};

// The exit code of a run that cannot go on without the operator's word: on the element in doubt of a resume,
// or whether the table was cleared for a new run over an unfinished one.
constexpr int kExitUnconfirmed = 3;

// "rzk-cli run FILE --profile INI [--sim-state FILE] --resume": how the operator goes on with the run.
std::string ResumeCommand(const RunRequest& request) {
  std::string command = "rzk-cli run " + request.project_path + " --profile " + request.profile;
  if (request.sim_state) command += " --sim-state " + *request.sim_state;
  return command + " --resume";
}

// Opens the journal as the command line asks and says where it is kept, or why it is not.
JournalOpening OpenJournal(KeptState& kept, const RunRequest& request) {
  JournalWish wish;
  wish.forced = request.journal_asked;
  wish.off = request.no_journal;
  wish.resume = request.resume;
  wish.new_run = request.new_run;
  const JournalOpening opening = kept.session.OpenJournal(request.project_path, wish);
  if (request.no_journal) return opening;
  if (!opening.kept) {
    std::cerr << Tr("Папка проекта закрыта для записи: журнал работы не ведётся, и прерванную работу нельзя будет "
                    "продолжить (--journal ведёт его в %1)",
                    {opening.path})
              << "\n";
    return opening;
  }
  if (!opening.beside)
    std::cerr << Tr("Папка проекта закрыта для записи: журнал работы ведётся в %1", {opening.path}) << "\n";
  if (opening.torn_line)
    std::cerr << Tr("Последняя строка журнала (%1) оборвана и не учтена", {std::to_string(opening.torn_line)}) << "\n";
  return opening;
}

// Sets the tab for the journal's unfinished run. Returns an exit code when the run does not start.
std::optional<int> PrepareResume(KeptState& kept, const RunRequest& request, const JournalOpening& journal) {
  const ResumePreparation resume = kept.session.PrepareResume(journal.reading, request.unconfirmed);
  if (!resume.damage.empty()) std::cerr << resume.damage << "\n";
  switch (resume.outcome) {
    case ResumePreparation::Outcome::NoRun:
      throw Error(Tr("В журнале работы \"%1\" нет ни одной работы", {journal.path}));
    case ResumePreparation::Outcome::NothingLeft:
      std::cout << Tr("Незаконченной работы в журнале нет: продолжать нечего") << "\n";
      return 0;
    case ResumePreparation::Outcome::NeedsAnswer:
      std::cerr << resume.doubt << ".\n"
                << Tr("Посмотрите на стол и запустите снова с --unconfirmed lay (положить снова) или --unconfirmed "
                      "down (считать положенной)")
                << "\n";
      return kExitUnconfirmed;
    case ResumePreparation::Outcome::Found:  // FindResume's alone: PrepareResume goes on from it
    case ResumePreparation::Outcome::Ready:
      break;
  }
  if (!resume.profile_notice.empty()) std::cerr << resume.profile_notice << "\n";
  std::cout << resume.caption << "\n";
  for (const std::string& line : resume.details) std::cout << "  " << line << "\n";
  return std::nullopt;
}

// Starts the simulated machine, loads the profile, opens the project and chooses the matrix, the stretch and the
// portals asked for, or those of the journal's unfinished run. Returns an exit code when the run does not start.
std::optional<int> PrepareRun(FormModel& job, KeptState& kept, const RunRequest& request) {
  kept.edge_log = StartEdgeLog(request.edge_log, job.controller);
  job.Start();
  if (request.realtime) job.machine.SetRealTimeStepping(true);
  LoadProfileOfAnyMachine(job.controller, request.profile);
  // Simulated motors count each wait as the profile's TimeSleep at this processor's loop rate.
  const std::string profile_time_sleep = job.Settings.TimeSleep.Get();
  kept.play = PlayOnSimulatedTime(job.controller, request.profile, [&] {
    return static_cast<double>(std::max(StrToInt(profile_time_sleep), -1) + 1LL) /
           MeasureBusyWaitIterationsPerMicrosecond();
  });
  if (!kept.play.OnSimulatedTime()) TimeCyclesWaits(kept.edge_log.get(), job.controller, profile_time_sleep);
  // The simulated machine plays as fast as it can unless a pace is asked for.
  job.Settings.TimeSleep.Set(request.time_sleep ? *request.time_sleep : "-1");
  if (request.time_sleep) job.motion.Pacer.SetClockOnly(false);
  if (request.sim_state) kept.session.KeepSimulatedTable(job.controller, *request.sim_state);

  ProjectTab& tab = job.project;
  OpenProjectOfAnyMachine(tab, request.project_path);
  const JournalOpening journal = OpenJournal(kept, request);
  if (request.resume) return PrepareResume(kept, request, journal);
  if (request.matrix_number > tab.MatrixList.Count())
    throw UsageError(Tr("В проекте матриц %1, матрицы %2 нет", {IntToStr(tab.MatrixList.Count()), request.matrix}));
  tab.MatrixList.SetItemIndex(request.matrix_number - 1);
  const std::size_t told = tab.Memo3.Count();
  tab.ChooseMatrix();
  // The choice's warnings (tiles beyond the travel, which a stretch may never reach).
  for (std::size_t k = told; k < tab.Memo3.Count(); ++k) std::cerr << tab.Memo3.Line(k) << "\n";
  if (request.start) {
    tab.WorkFromStartToStop();
    ChoosePosition(tab.MRowStart, tab.MColStart, *request.start, "--from");
    ChoosePosition(tab.MRowStop, tab.MColStop, *request.stop, "--to");
    // The cycle stops only when it comes to the stop position: one behind the start is never reached.
    if (job.run.Cycle.StartElementIndex() > job.run.Cycle.StopElementIndex())
      throw UsageError("--from " + request.start->row + "," + request.start->column + " lies after --to " +
                       request.stop->row + "," + request.stop->column);
  }
  if (request.only) {
    tab.WorkOnlySelectedPortals();
    tab.XMLSP.SetItems(*request.only);
    for (const std::string& portal : *request.only)
      if (tab.PortalNotListed(StrToInt(portal)))
        std::cerr << Tr("--only: портала %1 в матрице нет, его элементов работа не коснётся", {portal}) << "\n";
  }

  if (request.burn) job.run.ChooseBurning();
  return std::nullopt;
}

struct PlayOutcome {
  bool paused_by_limit = false;
  int signal = 0;  // the signal that stopped the run at a safe point, 0 for none
};

// A second signal ends the program at once: the journal is told that nobody knows where the tile in hand is,
// and the operator which element that is and how to go on.
void NoteElementInHandUnknown(FormModel& job, KeptState& kept, const RunRequest& request) {
  const StopPlace place = kept.session.ElementInHandUnknown();
  const std::string number = std::to_string(place.element), row = std::to_string(place.row),
                    column = std::to_string(place.column);
  std::string line =
      place.tile_in_hand
          ? Tr("Остановлено сразу на элементе %1 (ряд %2, колонка %3) с плиткой в захвате: положена ли она, "
               "неизвестно",
               {number, row, column})
          : Tr("Остановлено сразу на элементе %1 (ряд %2, колонка %3)", {number, row, column});
  if (job.run.Journal()) line = Tr("%1; продолжить: %2", {line, ResumeCommand(request)});
  line = "\n" + line + "\n";
  // The signal thread writes straight to the descriptor: the program ends right after.
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

// Plays the chosen matrix to its end, drawing the progress on a terminal. The first SIGINT or SIGTERM lets the
// element in hand be finished (put down, or put back in its portal) and ends the run with Z at the travel height.
PlayOutcome PlayRun(FormModel& job, KeptState& kept, const RunRequest& request) {
  RunControl& run = job.run;
  // No box on a terminal: the message is shown, and the run, which the limit paused, ends below.
  run.LimitBox.Subscribe([&] {
    if (const auto text = run.LimitBox.Pending()) {
      std::cerr << "\n" << Translated(*text) << "\n";
      run.LimitBox.Acknowledge();
    }
  });

  const std::string matrix = Translated(job.project.MatrixList.Item(request.matrix_number - 1));
  const std::string elements = std::to_string(job.project.Work.ElementCount());
  std::cout << (request.burn ? Tr("%1; элементов %2; выжигание", {matrix, elements})
                             : Tr("%1; элементов %2; раскладка", {matrix, elements}))
            << "\n";
  PlayOutcome outcome;
  const std::string number = IntToStr(request.matrix_number);
  const StopAtSafePoint safe_point(
      request.burn ? Tr("выжигание матрицы %1", {number}) : Tr("раскладка матрицы %1", {number}),
      [&job, &kept, &request] { NoteElementInHandUnknown(job, kept, request); });
  kept.session.Begin();
  const bool draw = isatty(STDERR_FILENO) != 0;
  // What the stepping threads say about real time goes to the window's log there; here to the terminal.
  std::size_t notices_shown = 0;
  const auto show_notices = [&] {
    const std::vector<std::string> notices = RealTimeNotices();
    for (; notices_shown < notices.size(); ++notices_shown)
      std::cerr << (draw ? "\n" : "") << notices[notices_shown] << "\n";
  };
  auto shown = std::chrono::steady_clock::now();
  while (run.CurrentPhase() != RunControl::Phase::Idle) {
    show_notices();
    if (StopRequested() && !outcome.signal) {
      outcome.signal = StopSignal();
      kept.session.EndAfterElement();
      std::cerr << "\n" << Tr("Заканчиваем элемент в работе; повторный сигнал остановит работу сразу") << "\n";
    }
    if (job.machine.THWork.Suspended()) {  // only a limit switch pauses a run that nobody pauses
      outcome.paused_by_limit = true;
      kept.session.Stop();
      break;
    }
    if (draw && std::chrono::steady_clock::now() - shown >= std::chrono::milliseconds(100)) {
      DrawProgress(run.Progress.Read(), false);
      shown = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  job.machine.THWork.WaitFor();
  show_notices();
  DrawProgress(run.Progress.Read(), true);
  return outcome;
}

// "Остановлено на элементе N из M (ряд R, колонка C); продолжить: rzk-cli run ... --resume".
void ReportStop(const FormModel& job, const KeptState& kept, const RunRequest& request) {
  const StopPlace place = kept.session.StoppedAt();
  const std::string stopped = Tr("Остановлено на элементе %1 из %2 (ряд %3, колонка %4)",
                                 {std::to_string(place.element), std::to_string(place.of), std::to_string(place.row),
                                  std::to_string(place.column)});
  if (!job.run.Journal()) {
    std::cout << stopped << "\n";
    return;
  }
  std::cout << Tr("%1; продолжить: %2", {stopped, ResumeCommand(request)}) << "\n";
}

// The figures of the run, each element with where the machine put it, and the laid picture when asked for.
// The matrix as laid, the way round the picture was: a matrix row runs along X and is a column of pixels.
// Tiles are drawn where the simulated machine put them down; holes, which it does not record, where the
// work cycle burnt them.
// A resumed run is drawn whole: the tiles of earlier processes from the simulated table that --sim-state keeps,
// or else from the journal's account of them.
Bitmap LaidPicture(const FormModel& job, const KeptState& kept, const RunRequest& request) {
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
    const SimulatedTableFile* table = kept.session.Table();
    std::vector<PutDown> put_downs = table ? table->Before().put_downs : std::vector<PutDown>{};
    const std::vector<PutDown> own = job.Simulator()->PutDowns();
    put_downs.insert(put_downs.end(), own.begin(), own.end());
    LaidMatrix laid = ReadLaidMatrix(put_downs, job.portals, geometry);
    if (!table) {
      const std::vector<WorkMark> earlier = job.run.Progress.Marks();
      for (std::size_t k = 0; k < kept.session.EarlierMarks() && k < earlier.size(); ++k) {
        const int x = static_cast<int>(earlier[k].index) / row_length,
                  y = static_cast<int>(earlier[k].index) % row_length;
        if (!laid.covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(x)])
          laid.picture.SetPixel(x, y, earlier[k].color);
      }
    }
    return laid.picture;
  }
  Bitmap bitmap(std::max(rows, 1), std::max(row_length, 1));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, clWhite);
  for (const WorkMark& mark : job.run.Progress.Marks())
    bitmap.SetPixel(static_cast<int>(mark.index / row_length), static_cast<int>(mark.index % row_length), mark.color);
  return bitmap;
}

void ReportRun(const FormModel& job, const KeptState& kept, const RunRequest& request) {
  const SimulatedPlay& play = kept.play;
  // The file before the report: a reader that stops early (| head) must not cost the picture.
  Bitmap picture;
  if (request.picture) {
    picture = LaidPicture(job, kept, request);
    WriteBmpFile(*request.picture, picture);
  }
  const WorkProgress::Figures figures = job.run.Progress.Read();
  const SimulatedMachine& sim = *job.Simulator();
  std::cout << Tr("Элементов выполнено: %1 из %2", {std::to_string(figures.done), std::to_string(figures.planned)})
            << "\n";
  std::cout << Tr("Шагов: X %1; Y %2; Z %3; проходов %4; время работы %5",
                  {std::to_string(sim.StepEdges(Axis::X)), std::to_string(sim.StepEdges(Axis::Y)),
                   std::to_string(sim.StepEdges(Axis::Z)), std::to_string(figures.passes),
                   DurationText(figures.seconds_working)})
            << "\n";
  const MachinePosition& p = job.motion.Position;
  const StepPosition steps = sim.Position();
  std::cout << Tr("Позиция, мм: X %1; Y %2; Z %3 (шаги машины %4; %5; %6)",
                  {PositionText(p.PosX.load()), PositionText(p.PosY.load()), PositionText(p.PosZ.load()),
                   std::to_string(steps.x), std::to_string(steps.y), std::to_string(steps.z)})
            << "\n";

  // The tiles of this process: the machine's account of the earlier ones is in the simulated table.
  const std::vector<WorkMark> marks = job.run.Progress.MarksFrom(kept.session.EarlierMarks());
  const std::vector<PutDown> put_downs = sim.PutDowns();
  const int row_length = job.project.MColStart.Count();
  const double xd = job.Settings.StepSize(Axis::X).Mm(), yd = job.Settings.StepSize(Axis::Y).Mm(),
               zd = job.Settings.StepSize(Axis::Z).Mm();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const WorkMark& mark = marks[i];
    const std::string index = std::to_string(mark.index), row = std::to_string(mark.index / row_length + 1),
                      column = std::to_string(mark.index % row_length + 1), portal = std::to_string(mark.P),
                      colour = ColorText(mark.color), x = FloatToStr(mark.X), y = FloatToStr(mark.Y);
    if (request.burn) {
      std::cout << Tr("Отверстие %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7",
                      {index, row, column, portal, colour, x, y});
    } else if (i >= put_downs.size()) {
      std::cout << Tr("Плитка %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7",
                      {index, row, column, portal, colour, x, y});
    } else {
      const PutDown& put = put_downs[i];
      const char* const laid =
          put.tile_held
              ? TrMark("Плитка %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7; машина положила на X %8; Y %9; Z %10")
              : TrMark(
                    "Плитка %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7; машина положила на X %8; Y %9; Z %10 "
                    "(захват был пуст)");
      std::cout << Tr(laid, {index, row, column, portal, colour, x, y, FloatToStr(put.at.x * xd),
                             FloatToStr(put.at.y * yd), FloatToStr(put.at.z * zd)});
    }
    std::cout << "\n";
  }

  if (play.OnSimulatedTime()) {
    const SimulatedOutcome outcome = ReadSimulatedOutcome(sim);
    std::cout << Tr("Время на станке по имитации: %1", {DurationText(outcome.seconds)}) << "\n";
    if (play.motors) std::cout << LostStepsLine(outcome) << "\n";
  }
  if (request.picture)
    std::cout << Tr("Картинка: %1 (%2 x %3)",
                    {*request.picture, std::to_string(picture.Width()), std::to_string(picture.Height())})
              << "\n";
}

// Moves the project's journal aside, kept whole under a new name, so that the next run begins a fresh one.
int SetJournalAsideOf(const RunRequest& request) {
  const JournalLocation where = JournalLocationFor(request.project_path);
  if (!FileExists(where.path)) throw Error(Tr("Журнала работы \"%1\" нет: откладывать нечего", {where.path}));
  std::cout << Tr("Журнал работы отложен: %1", {SetJournalAside(where.path)}) << "\n";
  return 0;
}

int RunRun(std::vector<std::string>& args) {
  RunRequest request = ParseRunRequest(args);
  if (request.set_journal_aside) return SetJournalAsideOf(request);
  FormModel job;
  KeptState kept(job);
  if (const std::optional<int> code = PrepareRun(job, kept, request)) return *code;
  // A resume takes its matrix and work kind from the journal.
  request.matrix_number = job.project.MatrixList.ItemIndex() + 1;
  request.burn = job.run.FireWorkSelect.Get();
  // The files the run writes are checked before anything moves: a picture refused at the end would cost the run.
  if (request.picture) CheckFileCanBeWritten(*request.picture);
  PlayOutcome outcome;
  try {
    outcome = PlayRun(job, kept, request);
  } catch (const UnfinishedRunInTheWay& refused) {
    // Nothing has moved: the tiles of that run stay where they are, and the run can still be gone on with.
    std::cerr << refused.what() << ".\n"
              << Tr("Продолжить её: %1; начать заново, если стол очищен: добавьте --new-run", {ResumeCommand(request)})
              << "\n";
    return kExitUnconfirmed;
  }
  if (kept.edge_log) kept.edge_log->Finish();
  ReportRun(job, kept, request);
  if (const std::string error = job.run.RunError(); !error.empty()) {
    std::cerr << Tr("Работа прервана: %1", {Translated(error)}) << "\n";
    return 1;
  }
  if (outcome.signal) {
    ReportStop(job, kept, request);
    return 128 + outcome.signal;
  }
  if (outcome.paused_by_limit) {
    std::cerr << Tr("Работа остановлена концевым выключателем") << "\n";
    return 1;
  }
  return 0;
}

const CommandRegistration kRun{
    {"run",
     "run FILE.rzk --profile FILE.ini --matrix K [--burn] [--from ROW,COL --to ROW,COL] "
     "[--only P,...] [--picture OUT.bmp] [--time-sleep N] [--realtime] [--journal | --no-journal] "
     "[--new-run] [--sim-state FILE] [--edge-log FILE]\n"
     "  run FILE.rzk --profile FILE.ini --resume [--unconfirmed lay|down] [--sim-state FILE] [--edge-log FILE]\n"
     "  run FILE.rzk --profile FILE.ini --set-journal-aside",
     "lay (or burn) matrix K on the simulated machine and report where each tile went; the "
     "run journal beside the project lets a run cut short go on with --resume, and a new run over "
     "its tiles is refused unless --new-run says the table was cleared",
     &RunRun,
     {{"--profile", "FILE.ini", "the machine profile (required)"},
      {"--matrix", "K", "the matrix to lay, counted from 1 (required unless --resume)"},
      {"--burn", "", "burn the matrix's pattern instead of laying tiles"},
      {"--from", "ROW,COL",
       "with --to: work only from this element of the matrix, counted from 1; default "
       "the whole matrix"},
      {"--to", "ROW,COL", "with --from: the last element to work"},
      {"--only", "P,...", "lay only the tiles of these portal numbers; default every portal"},
      {"--picture", "OUT.bmp", "write the matrix as laid, one pixel per element"},
      TimeSleepOption("none: the simulated machine runs as fast as it can"),
      {"--realtime", "", "ask the system for real-time scheduling of the stepping threads"},
      {"--journal", "",
       "keep the run journal even where it cannot lie beside the project (then in "
       "~/.local/state/rzk/); default: beside the project when its folder is writable"},
      {"--no-journal", "", "keep no journal (the run cannot be resumed)"},
      {"--new-run", "", "the table was cleared: start anew over an unfinished run's tiles"},
      {"--resume", "", "go on with the journal's unfinished run, its matrix and positions"},
      {"--unconfirmed", "lay|down",
       "with --resume, the element whose laying was not confirmed: lay it "
       "again, or count it as down"},
      {"--set-journal-aside", "",
       "rename the journal aside, kept whole, so that the next run begins a "
       "fresh one; nothing moves"},
      {"--sim-state", "FILE",
       "keep the simulated table in FILE: the head starts where it last stood and "
       "laid tiles stay"},
      EdgeLogOption()},
     "run wall.rzk --profile machine.ini --matrix 1 --picture laid.bmp"}};

}  // namespace
}  // namespace rzk::cli
