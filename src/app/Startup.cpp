#include "app/Startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "project/FormModel.h"

namespace rzk::app {

bool FormCreate(FormModel& form, QWidget* window, const QString& profile_path) {
  const bool open = form.FormCreate();
  if (!open) {
    QMessageBox::critical(window, "ERROR", QString::fromStdString(form.StartupErrorText()), QMessageBox::Ok);
    // The end takes effect once the message loop runs, as a termination request does.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return false;
  }
  if (!profile_path.isEmpty()) {
    try {
      form.profile.LoadRZKProfileClick(profile_path.toStdString());
    } catch (const std::exception& e) {
      QMessageBox::warning(window, "RZK", QString::fromStdString(e.what()));
    }
  }
  return true;
}

}  // namespace rzk::app
