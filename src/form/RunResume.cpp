/*
 * Turns an unfinished run read from the journal into a resumable one. UnfinishedRunOf rebuilds the
 * matrix's element list from the project and checks the journal reading against it, which gives a
 * ResumePoint or nothing. The text functions put that point into words for the operator, including
 * an element whose tile may or may not be down. ApplyResume then takes the operator's answer, sets
 * the tab and the run control to the recorded settings and marks the next start as a continuation.
 * It starts nothing itself: the motion begins with RunControl::StartRun.
 */
#include "form/RunResume.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/MatrixSelection.h"

namespace rzk {

namespace {

// What the journal's element numbers are read against: `portals` is indexed by the 0-based element
// index, `row_length` turns an index into a row and column.
struct MatrixShape {
  std::vector<int> portals;  // of each work element
  int row_length = 0;
};

// `matrix` counts from 1, as RunSettings stores it; 0 or a number past the project's matrices
// throws. The whole element list is built anew on each call, so avoid calling this per element.
MatrixShape ShapeOf(const LoadedProject& project, int matrix) {
  if (matrix < 1 || static_cast<std::size_t>(matrix) > project.matrices.size())
    throw Error(Tr("Журнал работы называет матрицу %1, а в проекте матриц %2",
                   {IntToStr(matrix), IntToStr(static_cast<long long>(project.matrices.size()))}));
  // Only the portals matter here: the element places do not.
  const MatrixWork work = BuildMatrixWork(project, static_cast<std::size_t>(matrix - 1), 0, 0, 0);
  MatrixShape shape;
  for (const WorkElement& element : work.elements) shape.portals.push_back(element.P);
  shape.row_length = static_cast<int>(work.row_length);
  return shape;
}

std::string MatrixName(const LoadedProject& project, int matrix) {
  const std::size_t k = static_cast<std::size_t>(matrix - 1);
  // A matrix without a number of its own in the project is shown by its 1-based position.
  return MatrixItem(k < project.matrix_numbers.size() ? project.matrix_numbers[k] : IntToStr(matrix));
}

std::string PlaceText(int index, int row_length) {
  const MatrixPlace place = PlaceOf(index, row_length);
  return Tr("ряд %1, колонка %2", {IntToStr(place.row), IntToStr(place.column)});
}

}  // namespace

std::optional<ResumePoint> UnfinishedRunOf(const LoadedProject& project, const ProjectBinding& binding,
                                           const JournalReading& reading) {
  // Tested before the matrix is looked up, so an empty or finished journal never fails over a
  // matrix number that the project lacks.
  if (!reading.has_run || reading.finished) return std::nullopt;
  const MatrixShape shape = ShapeOf(project, reading.settings.matrix);
  return UnfinishedRun(reading, binding, shape.portals, shape.row_length);
}

// Gives 0 for an index outside the matrix instead of throwing, so the texts can still be built.
int PortalOfElement(const LoadedProject& project, const ResumePoint& point, int index) {
  const std::vector<int> portals = ShapeOf(project, point.settings.matrix).portals;
  return index >= 0 && static_cast<std::size_t>(index) < portals.size() ? portals[static_cast<std::size_t>(index)] : 0;
}

std::vector<std::string> DescribeResume(const LoadedProject& project, const ResumePoint& point) {
  const RunSettings& s = point.settings;
  std::string portals = Tr("все порталы матрицы");
  if (s.only_selected) {
    std::string numbers;
    // Each number brings its own leading space, which is why the caption has none after its colon:
    // portals 2 and 5 read ": 2 5".
    for (const int p : s.portals) numbers += " " + IntToStr(p);
    portals = s.portals.empty() ? Tr("выбранные порталы: нет") : Tr("выбранные порталы:%1", {numbers});
  }
  const std::string laid = IntToStr(static_cast<long long>(point.down.size())), all = IntToStr(s.elements);
  std::vector<std::string> lines = {
      s.kind == RunKind::Laying ? Tr("%1, раскладка мозаики", {MatrixName(project, s.matrix)})
                                : Tr("%1, выжигание", {MatrixName(project, s.matrix)}),
      Tr("Порталы: %1", {portals}),
      s.kind == RunKind::Laying ? Tr("Уже положено плиток: %1 из %2", {laid, all})
                                : Tr("Уже выжжено элементов: %1 из %2", {laid, all}),
  };
  if (s.to) lines.push_back(Tr("До позиции Стоп: %1", {PlaceText(ElementAt(*s.to, s.row_length), s.row_length)}));
  if (point.unconfirmed) lines.push_back(UnconfirmedText(project, point));
  return lines;
}

std::string UnconfirmedText(const LoadedProject& project, const ResumePoint& point) {
  if (!point.unconfirmed) return "";
  const int k = *point.unconfirmed;
  const std::string element = IntToStr(k + 1), place = PlaceText(k, point.settings.row_length),
                    portal = IntToStr(PortalOfElement(project, point, k));
  return point.unconfirmed_taken
             ? Tr("Элемент %1 (%2), портал %3: плитка взята, но не подтверждено, что она положена",
                  {element, place, portal})
             : Tr("Элемент %1 (%2), портал %3: плитка, возможно, взята, но не подтверждено, что она положена",
                  {element, place, portal});
}

std::string ProfileNotice(const RunSettings& run, const std::string& profile_now) {
  // A run recorded without a fingerprint cannot be compared, so it gives no notice.
  if (run.profile.empty() || run.profile == profile_now) return "";
  return Tr(
      "Профиль станка не тот, с которым работа начата: места порталов, шаги и высоты могут отличаться от "
      "прежних; проверьте профиль, прежде чем продолжать");
}

// With element index 7 in question (shown to the operator as 8), LayAgain starts at 7 and
// CountAsDown at `next`. No answer throws, since guessing could lay a tile twice or leave a gap.
// When nothing is in question the answer is ignored.
int ResumeStart(const ResumePoint& point, UnconfirmedAnswer answer) {
  if (!point.unconfirmed) return point.next;
  switch (answer) {
    case UnconfirmedAnswer::LayAgain:
      return *point.unconfirmed;
    case UnconfirmedAnswer::CountAsDown:
      return point.next;
    case UnconfirmedAnswer::None:
      break;
  }
  throw Error(Tr("Элемент %1 под вопросом: посмотрите на стол и скажите, положить его снова или считать положенным",
                 {IntToStr(*point.unconfirmed + 1)}));
}

void ApplyResume(ProjectTab& tab, RunControl& run, const ResumePoint& point, UnconfirmedAnswer answer) {
  // The open question and the absent journal both throw here, before the tab is touched.
  const int start = ResumeStart(point, answer);
  const RunSettings& s = point.settings;
  if (!run.Journal()) throw Error(Tr("Продолжить работу можно только с журналом работы"));
  tab.MatrixList.SetItemIndex(s.matrix - 1);
  tab.ChooseMatrix();
  if (s.kind == RunKind::Burning) {
    run.ChooseBurning();
  } else {
    run.ChooseLaying();
  }
  if (s.only_selected) {
    tab.WorkOnlySelectedPortals();
    std::vector<std::string> items;
    for (const int p : s.portals) items.push_back(IntToStr(p));
    tab.XMLSP.SetItems(items);
  } else {
    tab.WorkAllPortals();
  }
  const auto elements = tab.Work.SelectedElements();
  std::vector<int> down = point.down;
  if (point.unconfirmed && answer == UnconfirmedAnswer::CountAsDown) {
    run.Journal()->PutDown(*point.unconfirmed, (*elements)[static_cast<std::size_t>(*point.unconfirmed)].P);
    // Inserted in its sorted place, which relies on `down` being ascending: 3 put into 0, 1, 2, 4
    // gives 0, 1, 2, 3, 4.
    down.insert(std::upper_bound(down.begin(), down.end(), *point.unconfirmed), *point.unconfirmed);
  }
  // What is on the table already counts and shows, as in a run never stopped.
  run.RecordEarlierElements(down);
  if (s.to) {
    // The start position is where the run goes on; the stop position stays the run's.
    tab.WorkFromStartToStop();
    // The start goes in as a row and column because StartRun recomputes ElementIndex from the
    // start position when workFromPos is chosen; an index set here would be overwritten.
    const MatrixPlace from = PlaceOf(start, s.row_length);
    tab.MRowStart.SetText(IntToStr(from.row));
    tab.MColStart.SetText(IntToStr(from.column));
    tab.MRowStop.SetText(IntToStr(s.to->row));
    tab.MColStop.SetText(IntToStr(s.to->column));
  } else {
    // Without a stop position the run goes to the end of the list: the start is the element index itself.
    tab.WorkWholeMatrix();
    tab.Work.ElementIndex.Set(start);
  }
  // Comes last, so that a throw above leaves no permission behind. With it set,
  // GoesOnWithJournalRun accepts the journal's run without comparing settings.
  run.ContinueJournalRun();
}

}  // namespace rzk
