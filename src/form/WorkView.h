#pragma once
// What the live view of the machine draws, taken as one snapshot: the portals of the portal table as squares
// in their colours at their X, Y; the head position and the gripper; the elements of the chosen matrix with
// the tiles put down so far (or the holes burnt) in their colours; the current element; and the progress
// with an estimate of the time left.
//
// The view takes a snapshot ten or more times a second. Taking one reads atomics and copies short lists; the
// marks are fetched incrementally (only those made since the last snapshot), so a long job costs the work
// thread nothing more than it costs at its start.
//
// Not thread-safe itself: one WorkView belongs to one view (the UI thread). What it reads may change on any
// thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "form/ProjectTab.h"
#include "form/TableFrontView.h"
#include "machine/MachinePosition.h"
#include "machine/MotionSettings.h"
#include "machine/PositionDisplay.h"
#include "profile/PortalTable.h"
#include "project/WorkProgress.h"
#include "project/WorkState.h"

namespace rzk {

// The side of a portal's square in the live view.
inline constexpr double kPortalSideMm = 8;

struct PortalSpot {
  int number = 0;
  double x = 0, y = 0;  // mm
  TColor color = clBlack;
};

struct WorkSnapshot {
  std::vector<PortalSpot> portals;  // rows whose X and Y convert; the others are not drawn
  double head_x = 0, head_y = 0, head_z = 0;
  PositionSample head;  // the same reading, with the texts the position bar shows for it
  bool gripper_closed = false;
  std::shared_ptr<const WorkState::Elements> elements;  // never null
  std::vector<WorkMark> marks;
  int current_index = -1;  // the element in work, -1 when ElementIndex lies outside the list
  WorkProgress::Figures figures;
  OriginCorner corner = OriginCorner::FrontLeft;  // the front left too when the setting names no corner
  std::string corner_notice;                      // what is wrong with the setting, empty when it is right
};

// The part of the table that holds everything in `snapshot`, elements of ex x ey mm, with a margin: the zero,
// the head, the portals and the elements.
TableArea ShownArea(const WorkSnapshot& snapshot, double ex, double ey);

class WorkView {
 public:
  // Every reference must outlive the view.
  // The head is read through the position bar's display: each snapshot's reading is written into the bar too.
  WorkView(const PortalTable& portals, PositionDisplay& position, const ProjectTab& tab, const WorkProgress& progress,
           const MotionSettings& settings);

  // Takes a fresh snapshot and returns it; it stays valid until the next call.
  const WorkSnapshot& Refresh();
  const WorkSnapshot& Snapshot() const { return snapshot_; }

 private:
  const PortalTable& portals_;
  PositionDisplay& position_;
  const ProjectTab& tab_;
  const WorkProgress& progress_;
  const MotionSettings& settings_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  WorkSnapshot snapshot_;
};

// "Выполнено 12 из 40, осталось 00:03:12" ("осталось --:--:--" while the time left is not known); paused
// "Выполнено 12 из 40, пауза, осталось 00:03:12"; "…, остановлено" after "Стоп" or an error, "…, готово" at the
// end of the plan.
std::string ProgressText(const WorkProgress::Figures& figures);

}  // namespace rzk
