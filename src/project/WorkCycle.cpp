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
  const std::string number_text = IntToStr(p);
  Portal portal;
  portal.x = ExtendedOf(grid.Cell(PortalTable::kXCol, row.value), Tr("Портал %1, X", {number_text}).c_str());
  portal.y = ExtendedOf(grid.Cell(PortalTable::kYCol, row.value), Tr("Портал %1, Y", {number_text}).c_str());
  portal.z = ExtendedOf(grid.Cell(PortalTable::kZCol, row.value), Tr("Портал %1, Z", {number_text}).c_str());
  return portal;
}

long double WorkCycle::ArrivalStep(Axis axis) const {
  const StepSize step = machine_.Mechanics.StepSize(axis);
  step.ForWork();  // throws for a text that is no number or a step that is not above 0
  return StrToExtended(step.Text());
}

bool WorkCycle::StepXYToward(long double dx, long double dy, long double xd, long double yd) {
  if (dx > xd) motion_.Step(Axis::X, Travel::Plus, Motion::StepsLeftAfterNext(dx, xd));
  if (dx < -xd) motion_.Step(Axis::X, Travel::Minus, Motion::StepsLeftAfterNext(dx, xd));
  if (dy > yd) motion_.Step(Axis::Y, Travel::Plus, Motion::StepsLeftAfterNext(dy, yd));
  if (dy < -yd) motion_.Step(Axis::Y, Travel::Minus, Motion::StepsLeftAfterNext(dy, yd));
  return std::fabs(dx) <= xd && std::fabs(dy) <= yd;
}

void WorkCycle::StepZToward(long double dz, long double zd) {
  if (dz > zd) motion_.Step(Axis::Z, Travel::Plus, Motion::StepsLeftAfterNext(dz, zd));
  if (dz < -zd) motion_.Step(Axis::Z, Travel::Minus, Motion::StepsLeftAfterNext(dz, zd));
}

void WorkCycle::PortalPhase(const WorkElement& element, int index, long double xd, long double yd, long double zd,
                            bool laying) {
  const Portal portal = PortalOf(element.P, index);
  const MachinePosition& position = motion_.Position;
  const long double dx = portal.x - position.PosX.load();
  const long double dy = portal.y - position.PosY.load();
  const long double dz = portal.z - position.PosZ.load();
  if (std::fabs(dx) > xd && std::fabs(dy) > yd) SetStatus(kStatusToPortal);
  // Told before the first step: its flush to the disk runs during the whole trip to the portal and on to the
  // place (once per element, not at each pass of the trip).
  if (laying) Journal(element, index, true, [&](JournalWriter& journal) { TellFetching(journal, index, element.P); });
  if (!StepXYToward(dx, dy, xd, yd)) return;
  SetStatus(kStatusLowerZ);
  if (std::fabs(dz) <= zd) {
    SetStatus(kStatusGrip);
    machine_.Signals.Control1On();
    progress_.SetGripper(true);
    work_.TilePicked.Set(true);
    if (laying) Journal(element, index, true, [&](JournalWriter& journal) { journal.Taken(index, element.P); });
    GoToFlatLevel();
  }
  StepZToward(dz, zd);
}

void WorkCycle::PositionPhase(const WorkElement& element, int index, std::optional<long double> release_height,
                              long double xd, long double yd, long double zd) {
  const MachinePosition& position = motion_.Position;
  const long double dx = static_cast<long double>(element.X) - position.PosX.load();
  const long double dy = static_cast<long double>(element.Y) - position.PosY.load();
  SetStatus(kStatusToPosition);
  if (!StepXYToward(dx, dy, xd, yd)) return;
  // Read when the head is over the element, like every setting at the moment of use.
  const long double target_z = release_height ? *release_height : PortalOf(element.P, index).z;
  const long double dz = target_z - position.PosZ.load();
  if (std::fabs(dz) <= zd) {
    SetStatus(kStatusRelease);
    // The tile must be on its way in the journal, on the disk, before it is put down: then a power cut leaves
    // it in doubt, asked about, and never laid twice. A run started again with the tile in hand opened a new
    // run in the journal, which has not heard of it yet: then it is told here, and the wait is a whole flush.
    Journal(element, index, release_height.has_value(), [&](JournalWriter& journal) {
      if (release_height) TellFetching(journal, index, element.P);
      journal.AwaitDurable();
    });
    machine_.Signals.Control1Off();
    progress_.SetGripper(false);
    work_.TilePlaced.Set(true);
    MarkElement(element, index, release_height.has_value());
  }
  StepZToward(dz, zd);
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
  const long double xd = ArrivalStep(Axis::X);
  const long double yd = ArrivalStep(Axis::Y);
  const long double zd = ArrivalStep(Axis::Z);
  const Portal portal = PortalOf(element.P, index);
  const MachinePosition& position = motion_.Position;
  const long double dx = portal.x - position.PosX.load();
  const long double dy = portal.y - position.PosY.load();
  SetStatus(kStatusPutBack);
  if (!StepXYToward(dx, dy, xd, yd)) return;
  const long double dz = portal.z - position.PosZ.load();
  if (std::fabs(dz) <= zd) {
    machine_.Signals.Control1Off();
    progress_.SetGripper(false);
    work_.TilePicked.Set(false);
    if (JournalWriter* journal = journal_.load()) {
      journal->PutBack(index, element.P);
      told_fetching_.store(-1);
    }
    EndByRequest();
    return;
  }
  StepZToward(dz, zd);
}

}  // namespace rzk
