/*
 * Runs the start sequence: the form's own creation first, then either the demonstration or the
 * chain of profile, project and matrix. Most steps run inside Try, which turns an exception into a
 * warning box and a bool, and that bool decides whether the next step is reached. The result of
 * FormCreate reflects only the form's creation, so a failed request still leaves the window in
 * use.
 */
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

// Offers the installed demo profile; true when it was loaded.
bool OfferDemoProfile(FormModel& form, QWidget* window) {
  std::string path;
  try {
    path = FindDemoProfile();
  } catch (const std::exception& e) {
    // Goes to the log without a box: the operator has asked for nothing yet, and the start
    // continues without a profile.
    form.Memo1.Add(e.what());
    return false;
  }
  const QString question = QString::fromStdString(
      Tr("Профиль станка ещё не задан: без него все сигналы на контакте 1, а поле 1000 x 1000 мм. Загрузить "
         "демонстрационный профиль %1? Свой профиль загружается на вкладке \"Настройки\".",
         {path}));
  if (QMessageBox::question(window, "RZK", question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) !=
      QMessageBox::Yes)
    return false;
  if (!Try(window, [&] { form.LoadProfile(path); })) return false;
  form.Memo1.Add(Tr("Загружен профиль %1 (демонстрационный, предложен при запуске)", {path}));
  return true;
}

// Carries out the profile part of the request; true when a profile was loaded. Memo1 names it.
bool LoadStartProfile(FormModel& form, QWidget* window, const StartRequest& request, bool& go_on) {
  // Only this branch writes `go_on`, so only a profile named in the request can stop the project
  // and matrix steps. The branches below leave the caller's true in place, even when they load
  // nothing.
  if (!request.profile_path.isEmpty()) {
    go_on = Try(window, [&] { form.LoadProfile(request.profile_path.toStdString()); });
    if (go_on) form.Memo1.Add(Tr("Загружен профиль %1 (назван при запуске)", {request.profile_path.toStdString()}));
    return go_on;
  }
  if (!request.remembered_profile.isEmpty()) {
    const std::string path = request.remembered_profile.toStdString();
    // Not passed to Try, which would show a box. A failure here also ends the search for a
    // profile: the demo profile is not offered in its place.
    try {
      form.LoadProfile(path);
      form.Memo1.Add(Tr("Загружен профиль %1 (последний загруженный)", {path}));
      return true;
    } catch (const std::exception& e) {
      form.Memo1.Add(Tr("Не загружен последний профиль %1: %2", {path, e.what()}));
      return false;
    }
  }
  return request.offer_demo_profile && OfferDemoProfile(form, window);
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
      // The lookup stays inside the request because it can throw; the demonstration is then
      // abandoned with a box.
      options.profile_path = request.profile_path.isEmpty() ? FindDemoProfile() : request.profile_path.toStdString();
      options.out_dir = request.demo_dir.toStdString();
      form.Memo1.Add(Tr("Загружен профиль %1 (для демонстрации)", {options.profile_path}));
      PrepareDemoProject(form, form.digitisation, options);
    });
    return true;
  }
  bool go_on = true;
  if (!LoadStartProfile(form, window, request, go_on))
    form.Memo1.Add(
        Tr("Профиль не загружен: действуют настройки при запуске (все сигналы на контакте 1, поле 1000 x "
           "1000 мм); профиль загружается на вкладке \"Настройки\""));
  if (!go_on) return true;
  if (!request.project_path.isEmpty() &&
      !Try(window, [&] { form.project.OpenProject(request.project_path.toStdString()); }))
    return true;
  if (!request.project_path.isEmpty() && request.matrix > 0) {
    Try(window, [&] {
      // The request counts from 1 and the list from 0: with 3 matrices, 3 selects index 2, while 4
      // throws and Try shows the text.
      if (request.matrix > form.project.MatrixList.Count())
        throw Error(Tr("В проекте нет матрицы %1", {std::to_string(request.matrix)}));
      form.project.MatrixList.SetItemIndex(request.matrix - 1);
      // Takes no argument, so the index is set before the call.
      form.project.ChooseMatrix();
    });
  }
  return true;
}

}  // namespace rzk::app
