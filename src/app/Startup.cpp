#include "app/Startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "base/Error.h"
#include "base/Messages.h"
#include "form/FormModel.h"
#include "session/DemoJob.h"

namespace rzk::app {
namespace {

bool Try(QWidget* window, const std::function<void()>& request) {
  try {
    request();
    return true;
  } catch (const std::exception& e) {
    QMessageBox::warning(window, "RZK", QString::fromStdString(e.what()));
    return false;
  }
}

}  // namespace

bool FormCreate(FormModel& form, QWidget* window, const StartRequest& request) {
  const bool open = form.FormCreate();
  if (!open) {
    QMessageBox::critical(window, "ERROR", QString::fromStdString(form.StartupErrorText()), QMessageBox::Ok);
    // The end takes effect once the message loop runs, as a termination request does.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return false;
  }
  if (!request.demo_dir.isEmpty()) {
    Try(window, [&] {
      DemoOptions options;
      options.profile_path = request.profile_path.isEmpty() ? FindDemoProfile() : request.profile_path.toStdString();
      options.out_dir = request.demo_dir.toStdString();
      PrepareDemoProject(form, form.digitisation, options);
    });
    return true;
  }
  if (!request.profile_path.isEmpty()) {
    if (!Try(window, [&] { form.LoadProfile(request.profile_path.toStdString()); })) return true;
    form.Memo1.Add(Tr("Загружен профиль %1 (назван при запуске)", {request.profile_path.toStdString()}));
  } else if (!request.remembered_profile.isEmpty()) {
    const std::string path = request.remembered_profile.toStdString();
    try {
      form.LoadProfile(path);
      form.Memo1.Add(Tr("Загружен профиль %1 (последний загруженный)", {path}));
    } catch (const std::exception& e) {
      form.Memo1.Add(Tr("Не загружен последний профиль %1: %2", {path, e.what()}));
    }
  }
  if (!request.project_path.isEmpty() &&
      !Try(window, [&] { form.project.OpenProject(request.project_path.toStdString()); }))
    return true;
  if (!request.project_path.isEmpty() && request.matrix > 0) {
    Try(window, [&] {
      if (request.matrix > form.project.MatrixList.Count())
        throw Error(Tr("В проекте нет матрицы %1", {std::to_string(request.matrix)}));
      form.project.MatrixList.SetItemIndex(request.matrix - 1);
      form.project.ChooseMatrix();
    });
  }
  return true;
}

}  // namespace rzk::app
