#pragma once
// ProjectTab: the model of the tab "Работа с проектом Мозаика" as far as the project and the matrix choice go:
// opening a project, its information in Memo3, the matrix list, the portals of the chosen matrix (XMLP) and
// the portals chosen for work (XMLSP), the start and stop lists and the radio buttons that the work cycles
// read, and the work state of the chosen matrix. The run buttons and the live view belong to run control,
// which reads and advances `Work`.
//
// Fields carry the names of the tab's controls. Every field is thread-safe: the work thread reads KXS, EZ,
// FlatLevel, workFromPos, MRowStop, MColStop, WorkOnlySelected and XMLSP and writes Status while the window
// shows them. The operations of the tab's buttons and lists run on the UI thread and throw rzk::Error with
// the text for the operator's message box; an operation that throws has changed nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/ItemList.h"
#include "base/Messages.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/TextLines.h"
#include "machine/MotionSettings.h"
#include "project/JobEstimate.h"
#include "project/ProjectLoading.h"
#include "project/WorkControls.h"
#include "project/WorkState.h"

namespace rzk {

class ProjectTab : public WorkControls {
 public:
  // `axes` gives the axis sizes (XSize, YSize, ZSize) that a chosen matrix must lie within; it must outlive
  // the tab.
  explicit ProjectTab(const MotionSettings& axes) : axes_(axes) {}
  ProjectTab(const ProjectTab&) = delete;
  ProjectTab& operator=(const ProjectTab&) = delete;

  TextLines Memo3{{TrMark("Информация о проекте")}};
  // KXS, EZ, FlatLevel, XMLSP, WorkOnlySelected, workFromPos, the start and stop lists, Status and Work are
  // the work controls (project/WorkControls.h) that the cycles read.
  TextField KYS;                           // ysize, only shown
  TextField EX, EY, ED;                    // element size X, Y and seam, mm; the operator may edit them and EZ
  ItemList MatrixList;                     // "Матрица номер: <number>" per matrix of the project
  ItemList XMLP;                           // "Порталы матрицы"
  BoolField WorkAll{true};                 // "Обрабатывать все порталы матрицы"
  BoolField WorkAllPos{true};              // "Создать от начала до конца"
  BoolField StartStopListsEnabled{false};  // the Enabled state of the four start and stop lists

  // "Открыть файл проекта" once the open dialog has given `path`. Loads and checks the whole file first;
  // on success fills MatrixList (nothing selected), appends "Файл изображения: <filename>" to Memo3, sets
  // KXS, KYS, EX, EY, EZ, ED and makes it the open project. XMLP, XMLSP and the work state stay with the
  // previous choice until a matrix is chosen. Refused while a run is active.
  void OpenProject(const std::string& path);
  // Chooses the matrix selected in MatrixList: nothing when no project is open or nothing is selected.
  // Builds the new work state in full, then clears the cycle flags, sets Status "Статус: не обработана",
  // fills XMLP and MatrixPortalColors, empties XMLSP, fills the start and stop lists, replaces
  // SelectedElements and sets ElementIndex 0. Refused while a run is active; refused, and MatrixList set back
  // to the matrix in work, when EX, EY or ED is no number, the matrix cannot be worked, or the element height
  // EZ lies beyond the Z size. Elements whose tiles (EX x EY) leave the X or Y travel are no refusal, for a
  // run may never reach them: Memo3 gets a warning line naming how many and the first, and the start refuses
  // a run that reaches one.
  void ChooseMatrix();

  // "Оценка времени: H:MM:SS" of the chosen matrix after a choice, "" when there is none (no source set, or
  // a setting the estimate needs does not read). The form sets the source: the job time estimate of the
  // chosen matrix from ElementIndex on and from where the head stands (project/JobEstimate.h), laid or
  // burnt; it throws Error when a setting does not read. Run control takes its plan from it too, and tells
  // the work kind chosen (SetEstimateKind), which the estimate shown is of.
  static constexpr const char* kEstimatePrefix = "Оценка времени: ";
  TextField Estimate{""};
  std::function<JobTime(bool burning)> JobTimeOf;
  void ShowEstimate();
  // The work kind the estimate is of; shown again at once when a matrix is chosen.
  void SetEstimateKind(bool burning);
  // The file of the open project as it was opened, "" before the first successful open.
  std::string ProjectPath() const;
  void WorkAllMatrixPortals();  // ">>+": XMLSP becomes a copy of XMLP
  void AddPortalToWork();       // ">+": appends the selected item of XMLP (duplicates allowed)
  void RemovePortalFromWork();  // "<-": deletes the selected item of XMLSP
  void ClearPortalsForWork();   // "<<-": clears XMLSP
  void WorkAllPortals();
  void WorkOnlySelectedPortals();
  void WorkWholeMatrix();      // and disables the four start and stop lists
  void WorkFromStartToStop();  // and enables them

  // True when a matrix of the open project is in work: chosen, and not refused. A new project has none until
  // one of its matrices is chosen, although Work keeps the previous choice's elements. Any thread.
  bool MatrixInWork() const;

  // The open project, or nullptr before the first successful open. A snapshot, safe to keep.
  std::shared_ptr<const LoadedProject> Project() const;
  std::vector<int> ProjectPortalNumbers() const;
  std::vector<TColor> ProjectPortalColors() const;
  // n when n is one of ProjectPortalNumbers, else 0. Any thread.
  PortalNumber ProjectPortalNumber(PortalNumber n) const override;
  // True when XMLP has no items or none of them, as an integer, equals n.
  bool PortalNotListed(int n) const;
  // One colour per XMLP item, set by the matrix choice.
  std::vector<TColor> MatrixPortalColors() const;

  // What the owner-drawn lists paint for item k: the fill colour, or nullopt for "draw nothing" (XMLP: the
  // colours do not match its items; XMLSP: no project colours, or the item is no integer). An XMLSP number
  // with no project colour is painted kNoPortalColor.
  std::optional<TColor> XMLPItemColor(ListEntry k) const;
  std::optional<TColor> XMLSPItemColor(ListEntry k) const;

 private:
  const MotionSettings& axes_;
  std::atomic<bool> estimate_burning_{false};
  void RefuseWhileRunning(const char* what) const;

  mutable Mutex mutex_;  // guards the four members below
  std::shared_ptr<const LoadedProject> project_ GUARDED_BY(mutex_);
  std::string project_path_ GUARDED_BY(mutex_);
  std::vector<TColor> matrix_portal_colors_ GUARDED_BY(mutex_);
  // The MatrixList index whose work state is in Work, -1 for none of this project.
  int chosen_matrix_ GUARDED_BY(mutex_) = -1;
};

}  // namespace rzk
