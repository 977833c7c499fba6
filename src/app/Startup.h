#pragma once
// What the program entry does between making the core and running the message loop.
#include <QString>

namespace rzk {
class FormModel;
}
class QWidget;

namespace rzk::app {

// The window's creation sequence with its two outcomes the operator sees: a port connection that is not
// open gives the box "ERROR" with the driver's error code, after which the program ends once its message
// loop runs; a profile named at start (`profile_path`, empty for none) is loaded as "Загрузить профиль"
// would, and its error is shown in a box without ending anything.
// Returns false when the program is to end.
bool FormCreate(FormModel& form, QWidget* window, const QString& profile_path);

}  // namespace rzk::app
