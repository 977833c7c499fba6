// rzk-cli project show: a project file as the project tab opens it, and with --matrix the work elements that
// choosing that matrix gives, in the order the work cycles go through them.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "cli/Command.h"
#include "form/BusyWaitRate.h"
#include "profile/MachineProfile.h"
#include "project/JobEstimate.h"
#include "project/MatrixSelection.h"
#include "project/ProjectLoading.h"
#include "project/ProjectSchema.h"

namespace rzk::cli {
namespace {

// The time the machine of `profile_path` takes for `work`, from the start position at the default travel
// height, as the project tab shows it after the matrix is chosen.
double EstimateSeconds(const LoadedProject& project, const MatrixWork& work, const std::string& profile_path) {
  MotionSettings settings;
  PinSettings pins;
  PortalTable portals;
  const PrivateProfile profile = ReadMachineProfileFile(profile_path);
  // A value that is no number is named with its file and key, as `run` names it, not only by its text.
  RefuseKeysThatReadAsNoNumber(profile, profile_path, pins);
  // Only the call itself matters here, as its result is dropped; the estimate receives
  // project.ezsize as it stands, further down.
  ReadElemSize(project, schema::elem_size::kEzsize, project.ezsize);
  ReadMachineProfile(profile, settings, pins, portals);
  const PaceSettings pace = ReadPaceSettings(settings);
  // A TimeSleep of n counts as n + 1 loop iterations, and anything below -1 is raised to -1, which
  // gives no wait. At 500 iterations per microsecond, 999 gives 1000 / 500 = 2 microseconds. The
  // 1LL makes the sum 64-bit, so the largest int does not overflow. The loop rate is measured only
  // for the Cycles form; other forms pass 0.
  const double cycles_wait_us = pace.form == PaceForm::Cycles
                                    ? static_cast<double>(std::max(StrToInt(settings.TimeSleep.Get()), -1) + 1LL) /
                                          MeasureBusyWaitIterationsPerMicrosecond()
                                    : 0;
  // The lambda holds `project` by reference, which is sound because the source is used up within
  // this call, while the caller still owns the project.
  const EstimateSource source{work.elements,
                              {},
                              [&project](int p) { return ProjectPortalNumber(project, p); },
                              WorkControls::kDefaultFlatLevel,
                              project.ezsize};
  return EstimateJobTime(EstimateJobFrom(source, portals, settings, {0, 0, 0}), pace, cycles_wait_us).seconds;
}

// Arguments are checked first, then the project is loaded, the matrix and the estimate are worked
// out, and printing starts last. New work that can be refused belongs before the first output.
int RunProjectShow(std::vector<std::string>& args) {
  const std::optional<std::string> matrix_option = TakeOption(args, "--matrix");
  const std::optional<std::string> profile_option = TakeOption(args, "--profile");
  const bool estimate = TakeFlag(args, "--estimate");
  const std::string path = TakePositional(args, "FILE.rzk");
  ExpectNoMore(args);
  int matrix_number = 0;
  // TryStrToInt fills matrix_number before the second test reads it, so "abc", "0" and "-2" are
  // all refused here. The upper bound has to wait until the project is loaded.
  if (matrix_option && (!TryStrToInt(*matrix_option, matrix_number) || matrix_number < 1))
    throw UsageError("--matrix wants a matrix position from 1, not '" + *matrix_option + "'");
  // This check is what lets the estimate below dereference both `work` and `profile_option`
  // without testing them again.
  if (estimate && (!matrix_option || !profile_option)) throw UsageError("--estimate wants --matrix K and --profile F");

  const auto project = LoadProject(path);
  const ProjectDocument& doc = project->document;
  // The cast cannot wrap: a given matrix number is at least 1 by now.
  if (matrix_option && static_cast<std::size_t>(matrix_number) > project->matrices.size())
    throw UsageError("there is no matrix " + std::to_string(matrix_number) + ": the project's matrix count is " +
                     std::to_string(project->matrices.size()));
  // The chosen matrix is worked out before anything is printed, so a matrix that is refused shows no half
  // report.
  std::optional<MatrixWork> work;
  // K counts from 1 and the matrices are indexed from 0, so --matrix 1 takes index 0. The element
  // sizes are read as numbers only for this step; without --matrix they are just printed as the
  // project holds them.
  if (matrix_option)
    work = BuildMatrixWork(*project, static_cast<std::size_t>(matrix_number - 1),
                           ReadElemSize(*project, schema::elem_size::kExsize, project->exsize),
                           ReadElemSize(*project, schema::elem_size::kEysize, project->eysize),
                           ReadElemSize(*project, schema::elem_size::kDsize, project->dsize));

  // Stays empty without --estimate, which is how the end of the report knows to leave the time
  // out.
  std::optional<double> seconds;
  if (estimate) seconds = EstimateSeconds(*project, *work, *profile_option);

  std::ostream& out = std::cout;
  // The attribute names (xsize, KXS, PN, RGB) are the file's and the project tab's own, in every language.
  out << Tr("Проект %1", {path}) << "\n"
      << "  " << Tr("Файл изображения: %1", {project->filename}) << "\n"
      << "  xsize (KXS)   " << project->xsize << "\n"
      << "  ysize (KYS)   " << project->ysize << "\n"
      << "  exsize (EX)   " << project->exsize << "\n"
      << "  eysize (EY)   " << project->eysize << "\n"
      << "  ezsize (EZ)   " << project->ezsize << "\n"
      << "  dsize (ED)    " << project->dsize << "\n";

  out << "\n" << Tr("Порталы: %1", {std::to_string(project->portal_numbers.size())}) << "\n";
  // Numbers and colours are parallel lists: entry i of one belongs to entry i of the other.
  for (std::size_t i = 0; i < project->portal_numbers.size(); ++i) {
    const TColor color = project->portal_colors[i];
    out << "  PN " << project->portal_numbers[i] << "  RGB " << GetRValue(color) << " " << GetGValue(color) << " "
        << GetBValue(color) << "\n";
  }

  out << "\n" << Tr("Матрицы: %1", {std::to_string(project->matrices.size())}) << "\n";
  // The first figure, k + 1, is the position that --matrix takes. The matrix number stored in the
  // project is printed separately, since it is a text of its own and selects nothing here.
  for (std::size_t k = 0; k < project->matrices.size(); ++k) {
    const auto matrix = project->matrices[k];
    // A matrix without rows has no first child, and its element count is then given as 0 instead
    // of asking for the children of no node. Only the first row is counted, as the printed text
    // says.
    const auto first_row = doc.FirstChild(matrix);
    out << "  "
        << Tr("%1  Матрица номер: %2  рядов %3, элементов в первом ряду %4",
              {std::to_string(k + 1), project->matrix_numbers[k], std::to_string(doc.ChildCount(matrix)),
               std::to_string(first_row == ProjectDocument::kNoNode ? 0 : doc.ChildCount(first_row))})
        << "\n";
  }

  if (work) {
    std::string portals;
    // Each portal brings its own leading space, which is why the message has none before %2: items
    // 3 and 7 read as " 3 7", and an empty list leaves no stray blank.
    for (const std::string& portal : work->portal_items) portals += " " + portal;
    out << "\n"
        << Tr("Матрица %1: порталы%2; элементов %3",
              {std::to_string(matrix_number), portals, std::to_string(work->elements.size())})
        << "\n";
    out << "  index\trow\tcolumn\tX\tY\tP\n";
    // Elements lie row after row, so division gives the row and the remainder the column. With a
    // row length of 5, index 7 is row 1, column 2. All three count from 0 here, whereas --from and
    // --to of `run` count from 1: that element is 2,3 there. The division is reached only when
    // there is an element.
    for (std::size_t index = 0; index < work->elements.size(); ++index) {
      const WorkElement& e = work->elements[index];
      out << "  " << index << "\t" << index / work->row_length << "\t" << index % work->row_length << "\t"
          << FloatToStr(e.X) << "\t" << FloatToStr(e.Y) << "\t" << e.P << "\n";
    }
  }
  if (seconds) out << "\n" << Tr("Оценка времени: %1", {EstimateText(*seconds)}) << "\n";
  return 0;
}

const CommandRegistration kProjectShow{{"project show",
                                        "project show FILE.rzk [--matrix K [--profile F --estimate]]",
                                        "a project's header, portals and matrices; with --matrix the work elements "
                                        "of matrix K (from 1) in order; with --estimate the time the machine of "
                                        "profile F takes for it",
                                        &RunProjectShow,
                                        {{"--matrix", "K",
                                          "list the work elements of matrix K, counted from 1, "
                                          "one tab-separated line each; default none"},
                                         {"--profile", "F", "the machine profile F.ini of --estimate"},
                                         {"--estimate", "",
                                          "with --matrix and --profile: the time the machine "
                                          "takes for matrix K at the profile's speeds"}},
                                        "project show wall.rzk --matrix 1 --profile machine.ini --estimate"}};

}  // namespace
}  // namespace rzk::cli
