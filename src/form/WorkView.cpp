#include "form/WorkView.h"

#include <cstdio>

#include "base/NumberText.h"

namespace rzk {

WorkView::WorkView(const PortalTable& portals, const MachinePosition& position, const ProjectTab& tab,
                   const WorkProgress& progress)
    : portals_(portals), position_(position), tab_(tab), progress_(progress) {
  snapshot_.elements = std::make_shared<const WorkState::Elements>();
}

const WorkSnapshot& WorkView::Refresh() {
  WorkSnapshot& s = snapshot_;
  s.portals.clear();
  const int count = portals_.PortalCount();
  for (int row = 1; row <= count; ++row) {
    PortalSpot spot;
    spot.number = row;
    if (!TryStrToFloat(portals_.sgPortals.Cell(PortalTable::kXCol, row), spot.x) ||
        !TryStrToFloat(portals_.sgPortals.Cell(PortalTable::kYCol, row), spot.y))
      continue;
    spot.color = portals_.PortalColor(PortalRow(row));
    s.portals.push_back(spot);
  }
  s.head_x = position_.PosX.load(std::memory_order_relaxed);
  s.head_y = position_.PosY.load(std::memory_order_relaxed);
  s.head_z = position_.PosZ.load(std::memory_order_relaxed);
  s.figures = progress_.Read();
  s.gripper_closed = s.figures.gripper_closed;
  s.elements = tab_.Work.SelectedElements();
  const int index = tab_.Work.ElementIndex.Get();
  s.current_index = index >= 0 && static_cast<std::size_t>(index) < s.elements->size() ? index : -1;

  if (!progress_.RecordIsOf(s.elements)) {
    // A new matrix or project: nothing of it is laid yet, whatever the last run did.
    s.figures = WorkProgress::Figures{};
    s.figures.planned = s.elements->size();
    s.gripper_closed = false;
    s.marks.clear();
    generation_ = ~std::uint64_t{0};
    return s;
  }
  WorkProgress::MarksUpdate update = progress_.MarksSince(generation_, s.marks.size());
  generation_ = update.generation;
  if (update.restart) s.marks.clear();
  s.marks.insert(s.marks.end(), update.marks.begin(), update.marks.end());
  return s;
}

std::string ProgressText(const WorkProgress::Figures& figures) {
  const std::string done = "Выполнено " + IntToStr(static_cast<long long>(figures.done)) + " из " +
                           IntToStr(static_cast<long long>(figures.planned));
  using State = WorkProgress::RunState;
  if (figures.state == State::Stopped) return done + ", остановлено";
  if (figures.state == State::Finished) return done + ", готово";
  std::string left = "--:--:--";
  if (figures.seconds_left) {
    const long long total = Round(*figures.seconds_left);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    left = text;
  }
  return done + (figures.state == State::Paused ? ", пауза, осталось " : ", осталось ") + left;
}

}  // namespace rzk
