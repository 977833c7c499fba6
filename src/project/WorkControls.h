#pragma once
// The controls of the project tab that the work cycles read at every use and write as they go: the row length
// of the project, the release and travel heights, the start and stop choice, the portals chosen for work, the
// status label and the work state of the chosen matrix. The project tab (form/ProjectTab) fills them from the
// open project and the operator's choices; the cycles know no more of it than this.
//
// Thread-safety: every field is thread-safe, so the work thread reads them while the window shows them;
// ProjectPortalNumber may be called from any thread.
#include "base/ItemList.h"
#include "base/Messages.h"
#include "base/Observable.h"
#include "profile/PortalIds.h"
#include "project/WorkState.h"

namespace rzk {

class WorkControls {
 public:
  static constexpr const char* kDefaultFlatLevel = "15";
  virtual ~WorkControls() = default;

  TextField KXS;                           // xsize of the project: the row length of the work cycles' index arithmetic
  TextField EZ;                            // element height Z, mm: the release height of the laying cycle
  TextField FlatLevel{kDefaultFlatLevel};  // travel height of Z, mm (integer)
  ItemList XMLSP;                          // "Выбраные порталы"
  BoolField WorkOnlySelected{false};       // "Обрабатывать только выбранные порталы"
  BoolField workFromPos{false};            // "Создавать с позиций Старт и Стоп"
  ItemList MRowStart, MColStart;           // "Старт": row ("X(Ряд):") and column ("Y(Кол):"), from 1
  ItemList MRowStop, MColStop;             // "Стоп"
  TextField Status{TrMark("Статус:")};     // the status line: what the cycles and run control are doing

  WorkState Work;

  // n when n is one of the open project's portal numbers, else PortalNumber(0). Any thread.
  virtual PortalNumber ProjectPortalNumber(PortalNumber n) const = 0;

 protected:
  WorkControls() = default;
  WorkControls(const WorkControls&) = delete;
  WorkControls& operator=(const WorkControls&) = delete;
};

}  // namespace rzk
