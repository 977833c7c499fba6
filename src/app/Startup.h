#pragma once
// What the program entry does between making the core and running the message loop.
#include <QString>

namespace rzk {
class FormModel;
}
class QWidget;

namespace rzk::app {

// What the command line asks for at start, besides the port.
struct StartRequest {
  QString profile_path;  // loaded as "Загрузить профиль" would; empty for none
  // The profile loaded last time, loaded in the same way when `profile_path` is empty (and no demo is asked
  // for); a failure is written to Memo1 and the rest goes on.
  QString remembered_profile;
  // With neither of the two above (no profile set yet, as on a first start) and no demo: offer the installed
  // demo profile in a question box, since the settings at start (every signal on pin 1, a 1000 x 1000 field)
  // drive no machine. Off for the callers that carry out a request without asking.
  bool offer_demo_profile = false;
  QString project_path;  // opened as "Открыть файл проекта" would; empty for none
  int matrix = 0;        // with a project: the matrix (from 1) to choose, as a click in MatrixList; 0 for none
  // The demonstration: the demo profile (or `profile_path`) loaded, the demo picture reduced on the colours
  // tab, its palette given to the portals, the project generated into this folder, opened and its first
  // matrix chosen, so that one press of "Старт" lays it. Empty for none; then the three above are ignored.
  QString demo_dir;
};

// The window's creation sequence with the outcomes the operator sees: a port connection that is not open gives
// the box "ERROR" with the driver's error code, after which the program ends once its message loop runs; then
// the requests are carried out in order (demo, or profile, project, matrix), each error shown in a box without
// ending anything, and a request after a failed one is left undone. Memo1 says at every start which profile
// is in use and whence, or that none is and the settings are those at start.
// Returns false when the program is to end.
bool FormCreate(FormModel& form, QWidget* window, const StartRequest& request);

}  // namespace rzk::app
