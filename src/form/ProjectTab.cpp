/*
 * Loads a project into the tab's fields, turns the selected matrix into the work state that run
 * control reads, and edits the list of portals for work. Opening a project resets only the matrix
 * choice; the work state and both portal lists change once ChooseMatrix has accepted a matrix.
 * Both operations do the steps that can refuse first and publish afterwards, so a refusal leaves
 * the earlier state in place. mutex_ is held only for short accesses to the private members, and
 * readers work on copies or on a shared snapshot of the project.
 */
#include "form/ProjectTab.h"

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/AxisTravel.h"
#include "project/JobEstimate.h"
#include "project/MatrixSelection.h"
#include "project/RunPortalCheck.h"

namespace rzk {

std::shared_ptr<const LoadedProject> ProjectTab::Project() const {
  MutexLock lock(mutex_);
  return project_;
}

bool ProjectTab::MatrixInWork() const {
  MutexLock lock(mutex_);
  return project_ && chosen_matrix_ >= 0;
}

std::vector<int> ProjectTab::ProjectPortalNumbers() const {
  const auto project = Project();
  return project ? project->portal_numbers : std::vector<int>{};
}

std::vector<TColor> ProjectTab::ProjectPortalColors() const {
  const auto project = Project();
  return project ? project->portal_colors : std::vector<TColor>{};
}

// The rzk:: qualifier is needed: the member of the same name would otherwise hide the free
// function.
PortalNumber ProjectTab::ProjectPortalNumber(PortalNumber n) const {
  const auto project = Project();
  return PortalNumber(project ? rzk::ProjectPortalNumber(*project, n.value) : 0);
}

// Items that do not read as integers are skipped, so with the items "3", "x" and "7" the answer is
// false for 7 and true for 5.
bool ProjectTab::PortalNotListed(int n) const {
  for (const std::string& item : XMLP.Items()) {
    int value = 0;
    if (TryStrToInt(item, value) && value == n) return false;
  }
  return true;
}

std::vector<TColor> ProjectTab::MatrixPortalColors() const {
  MutexLock lock(mutex_);
  return matrix_portal_colors_;
}

// `what` is a phrase marked with TrMark; it is translated here, when the message is built.
void ProjectTab::RefuseWhileRunning(const char* what) const {
  if (Work.RunActive.Get())
    throw Error(Tr("Идёт работа над матрицей: %1 можно после кнопки \"Стоп\"", {Translated(what)}));
}

void ProjectTab::OpenProject(const std::string& path) {
  RefuseWhileRunning(TrMark("открыть другой проект"));
  // This comes before any field is touched: if loading throws, the tab still shows the previous
  // project.
  const std::shared_ptr<const LoadedProject> project = LoadProject(path);

  std::vector<std::string> items;
  items.reserve(project->matrix_numbers.size());
  for (const std::string& number : project->matrix_numbers) items.push_back(MatrixItem(number));
  MatrixList.Clear();
  MatrixList.SetItems(std::move(items));
  Memo3.Add(Tr("Файл изображения: %1", {project->filename}));
  KXS.Set(project->xsize);
  KYS.Set(project->ysize);
  EX.Set(project->exsize);
  EY.Set(project->eysize);
  EZ.Set(project->ezsize);
  ED.Set(project->dsize);
  MutexLock lock(mutex_);
  project_ = project;
  project_path_ = path;
  chosen_matrix_ = -1;
}

std::string ProjectTab::ProjectPath() const {
  MutexLock lock(mutex_);
  return project_path_;
}

namespace {

// A matrix whose far rows lie beyond the travel can still be worked in part (a stretch, some portals): the
// choice says which elements the start will refuse to reach.
std::string TravelWarning(const std::string& matrix_name, const MatrixWork& work, const AxisTravel& travel,
                          TileSize tile) {
  const TravelOverrun overrun = ElementsBeyondTravel(work.elements, travel, tile);
  // The row_length test also keeps the divisions below from dividing by zero.
  if (overrun.count == 0 || work.row_length == 0) return {};
  // overrun.first is a zero-based index into the elements, shown as a one-based row and element:
  // with a row length of 10, index 23 gives row 3, element 4.
  return Tr(
      "Внимание: %1: плитки %2 из %3 элементов выходят за пределы хода станка, первый из них - ряд %4, "
      "элемент %5 (%6). Работа, которая доходит до них, будет отклонена",
      {matrix_name, IntToStr(static_cast<long long>(overrun.count)),
       IntToStr(static_cast<long long>(work.elements.size())),
       IntToStr(static_cast<long long>(overrun.first / work.row_length + 1)),
       IntToStr(static_cast<long long>(overrun.first % work.row_length + 1)), overrun.first_text});
}

}  // namespace

void ProjectTab::ChooseMatrix() {
  const auto project = Project();
  const int k = MatrixList.ItemIndex();
  if (!project || k < 0 || static_cast<std::size_t>(k) >= project->matrices.size()) return;
  int chosen = 0;
  {
    // Read before the try block, because the catch needs it to put the list selection back.
    MutexLock lock(mutex_);
    chosen = chosen_matrix_;
  }
  MatrixWork work;
  std::string warning;
  // Everything that can refuse the matrix runs in this block and fills only the locals `work` and
  // `warning`; Work and the lists are not touched until it has passed.
  try {
    RefuseWhileRunning(TrMark("выбрать другую матрицу"));
    const double ex = StrToFloat(EX.Get());
    const double ey = StrToFloat(EY.Get());
    const double ed = StrToFloat(ED.Get());
    work = BuildMatrixWork(*project, static_cast<std::size_t>(k), ex, ey, ed);
    const std::string name = MatrixItem(project->matrix_numbers[static_cast<std::size_t>(k)]);
    const AxisTravel travel = AxisTravelOf(axes_);
    CheckElementHeightWithinTravel(name, EZ.Get(), travel);
    warning = TravelWarning(name, work, travel, {ex, ey});
  } catch (const Error&) {
    // The index is -1 when no matrix of this project is in work yet.
    MatrixList.SetItemIndex(chosen);  // the list shows the matrix that is in work
    throw;
  }

  Work.ElementDone.Set(false);
  Work.TilePlaced.Set(false);
  Work.TilePicked.Set(false);
  Status.Set(TrMark("Статус: не обработана"));
  {
    // The colours and the index change under one lock, so no reader of the private members sees
    // the new index with the old colours. XMLP follows only after the lock is released.
    MutexLock lock(mutex_);
    matrix_portal_colors_ = std::move(work.portal_colors);
    chosen_matrix_ = k;
  }
  XMLP.Clear();
  XMLP.SetItems(std::move(work.portal_items));
  XMLSP.Clear();
  std::vector<std::string> rows, columns;
  // The entries are numbered from 1, so list index 0 stands for row or column 1.
  for (std::size_t i = 1; i <= work.row_count; ++i) rows.push_back(std::to_string(i));
  for (std::size_t j = 1; j <= work.row_length; ++j) columns.push_back(std::to_string(j));
  MRowStart.Clear();
  MRowStop.Clear();
  MColStart.Clear();
  MColStop.Clear();
  MRowStart.SetItems(rows);
  MRowStop.SetItems(std::move(rows));
  MColStart.SetItems(columns);
  MColStop.SetItems(std::move(columns));
  // KXS is the row length of the element index arithmetic (start and stop positions, the row and column
  // shown while laying). The header's xsize counts the rows of a matrix, so it is the row length only when
  // a matrix is square and not cut by the picture's edge; otherwise the positions chosen in the lists
  // would point at other elements. The chosen matrix's own row length is put in instead.
  if (work.row_length > 0 && StrToIntDef(KXS.Get(), 0) != static_cast<int>(work.row_length))
    KXS.Set(std::to_string(work.row_length));
  // The elements are moved out of `work` here; the travel warning, which needs them, was therefore
  // made earlier.
  Work.SetSelectedElements(std::move(work.elements));
  Work.ElementIndex.Set(0);
  if (!warning.empty()) Memo3.Add(warning);
  // This comes last, as the estimate depends on the elements and the ElementIndex just set.
  ShowEstimate();
}

// The text stays empty without a source or when the source throws Error, so an estimate of an
// earlier choice does not remain on show.
void ProjectTab::ShowEstimate() {
  std::string text;
  if (JobTimeOf) {
    try {
      text = Tr("Оценка времени: %1", {EstimateText(JobTimeOf(estimate_burning_.load()).seconds)});
    } catch (const Error&) {
      // Settings that do not read give no estimate; the run itself will name them.
    }
  }
  Estimate.Set(text);
}

// The kind is stored even when no matrix is chosen, so the next choice is estimated for it. The
// lock is released before ShowEstimate, which leaves JobTimeOf free to call members that take
// mutex_.
void ProjectTab::SetEstimateKind(bool burning) {
  estimate_burning_.store(burning);
  bool chosen = false;
  {
    MutexLock lock(mutex_);
    chosen = chosen_matrix_ >= 0;
  }
  if (chosen) ShowEstimate();
}

void ProjectTab::WorkAllMatrixPortals() {
  XMLSP.Clear();
  XMLSP.SetItems(XMLP.Items());
}

void ProjectTab::AddPortalToWork() {
  const int k = XMLP.ItemIndex();
  if (k < 0 || k >= XMLP.Count()) return;
  XMLSP.Add(XMLP.Item(k));
}

void ProjectTab::RemovePortalFromWork() {
  const int k = XMLSP.ItemIndex();
  std::vector<std::string> items = XMLSP.Items();
  // The index is checked against the copy that is edited, not against the live list, so the erase
  // stays in range.
  if (k < 0 || static_cast<std::size_t>(k) >= items.size()) return;
  items.erase(items.begin() + k);
  XMLSP.Clear();
  XMLSP.SetItems(std::move(items));
}

void ProjectTab::ClearPortalsForWork() { XMLSP.Clear(); }

// In this and the next three methods the old flag is cleared before the new one is set: a thread
// reading in between may find both false, but these methods never make both true.
void ProjectTab::WorkAllPortals() {
  WorkOnlySelected.Set(false);
  WorkAll.Set(true);
}

void ProjectTab::WorkOnlySelectedPortals() {
  WorkAll.Set(false);
  WorkOnlySelected.Set(true);
}

void ProjectTab::WorkWholeMatrix() {
  workFromPos.Set(false);
  WorkAllPos.Set(true);
  StartStopListsEnabled.Set(false);
}

void ProjectTab::WorkFromStartToStop() {
  WorkAllPos.Set(false);
  workFromPos.Set(true);
  StartStopListsEnabled.Set(true);
}

// The colours and the item count are read one after the other, not together, so they can disagree
// while a matrix is being chosen. With 3 colours and 4 items nothing is painted.
std::optional<TColor> ProjectTab::XMLPItemColor(ListEntry k) const {
  const std::vector<TColor> colors = MatrixPortalColors();
  const int count = XMLP.Count();
  if (count == 0 || static_cast<int>(colors.size()) != count || k.value < 0 || k.value >= count) return std::nullopt;
  return colors[static_cast<std::size_t>(k.value)];
}

// Here the colour goes by the portal number in the text, not by the position in the list, so
// duplicates and any order work: item "3" takes colors[2]. With 5 project colours, "6" is painted
// kNoPortalColor.
std::optional<TColor> ProjectTab::XMLSPItemColor(ListEntry k) const {
  const std::vector<TColor> colors = ProjectPortalColors();
  const std::vector<std::string> items = XMLSP.Items();
  if (items.empty() || colors.empty() || k.value < 0 || static_cast<std::size_t>(k.value) >= items.size())
    return std::nullopt;
  int n = 0;
  if (!TryStrToInt(items[static_cast<std::size_t>(k.value)], n)) return std::nullopt;
  if (n < 1 || static_cast<std::size_t>(n) > colors.size()) return kNoPortalColor;
  return colors[static_cast<std::size_t>(n) - 1];
}

}  // namespace rzk
