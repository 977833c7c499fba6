#pragma once
// Going on with a run that the run journal (project/RunJournal.h) shows unfinished: finding it for the open
// project, telling the operator what it was, and setting the project tab and run control as that run was
// started, with the start at the first element that is not down. One element may be in doubt (its tile was
// taken and nobody confirmed it down): the operator says whether it is laid again or counts as down; nothing
// is guessed.
//
// Thread-safety: UI thread (the thread that owns the tab and run control), while no run is active.
#include <optional>
#include <string>
#include <vector>

#include "form/ProjectTab.h"
#include "form/RunControl.h"
#include "project/ProjectLoading.h"
#include "project/RunJournal.h"

namespace rzk {

enum class UnconfirmedAnswer { None, LayAgain, CountAsDown };

// The unfinished last run of `reading` on `project` (whose file is `binding`), nullopt when there is none or
// nothing is left to do. Throws Error when the run belongs to another version of the project, names a matrix
// the project lacks, or its matrix has another number of elements.
std::optional<ResumePoint> UnfinishedRunOf(const LoadedProject& project, const ProjectBinding& binding,
                                           const JournalReading& reading);

// The portal of element `index` of the point's matrix in `project` (0 when it has none).
int PortalOfElement(const LoadedProject& project, const ResumePoint& point, int index);

// What the offer shows: the matrix, the kind of work, the portals of the run and the tiles already down, and
// the element in doubt. `project` names the matrix as MatrixList does.
std::vector<std::string> DescribeResume(const LoadedProject& project, const ResumePoint& point);
// "Элемент N (ряд R, колонка C), портал P: плитка взята, но не подтверждено, что она положена".
std::string UnconfirmedText(const LoadedProject& project, const ResumePoint& point);

// "" when the run was started with the profile whose fingerprint is `profile_now` (or the journal does not
// say), else what the operator should know: the portals and steps may not be the run's.
std::string ProfileNotice(const RunSettings& run, const std::string& profile_now);

// The element the resumed run starts from for `answer`. Throws Error when an element is in doubt and `answer`
// is None.
int ResumeStart(const ResumePoint& point, UnconfirmedAnswer answer);

// Chooses the run's matrix, sets the work kind, the portals and the positions as the run had them, puts the
// start at ResumeStart and tells run control that its next start goes on with the journal's run; run
// control's progress holds the elements already down (RecordEarlierElements). With
// CountAsDown the element in doubt is recorded as down in run control's journal. REQUIRES: run control keeps
// the journal of `point`. Throws Error (as ResumeStart, or the matrix choice's) before anything changes.
void ApplyResume(ProjectTab& tab, RunControl& run, const ResumePoint& point, UnconfirmedAnswer answer);

}  // namespace rzk
