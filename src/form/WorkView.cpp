/*
 * Gathers what the live view draws into one snapshot and derives the shown area and the progress
 * line from such data. Refresh rewrites the snapshot in place and returns a reference to it, so
 * the next call changes what an earlier caller still holds. The laid marks are carried over
 * between calls and extended by the new ones, while the rest is read afresh.
 */
#include "form/WorkView.h"

#include <algorithm>
#include <cstdio>

#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

WorkView::WorkView(const PortalTable& portals, PositionDisplay& position, const ProjectTab& tab,
                   const WorkProgress& progress, const MotionSettings& settings)
    : portals_(portals), position_(position), tab_(tab), progress_(progress), settings_(settings) {
  // An empty list rather than null, since ShownArea dereferences elements and may be given a
  // snapshot that was never refreshed.
  snapshot_.elements = std::make_shared<const WorkState::Elements>();
}

const WorkSnapshot& WorkView::Refresh() {
  WorkSnapshot& s = snapshot_;
  s.portals.clear();
  const int count = portals_.PortalCount();
  for (int row = 1; row <= count; ++row) {
    PortalSpot spot;
    spot.number = row;
    // A row whose X or Y does not parse is left out, but the numbers stay those of the table: with
    // row 2 unreadable, the spots are 1 and 3.
    if (!TryStrToFloat(portals_.Rows.Cell(PortalTable::kXCol, row), spot.x) ||
        !TryStrToFloat(portals_.Rows.Cell(PortalTable::kYCol, row), spot.y))
      continue;
    spot.color = portals_.PortalColor(PortalRow(row));
    s.portals.push_back(spot);
  }
  s.head = position_.Sample();
  s.head_x = s.head.x;
  s.head_y = s.head.y;
  s.head_z = s.head.z;
  const std::string corner = settings_.OriginCorner.Get();
  const std::optional<OriginCorner> parsed = ParseOriginCorner(corner);
  s.corner = parsed.value_or(OriginCorner::FrontLeft);
  s.corner_notice = parsed ? std::string() : UnknownOriginCornerText(corner);
  s.figures = progress_.Read();
  s.gripper_closed = s.figures.gripper_closed;
  s.elements = tab_.Work.SelectedElements();
  const int index = tab_.Work.ElementIndex.Get();
  // Checked against the list just put in the snapshot, so a current_index other than -1 can index
  // s.elements directly.
  s.current_index = index >= 0 && static_cast<std::size_t>(index) < s.elements->size() ? index : -1;

  if (!progress_.RecordIsOf(s.elements)) {
    // A new matrix or project: nothing of it is laid yet, whatever the last run did.
    s.figures = WorkProgress::Figures{};
    // The figures of the other record are dropped, but the total is known from the selected
    // elements, so the text reads 0 of that many.
    s.figures.planned = s.elements->size();
    s.gripper_closed = false;
    s.marks.clear();
    // The marks held are gone, so the generation they came from must go too; otherwise the next
    // MarksSince would be asked to continue a list that is no longer here.
    generation_ = ~std::uint64_t{0};
    return s;
  }
  // The generation and the number of marks held say where to go on, so a long run does not copy
  // its whole list at each refresh. On a restart the old marks must be cleared before the new ones
  // are appended.
  WorkProgress::MarksUpdate update = progress_.MarksSince(generation_, s.marks.size());
  generation_ = update.generation;
  if (update.restart) s.marks.clear();
  s.marks.insert(s.marks.end(), update.marks.begin(), update.marks.end());
  return s;
}

TableArea ShownArea(const WorkSnapshot& s, double ex, double ey) {
  constexpr double kMarginMm = 10;
  // The zero point and the head are always inside. With the head at (-5, 120) and nothing else,
  // the area is -5..0 by 0..120, and the margin makes it -15..10 by -10..130.
  TableArea a{std::min(0.0, s.head_x), std::min(0.0, s.head_y), std::max(0.0, s.head_x), std::max(0.0, s.head_y)};
  const auto take = [&](double x, double y, double w, double h) {
    a.min_x = std::min(a.min_x, x - w / 2);
    a.max_x = std::max(a.max_x, x + w / 2);
    a.min_y = std::min(a.min_y, y - h / 2);
    a.max_y = std::max(a.max_y, y + h / 2);
  };
  // Portals and elements are given by their centres, so take widens the area by half a side each
  // way. `ex` and `ey` are the element's size in mm.
  for (const PortalSpot& p : s.portals) take(p.x, p.y, kPortalSideMm, kPortalSideMm);
  for (const WorkElement& e : *s.elements) take(e.X, e.Y, ex, ey);
  a.min_x -= kMarginMm, a.min_y -= kMarginMm, a.max_x += kMarginMm, a.max_y += kMarginMm;
  return a;
}

std::string ProgressText(const WorkProgress::Figures& figures) {
  const std::string done = IntToStr(static_cast<long long>(figures.done));
  const std::string planned = IntToStr(static_cast<long long>(figures.planned));
  using State = WorkProgress::RunState;
  // The two ended states return before the time left is formed, as their texts have no place for
  // it.
  if (figures.state == State::Stopped) return Tr("Выполнено %1 из %2, остановлено", {done, planned});
  if (figures.state == State::Finished) return Tr("Выполнено %1 из %2, готово", {done, planned});
  std::string left = "--:--:--";
  if (figures.seconds_left) {
    // Rounded to whole seconds before splitting, so no part can show 60: 3725 gives 01:02:05.
    // Hours are not wrapped at 24, and without an estimate the dashes stay.
    const long long total = Round(*figures.seconds_left);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    left = text;
  }
  return figures.state == State::Paused ? Tr("Выполнено %1 из %2, пауза, осталось %3", {done, planned, left})
                                        : Tr("Выполнено %1 из %2, осталось %3", {done, planned, left});
}

}  // namespace rzk
