/*
 * Runs a whole demonstration, from a picture to a tile matrix laid on the simulated machine and
 * checked against that picture. PrepareDemoProject drives the form's tabs in order: profile,
 * colour reduction, palette and portals, digitisation, then the project with its first matrix
 * chosen. PlayDemoMatrix plays that matrix and reads the simulator's record, and DemoSummaryText
 * words the figures. The stages share the FormModel, so playing depends on the settings and the
 * matrix choice that preparation left there. A stage that cannot go on throws an Error, which ends
 * the job.
 */
#include "session/DemoJob.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"
#include "form/BusyWaitRate.h"
#include "form/FilesOfAnyMachine.h"
#include "form/PortalsByOwnColour.h"
#include "imaging/BmpCodec.h"
#include "imaging/TileReduction.h"
#include "project/DemoPicture.h"
#include "sim/EdgeLog.h"

namespace rzk {

namespace {

using Clock = std::chrono::steady_clock;

void Say(const DemoProgress& progress, const std::string& line) {
  if (progress.stage) progress.stage(line);
}

std::string InFolder(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

// The folder that messages and results name, which may differ from out_dir, where the files are
// written. Without one of its own it is out_dir.
const std::string& NamedDir(const DemoOptions& options) {
  return options.named_dir.empty() ? options.out_dir : options.named_dir;
}

std::size_t CountColours(const Bitmap& picture) {
  std::set<TColor> colours;
  // The mask drops the top byte of TColor, so pixels that differ only there count as one colour.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y) & 0xFFFFFFu);
  return colours.size();
}

// Puts a setting back as it was when the scope ends, however it ends.
class TextFieldScope {
 public:
  // The old text is saved in the initialiser list, before the body overwrites it. The field is
  // held by reference and must outlive the scope.
  TextFieldScope(TextField& field, const std::string& value) : field_(field), saved_(field.Get()) { field_.Set(value); }
  ~TextFieldScope() { field_.Set(saved_); }
  TextFieldScope(const TextFieldScope&) = delete;
  TextFieldScope& operator=(const TextFieldScope&) = delete;

 private:
  TextField& field_;
  const std::string saved_;
};

// The climb formula of the header holds only while every Z move below the travel height is a descent.
void RequireTravelHeightAboveAll(FormModel& form) {
  const ProjectTab& tab = form.project;
  const int flat_level = StrToInt(tab.FlatLevel.Get());
  // The release height is compared after rounding to whole millimetres. A height equal to
  // FlatLevel passes, here and in the checks below.
  const double release = static_cast<double>(Round(StrToFloat(tab.EZ.Get())));
  if (release > flat_level)
    throw Error(Tr("Высота перемещения FlatLevel %1 мм ниже высоты укладки %2 мм",
                   {IntToStr(flat_level), FloatToStr(release)}));
  if (form.Position.PosZ.load() > flat_level)
    throw Error(Tr("Головка стоит выше высоты перемещения FlatLevel %1 мм", {IntToStr(flat_level)}));
  for (const std::string& item : tab.XMLP.Items()) {
    // An XMLP item is first mapped to the project's portal number, and it is the row of that
    // number that holds the pick-up Z.
    const PortalNumber number = tab.ProjectPortalNumber(PortalNumber(StrToInt(item)));
    if (number.value < 1) continue;  // the pass reports it
    const double z = StrToFloat(form.portals.Rows.Cell(PortalTable::kZCol, RowOfPortal(number).value));
    if (z > flat_level)
      throw Error(Tr("Высота перемещения FlatLevel %1 мм ниже портала %2 (Z %3 мм)",
                     {IntToStr(flat_level), item, FloatToStr(z)}));
  }
}

std::string DurationText(double seconds) {
  // Rounds to whole seconds before splitting, so the parts always agree: 3725.4 s becomes 3725 and
  // reads 1:02:05. Hours are not limited to two digits.
  const long long total = Round(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

std::string ColourText(TColor colour) {
  // Eight bytes hold the hash sign, six hex digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

// `value` with at most `decimals` digits after the separator.
std::string Rounded(double value, int decimals) {
  // 12.345 with one decimal is scaled to 123.45, rounded to 123 and divided back to 12.3.
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return FloatToStr(static_cast<double>(Round(value * scale)) / scale);
}

}  // namespace

// Leaves the form with the first matrix of a newly generated project chosen, which is the state
// PlayDemoMatrix starts from. The returned project keeps the reduced picture, against which the
// laid tiles are compared later.
DemoProject PrepareDemoProject(FormModel& form, DigitisationTab& digitisation, const DemoOptions& options,
                               const DemoProgress& progress) {
  if (options.out_dir.empty()) throw Error(Tr("Не задана папка для результатов демонстрации"));

  Say(progress, Tr("Профиль станка: %1", {options.profile_path}));
  // Comes before the reduction, which takes its target colours from the form's portals.
  LoadProfileOfAnyMachine(form.controller, options.profile_path);

  DemoProject made;
  made.picture = options.picture ? *options.picture : MakeDemoPicture();
  if (made.picture.Empty()) throw Error(Tr("Картинка демонстрации пуста"));
  made.picture_colours = CountColours(made.picture);
  // Each pixel to its nearest tile by CIEDE2000, without dithering: the demonstration lays colour for colour.
  std::optional<TileReduction> reduction = ReduceToTiles(made.picture, form.portals.PortalColors.Get(), {});
  if (!reduction) throw Error(Tr("Сведение картинки к цветам плиток прервано"));
  made.reduced = std::move(reduction->picture);
  // The folder is made only now, so that a profile that does not load leaves nothing behind.
  std::error_code error;
  // The error_code overload reports failure without throwing, so the message can name the folder.
  // A folder that already exists is no error.
  std::filesystem::create_directories(options.out_dir, error);
  if (error) throw Error(Tr("Не удаётся создать папку \"%1\": %2", {options.out_dir, SystemErrorText(error.value())}));
  const std::string& named_dir = NamedDir(options);
  const std::string reduced_path = InFolder(named_dir, kDemoReducedFile);
  WriteBmpFile(InFolder(options.out_dir, kDemoPictureFile), made.picture);
  WriteBmpFile(InFolder(options.out_dir, kDemoReducedFile), made.reduced);
  Say(progress, Tr("Картинка %1 x %2, цветов %3, сведена к цветам плиток: %4",
                   {IntToStr(made.picture.Width()), IntToStr(made.picture.Height()),
                    IntToStr(static_cast<long long>(made.picture_colours)), reduced_path}));

  // Colours tab and palette preparation.
  form.colours.OpenPicture(made.reduced, reduced_path);
  form.colours.ExtractPalette();
  form.palette.TakePaletteFromColours();
  if (form.palette.MosaicPalette().empty())
    throw Error(Tr("В картинке, сведённой к цветам плиток, меньше двух цветов: мозаику из неё не составить"));
  made.reduced_colours = form.palette.MosaicPalette().size();
  AssignPortalsByOwnColour(form.palette, form.portals);
  for (const PaletteAssignment& row : form.palette.Assignments())
    Say(progress, row.label.empty() ? Tr("Цвет %1 -> портал %2", {ColourText(row.colour), row.portal})
                                    : Tr("Цвет %1 -> портал %2 (%3)", {ColourText(row.colour), row.portal, row.label}));

  // Digitisation.
  DigitisationTab& tab = digitisation;
  tab.Mdx.Set(FloatToStr(options.element_mm));
  tab.MDy.Set(FloatToStr(options.element_mm));
  tab.MDz.Set(FloatToStr(options.element_height_mm));
  tab.MDd.Set(FloatToStr(options.seam_mm));
  // Remembers how long the memo was, so that the loop below passes on just the lines these
  // calculations add. With 4 lines before and 7 after, it reports indices 4 to 6.
  const int memo_lines = tab.Memo2.Count();
  tab.TakeFieldAndPictureSize();
  tab.CalculateMatrixSize();
  tab.CountMatrices();
  const std::vector<std::string> lines = tab.Memo2.Lines();
  for (std::size_t i = static_cast<std::size_t>(memo_lines); i < lines.size(); ++i) Say(progress, Translated(lines[i]));
  made.project_path = InFolder(named_dir, kDemoProjectFile);
  const std::string project_file = InFolder(options.out_dir, kDemoProjectFile);
  // The form works with the path in out_dir, where the file really is, while project_path is the
  // one shown to the reader.
  tab.ChooseProjectFile(project_file);
  tab.GenerateProjectFile();
  Say(progress, Tr("Проект сгенерирован и сохранен: %1, матриц %2", {made.project_path, tab.MatrCol.Get()}));

  // Project tab: open it and choose the first matrix.
  ProjectTab& project = form.project;
  OpenProjectOfAnyMachine(project, project_file);
  made.matrix_count = project.MatrixList.Count();
  if (made.matrix_count < 1) throw Error(Tr("В проекте нет ни одной матрицы"));
  // The selection is set first, because ChooseMatrix takes no argument and goes by the list.
  project.MatrixList.SetItemIndex(0);
  project.ChooseMatrix();
  // Width is the number of rows and height the number of elements in a row, since X advances with
  // the row.
  made.matrix_width = project.MRowStart.Count();
  made.matrix_height = project.MColStart.Count();
  Say(progress, Tr("%1: %2 рядов по %3 элементов",
                   {project.MatrixList.Item(0), IntToStr(made.matrix_width), IntToStr(made.matrix_height)}));
  return made;
}

// Plays the chosen matrix to its end and gathers what the simulator recorded. It needs a form on
// the simulator with no run active, and checks both, along with the travel height, before it
// changes any setting.
DemoRun PlayDemoMatrix(FormModel& form, RunSession& session, const DemoProject& project, const DemoOptions& options,
                       const DemoProgress& progress) {
  RunControl& run = session.Control();
  SimulatedMachine* sim = form.Simulator();
  if (!sim) throw Error(Tr("Демонстрация идёт только на имитаторе станка (порт sim)"));
  if (session.RunActive()) throw Error(Tr("Работа уже идёт: демонстрацию не начать"));
  RequireTravelHeightAboveAll(form);

  DemoRun played;
  // Read before the run's own TimeSleep replaces it below, because the machine time in the summary
  // is worked out for the profile's value.
  played.profile_time_sleep = StrToInt(form.Settings.TimeSleep.Get());
  played.run_time_sleep = options.run_time_sleep;
  played.iterations_per_us =
      options.iterations_per_us > 0 ? options.iterations_per_us : MeasureBusyWaitIterationsPerMicrosecond();

  const ProjectTab& tab = form.project;
  // A TimeSleep of 0 gives one iteration, 9 gives ten, and -1 or less gives none. The literal 1LL
  // keeps the sum in 64 bits.
  const long long iterations_per_wait = std::max(played.profile_time_sleep, -1) + 1LL;
  // Microseconds per pulse wait: 1000 iterations at 250 per microsecond make 4. It divides by
  // iterations_per_us, which therefore has to be set first.
  const auto cycles_wait_us = [&] { return static_cast<double>(iterations_per_wait) / played.iterations_per_us; };
  played.play = PlayOnSimulatedTime(form.controller, options.profile_path, cycles_wait_us);
  // With an edge log but no simulated time, the pacer gets the wait worked out from the profile's
  // TimeSleep, not from the one the run is about to use.
  if (options.edge_log && !played.play.OnSimulatedTime()) form.motion.Pacer.SetCyclesWaitUs(cycles_wait_us());
  StepPosition start, end;
  RunOutcome outcome;
  {
    // The block ends right after the run, so the profile's TimeSleep is back before the outcome is
    // judged, and also when PlayToEnd throws.
    const TextFieldScope pace(form.Settings.TimeSleep, options.run_time_sleep);
    // Clearing first limits the step counts and put-downs read afterwards to this run. The start
    // position is taken before any move, as the climb count needs the net Z travel.
    sim->ClearRecord();
    start = sim->Position();
    Say(progress, Tr("Раскладка на имитаторе станка, TimeSleep %1", {options.run_time_sleep}));
    run.ChooseLaying();
    outcome = session.PlayToEnd(form.machine, options.cancel, progress.running);
    end = sim->Position();
  }
  // Every end but Finished throws, so a matrix laid in part never reaches the comparison or the
  // summary.
  switch (outcome.end) {
    case RunOutcome::End::Finished:
      break;
    case RunOutcome::End::LimitSwitch:
      throw Error(Translated(outcome.text));
    case RunOutcome::End::Cancelled:
      throw Error(Tr("Демонстрация прервана"));
    case RunOutcome::End::Failed:
      throw Error(Tr("Работа прервана: %1", {Translated(outcome.text)}));
  }
  played.wall_seconds = outcome.wall_seconds;
  const WorkProgress::Figures figures = run.Progress.Read();
  played.passes = figures.passes;
  played.steps_x = sim->StepEdges(Axis::X);
  played.steps_y = sim->StepEdges(Axis::Y);
  played.steps_z = sim->StepEdges(Axis::Z);
  // All Z steps are climbs plus descents, and the net travel is climbs minus descents, so half
  // their sum is the climbs. 300 up and 200 down give (500 + 100) / 2 = 300.
  played.climb_steps = (played.steps_z + (end.z - start.z)) / 2;
  // Waits times iterations per wait, divided by the rate, gives microseconds: a million waits of
  // 1000 iterations at 250 per microsecond take 4 s. A paced run replaces this below with the time
  // the simulator kept.
  played.simulated_seconds = static_cast<double>(played.PulseWaits()) * static_cast<double>(iterations_per_wait) /
                             played.iterations_per_us / 1e6;
  played.outcome = ReadSimulatedOutcome(*sim);
  if (played.play.paced) played.simulated_seconds = played.outcome.seconds;

  LaidMatrixGeometry geometry;
  geometry.xd = form.Settings.StepSize(Axis::X).Mm();
  geometry.yd = form.Settings.StepSize(Axis::Y).Mm();
  // The pitch is the element size plus ED, so 10 and 2 put neighbouring elements 12 apart.
  geometry.pitch_x = StrToFloat(tab.EX.Get()) + StrToFloat(tab.ED.Get());
  geometry.pitch_y = StrToFloat(tab.EY.Get()) + StrToFloat(tab.ED.Get());
  geometry.width = project.matrix_width;
  geometry.height = project.matrix_height;
  played.laid = ReadLaidMatrix(sim->PutDowns(), form.portals, geometry);
  // The project's picture may span several matrices, so it is cut to the first one before the
  // pixels are compared.
  played.differing_pixels =
      DifferingPixels(played.laid, FirstMatrixOf(project.reduced, project.matrix_width, project.matrix_height));
  for (std::size_t k = 0; k < played.laid.tiles_per_portal.size(); ++k) {
    if (played.laid.tiles_per_portal[k] == 0) continue;
    // The tile counts are indexed from 0 and portal rows from 1, so index 2 is row 3. Portals that
    // supplied nothing were skipped above and stay out of the summary.
    const int row = static_cast<int>(k) + 1;
    played.tiles.push_back({row, form.portals.Rows.Cell(PortalTable::kLabelCol, row),
                            form.portals.PortalColor(PortalRow(row)), played.laid.tiles_per_portal[k]});
  }
  return played;
}

// Builds the text from the two records alone and touches neither the form nor the simulator, so it
// can be called again for another wording of the same run.
std::string DemoSummaryText(const DemoProject& project, const DemoRun& run, Wording wording) {
  // Widened before the multiplication, so the product is computed in 64 bits.
  const long long elements = static_cast<long long>(project.matrix_width) * project.matrix_height;
  long long laid = 0;
  for (const DemoPortalTiles& portal : run.tiles) laid += portal.tiles;
  std::string text;
  // The figures are views of strings, many of them temporaries that live until the call ends. They
  // are worded into `text` at once and must not be kept.
  auto line = [&](const char* marked, std::initializer_list<std::string_view> figures) {
    text += Worded(wording, marked, figures) + "\n";
  };
  line(TrMark("Демонстрация RZK: матрица номер 1 проекта %1 на имитаторе станка"), {project.project_path});
  line(TrMark("Картинка %1 x %2; цветов %3; сведена к %4 цветам плиток; матриц в проекте %5"),
       {IntToStr(project.picture.Width()), IntToStr(project.picture.Height()),
        IntToStr(static_cast<long long>(project.picture_colours)),
        IntToStr(static_cast<long long>(project.reduced_colours)), IntToStr(project.matrix_count)});
  line(TrMark("Матрица: %1 рядов по %2 элементов; уложено плиток %3 из %4"),
       {IntToStr(project.matrix_width), IntToStr(project.matrix_height), IntToStr(laid), IntToStr(elements)});
  line(TrMark("Плиток по порталам:"), {});
  for (const DemoPortalTiles& portal : run.tiles) {
    const std::string number = IntToStr(portal.portal), colour = ColourText(portal.colour),
                      tiles = IntToStr(portal.tiles);
    if (portal.label.empty())
      line(TrMark("  портал %1 %2: %3"), {number, colour, tiles});
    else
      line(TrMark("  портал %1 %2 %3: %4"), {number, portal.label, colour, tiles});
  }
  line(TrMark("Шагов: X %1; Y %2; Z %3"), {IntToStr(run.steps_x), IntToStr(run.steps_y), IntToStr(run.steps_z)});
  line(TrMark("Проходов рабочего цикла %1; шагов Z подъёма к высоте перемещения %2; ожиданий импульса %3"),
       {IntToStr(static_cast<long long>(run.passes)), IntToStr(run.climb_steps), IntToStr(run.PulseWaits())});
  // A paced run has its time from the pass plan. Otherwise the line spells out the product and
  // quotient behind the figure, so a reader can recompute it.
  if (run.play.paced) {
    line(TrMark("Время на станке по плану проходов (PulseUs, разгон): %1 (%2 с)"),
         {DurationText(run.simulated_seconds), Rounded(run.simulated_seconds, 1)});
  } else {
    line(TrMark("Время на станке при TimeSleep %1 профиля: %2 (%3 с = %4 ожиданий x %5 итераций / %6 итераций в "
                "мкс, измерено на этом процессоре)"),
         {IntToStr(run.profile_time_sleep), DurationText(run.simulated_seconds), Rounded(run.simulated_seconds, 1),
          IntToStr(run.PulseWaits()), IntToStr(std::max(run.profile_time_sleep, -1) + 1LL),
          Rounded(run.iterations_per_us, 1)});
  }
  if (run.play.motors) text += LostStepsLine(run.outcome, wording) + "\n";
  line(TrMark("Имитация шла с TimeSleep %1 (без ожидания импульса) и заняла %2 с"),
       {run.run_time_sleep, Rounded(run.wall_seconds, 2)});
  const LaidMatrix& l = run.laid;
  // Equal pixels are not enough: Clean() must hold too, and the other branch lists faults of the
  // laying itself, such as empty put-downs or second tiles on one place.
  if (run.differing_pixels == 0 && l.Clean()) {
    line(TrMark("Выложенная матрица совпадает с первой матрицей сведённой картинки плитка в плитку"), {});
  } else {
    line(TrMark("Выложенная матрица НЕ совпадает с первой матрицей сведённой картинки: элементов не так %1; без "
                "плитки %2; пустых укладок %3; плиток не с портала %4; мимо места %5; вторых на месте %6"),
         {IntToStr(run.differing_pixels), IntToStr(l.EmptyCells()), IntToStr(l.empty_put_downs),
          IntToStr(l.unknown_source), IntToStr(l.off_place), IntToStr(l.doubled)});
  }
  return text;
}

// Works on a form and session that the caller owns and has started. An error in either stage
// leaves the files already written in out_dir, but no laid picture or summary.
DemoResult RunDemoJob(FormModel& form, DigitisationTab& digitisation, RunSession& session, const DemoOptions& options,
                      const DemoProgress& progress) {
  DemoResult result;
  result.project = PrepareDemoProject(form, digitisation, options, progress);
  result.run = PlayDemoMatrix(form, session, result.project, options, progress);
  // The same run is worded twice; the kFile text is the one written to disk, the other is just
  // returned.
  result.summary = DemoSummaryText(result.project, result.run, Wording::kFile);
  result.shown_summary = DemoSummaryText(result.project, result.run, Wording::kShown);
  const std::string& named_dir = NamedDir(options);
  result.picture_path = InFolder(named_dir, kDemoPictureFile);
  result.reduced_path = InFolder(named_dir, kDemoReducedFile);
  result.laid_path = InFolder(named_dir, kDemoLaidFile);
  result.summary_path = InFolder(named_dir, kDemoSummaryFile);
  WriteBmpFile(InFolder(options.out_dir, kDemoLaidFile), result.run.laid.picture);
  WriteFileAtomically(InFolder(options.out_dir, kDemoSummaryFile), result.summary);
  return result;
}

DemoResult RunDemoJob(const DemoOptions& options, const DemoProgress& progress) {
  FormModel form(FormOptions{"sim"});
  // Declared after the form, so it is destroyed before the form whose simulator it was given. It
  // is created before Start so that it is in place when the machine comes up.
  std::optional<EdgeLogFile> edge_log;
  if (options.edge_log) edge_log.emplace(*options.edge_log, *form.Simulator());
  if (!form.Start()) throw Error(form.StartupErrorText());
  RunSession session(form.project, form.run);
  DemoResult result = RunDemoJob(form, form.digitisation, session, options, progress);
  // Reached when the job has succeeded; an exception from it skips this call and leaves the log to
  // its destructor.
  if (edge_log) edge_log->Finish();
  return result;
}

}  // namespace rzk
