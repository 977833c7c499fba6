#include "project/WorkCycle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "machine/PositionDisplay.h"
#include "project/WorkSettingText.h"

namespace rzk {

WorkCycle::WorkCycle(Motion& motion, PortalTable& portals, WorkControls& tab, WorkLabels& labels, OperatorBox& notice,
                     WorkProgress& progress, RunThread& thread)
    : motion_(motion),
      machine_(motion.GetMachine()),
      portals_(portals),
      tab_(tab),
      work_(tab.Work),
      labels_(labels),
      notice_(notice),
      progress_(progress),
      thread_(thread) {}

void WorkCycle::ShowPlace(long long row, long long column) {
  // Written when they change, or the language did: the pass runs far more often than an element changes.
  const Language language = CurrentLanguage();
  if (shown_place_ && shown_place_->first == row && shown_place_->second == column && language == shown_language_)
    return;
  labels_.CurrentRow.Set(Tr("Текущий ряд: %1", {IntToStr(row)}));
  labels_.CurrentColumn.Set(Tr("Текущая колонка:%1", {IntToStr(column)}));
  shown_place_.emplace(row, column);
  shown_language_ = language;
}

bool WorkCycle::LimitActive() const {
  const SignalSlots& signals = machine_.Signals;
  return signals.XLimitActive() || signals.YLimitActive() || signals.ZLimitActive();
}

int WorkCycle::StopElementIndex() const {
  return ElementIndexAt(tab_.MRowStop.Text(), tab_.MColStop.Text(), tab_.KXS.Get(), Tr("Стоп").c_str());
}

int WorkCycle::StartElementIndex() const {
  return ElementIndexAt(tab_.MRowStart.Text(), tab_.MColStart.Text(), tab_.KXS.Get(), Tr("Старт").c_str());
}

const WorkElement* WorkCycle::ChooseElement(const WorkState::Elements& elements) {
  const long long count = static_cast<long long>(elements.size());

  if (tab_.workFromPos.Get() && work_.ElementIndex.Get() == StopElementIndex()) thread_.EndRun();

  if (tab_.WorkOnlySelected.Get() && work_.ElementDone.Get()) {
    std::vector<int> selected;
    for (const std::string& item : tab_.XMLSP.Items()) selected.push_back(IntOf(item, Tr("Выбраные порталы").c_str()));
    long long index = work_.ElementIndex.Get();
    for (;;) {
      ++index;
      // Checked before the element is read: the search never looks past the last element.
      if (index >= count) {
        work_.ElementIndex.Set(static_cast<int>(index));
        thread_.EndRun();
        return nullptr;
      }
      if (index >= 0 &&
          std::find(selected.begin(), selected.end(), elements[static_cast<std::size_t>(index)].P) != selected.end())
        break;
    }
    work_.ElementIndex.Set(static_cast<int>(index));
    work_.ElementDone.Set(false);
    work_.TilePicked.Set(false);
    work_.TilePlaced.Set(false);
    SetStatus(Tr("Обработка элемента %1", {IntToStr(index)}));
  }

  if (work_.ElementDone.Get()) {
    const int index = work_.ElementIndex.Get() + 1;
    work_.ElementIndex.Set(index);
    work_.ElementDone.Set(false);
    work_.TilePicked.Set(false);
    work_.TilePlaced.Set(false);
    SetStatus(Tr("Обработка элемента %1", {IntToStr(index)}));
  }

  const int index = work_.ElementIndex.Get();
  if (index >= count) {
    thread_.EndRun();
    return nullptr;
  }
  if (index < 0) throw Error(Tr("Элемент %1 лежит вне матрицы: проверьте позицию Старт и KXS", {IntToStr(index)}));
  return &elements[static_cast<std::size_t>(index)];
}

WorkCycle::Portal WorkCycle::PortalOf(int p, int index) const {
  const PortalNumber number = tab_.ProjectPortalNumber(PortalNumber(p));
  if (number.value <= 0)
    throw Error(Tr("Элемент %1: портала %2 нет среди порталов проекта", {IntToStr(index), IntToStr(p)}));
  // A row beyond the row count is read too: the grid keeps the texts of its hidden rows. That the row holds
  // this portal was checked when the run started (CheckRunPortals).
  const PortalRow row = RowOfPortal(number);
  const StringGrid& grid = portals_.Rows;
  // The name is made only for a text that is no number.
  const auto coordinate = [&](int col, const char* name) {
    return portal_cells_[static_cast<std::size_t>(col - PortalTable::kXCol)].Of(
        grid.Cell(col, row.value),
        [&](const std::string& text) { return ExtendedOf(text, Tr(name, {IntToStr(p)}).c_str()); });
  };
  Portal portal;
  portal.x = coordinate(PortalTable::kXCol, TrMark("Портал %1, X"));
  portal.y = coordinate(PortalTable::kYCol, TrMark("Портал %1, Y"));
  portal.z = coordinate(PortalTable::kZCol, TrMark("Портал %1, Z"));
  return portal;
}

long double WorkCycle::ArrivalStep(Axis axis) const {
  return arrival_steps_[AxisIndex(axis)].Of(
      machine_.Mechanics.StepSizeText(axis).Get(), [axis](const std::string& text) {
        StepSize(axis, text).ForWork();  // throws for a text that is no number or a step that is not above 0
        return StrToExtended(text);
      });
}

bool WorkCycle::StepXYToward(long double dx, long double dy, long double xd, long double yd) {
  if (dx > xd) motion_.Step(Axis::X, Travel::Plus, StepsLeftAfterNext(dx, xd));
  if (dx < -xd) motion_.Step(Axis::X, Travel::Minus, StepsLeftAfterNext(dx, xd));
  if (dy > yd) motion_.Step(Axis::Y, Travel::Plus, StepsLeftAfterNext(dy, yd));
  if (dy < -yd) motion_.Step(Axis::Y, Travel::Minus, StepsLeftAfterNext(dy, yd));
  return std::fabs(dx) <= xd && std::fabs(dy) <= yd;
}

void WorkCycle::StepZToward(long double dz, long double zd) {
  if (dz > zd) motion_.Step(Axis::Z, Travel::Plus, StepsLeftAfterNext(dz, zd));
  if (dz < -zd) motion_.Step(Axis::Z, Travel::Minus, StepsLeftAfterNext(dz, zd));
}

bool WorkCycle::MakeMove(const PlanMove& move, const PlanPoint<long double>& to, const ArrivalSteps& steps) {
  const MachinePosition& position = motion_.Position;
  switch (move.kind) {
    case PlanMoveKind::kXY:
      return StepXYToward(to.x - position.PosX.load(), to.y - position.PosY.load(), steps.xd, steps.yd);
    case PlanMoveKind::kZ: {
      const long double dz = to.z - position.PosZ.load();
      if (std::fabs(dz) <= steps.zd) return true;
      StepZToward(dz, steps.zd);
      return false;
    }
    case PlanMoveKind::kClimb:
      break;
  }
  GoToFlatLevel();
  return true;
}

void WorkCycle::RunPart(PlanPart part, const WorkElement& element, int index, const PartSettings& settings) {
  const bool laying = settings.release_height.has_value();
  // Each setting is read when a move needs it: the portal's cells once the head goes to it, or, burning, once
  // the head is over the element.
  std::optional<Portal> portal;
  const auto target = [&](PlanTarget of) {
    PlanTargets<long double> t;
    t.x = static_cast<long double>(element.X);
    t.y = static_cast<long double>(element.Y);
    if (of == PlanTarget::kPortal || of == PlanTarget::kPortalDepth) {
      if (!portal) portal = PortalOf(element.P, index);
      t.portal_x = portal->x;
      t.portal_y = portal->y;
      t.portal_z = portal->z;
    }
    if (laying) t.release_z = *settings.release_height;
    return PointOf(of, t);
  };
  for (const PlanMove& move : PlanPartMoves(part, !laying)) {
    const PlanPoint<long double> to =
        move.kind == PlanMoveKind::kClimb ? PlanPoint<long double>{} : target(move.target);
    if (move.kind == PlanMoveKind::kXY) {
      const MachinePosition& position = motion_.Position;
      if (move.target == PlanTarget::kPlace) {
        SetStatus(kStatusToPosition);
      } else {
        if (std::fabs(to.x - position.PosX.load()) > settings.steps.xd &&
            std::fabs(to.y - position.PosY.load()) > settings.steps.yd)
          SetStatus(kStatusToPortal);
        // Told before the first step: its flush to the disk runs during the whole trip to the portal and on to
        // the place (once per element, not at each pass of the trip).
        if (laying)
          Journal(element, index, true, [&](JournalWriter& journal) { TellFetching(journal, index, element.P); });
      }
    } else if (move.kind == PlanMoveKind::kZ && move.arrival == PlanArrival::kGrip) {
      SetStatus(kStatusLowerZ);
    }
    if (!MakeMove(move, to, settings.steps)) return;
    if (move.arrival == PlanArrival::kGrip) Grip(element, index, laying);
    if (move.arrival == PlanArrival::kRelease) Release(element, index, laying);
  }
}

void WorkCycle::Grip(const WorkElement& element, int index, bool laying) {
  SetStatus(kStatusGrip);
  machine_.Signals.Control1On();
  progress_.SetGripper(true);
  work_.TilePicked.Set(true);
  if (laying) Journal(element, index, true, [&](JournalWriter& journal) { journal.Taken(index, element.P); });
}

void WorkCycle::Release(const WorkElement& element, int index, bool laying) {
  SetStatus(kStatusRelease);
  // The tile must be on its way in the journal, on the disk, before it is put down: then a power cut leaves
  // it in doubt, asked about, and never laid twice. A run started again with the tile in hand opened a new
  // run in the journal, which has not heard of it yet: then it is told here, and the wait is a whole flush.
  Journal(element, index, laying, [&](JournalWriter& journal) {
    if (laying) TellFetching(journal, index, element.P);
    journal.AwaitDurable();
  });
  machine_.Signals.Control1Off();
  progress_.SetGripper(false);
  work_.TilePlaced.Set(true);
  MarkElement(element, index, laying);
}

WorkCycle::ArrivalSteps WorkCycle::ReadArrivalSteps() const {
  return {ArrivalStep(Axis::X), ArrivalStep(Axis::Y), ArrivalStep(Axis::Z)};
}

void WorkCycle::MarkElement(const WorkElement& element, int index, bool laying) {
  Journal(element, index, laying, [&](JournalWriter& journal) {
    if (laying) {
      journal.PutDown(index, element.P);
      told_fetching_.store(-1);
    } else {
      journal.Burnt(index, element.P);
    }
  });
  progress_.ElementMarked(MarkOf(element, index));
}

WorkMark WorkCycle::MarkOf(const WorkElement& element, int index) const {
  const PortalRow row = RowOfPortal(tab_.ProjectPortalNumber(PortalNumber(element.P)));
  return WorkMark{static_cast<std::size_t>(index), element.X, element.Y, element.P, portals_.PortalColor(row)};
}

void WorkCycle::TellFetching(JournalWriter& journal, int index, int portal) {
  if (told_fetching_.load() == index) return;
  journal.Fetching(index, portal);
  told_fetching_.store(index);
}

template <class Record>
void WorkCycle::Journal(const WorkElement& element, int index, bool laying, Record record) {
  JournalWriter* journal = journal_.load();
  if (!journal) return;
  try {
    record(*journal);
  } catch (const Error& error) {
    if (!laying) throw;  // a hole is burnt or not: the table shows it
    int row_length = 0;
    TryStrToInt(tab_.KXS.Get(), row_length);
    const MatrixPlace place = PlaceOf(index, row_length);
    const std::string number = IntToStr(index + 1), row = IntToStr(place.row), column = IntToStr(place.column),
                      portal = IntToStr(element.P);
    const MachinePosition& position = motion_.Position;
    if (progress_.Read().gripper_closed)
      throw Error(
          Tr("%1. В захвате плитка элемента %2 (ряд %3, колонка %4) из портала %5; головка на X %6, Y %7, "
             "Z %8 мм. Снимите плитку и посмотрите на стол, прежде чем продолжать",
             {error.what(), number, row, column, portal, PositionText(position.PosX.load()),
              PositionText(position.PosY.load()), PositionText(position.PosZ.load())}));
    if (work_.TilePlaced.Get())
      throw Error(Tr("%1. Плитка элемента %2 (ряд %3, колонка %4) положена, но журнал этого не знает",
                     {error.what(), number, row, column}));
    throw;
  }
}

}  // namespace rzk

namespace rzk {

const WorkElement* WorkCycle::CurrentElement(const WorkState::Elements& elements) const {
  const int index = work_.ElementIndex.Get();
  return index >= 0 && static_cast<std::size_t>(index) < elements.size() ? &elements[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

void WorkCycle::EndByRequest() {
  finish_requested_.store(false);
  GoToFlatLevel();
  thread_.EndRun();
}

bool WorkCycle::WindDown(const WorkElement* element, bool laying) {
  if (!element || work_.ElementDone.Get()) {
    EndByRequest();
    return true;
  }
  // A hole is burnt to its depth; there is nothing to take back.
  if (!laying) return false;
  if (!work_.TilePicked.Get()) {
    EndByRequest();
    return true;
  }
  const MachinePosition& position = motion_.Position;
  const long double xd = ArrivalStep(Axis::X);
  const long double yd = ArrivalStep(Axis::Y);
  // Over its place the tile is put down as usual; on its way it goes back.
  if (std::fabs(static_cast<long double>(element->X) - position.PosX.load()) <= xd &&
      std::fabs(static_cast<long double>(element->Y) - position.PosY.load()) <= yd)
    return false;
  PutBackPass(*element, work_.ElementIndex.Get());
  return true;
}

void WorkCycle::PutBackPass(const WorkElement& element, int index) {
  const ArrivalSteps steps = ReadArrivalSteps();
  const Portal portal = PortalOf(element.P, index);
  SetStatus(kStatusPutBack);
  if (!MakeMove({PlanMoveKind::kXY, PlanTarget::kPortal, PlanArrival::kNone}, {portal.x, portal.y, 0}, steps)) return;
  if (!MakeMove({PlanMoveKind::kZ, PlanTarget::kPortalDepth, PlanArrival::kRelease}, {0, 0, portal.z}, steps)) return;
  machine_.Signals.Control1Off();
  progress_.SetGripper(false);
  work_.TilePicked.Set(false);
  if (JournalWriter* journal = journal_.load()) {
    journal->PutBack(index, element.P);
    told_fetching_.store(-1);
  }
  EndByRequest();
}

}  // namespace rzk
