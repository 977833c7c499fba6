// The profile at start: with no profile set yet the installed demo profile is offered, and the log says at
// every start which profile is in use, or that the settings are those at start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <algorithm>
#include <optional>
#include <string>

#include "ModalAnswer.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"
#include "session/DemoJob.h"
#include "support/SourceTree.h"

namespace rzk::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char kDefaultsInUse[] =
    "Профиль не загружен: действуют настройки при запуске (все сигналы на контакте 1, поле 1000 x 1000 мм); "
    "профиль загружается на вкладке \"Настройки\"";

TEST(FirstStart, TheDemoProfileIsOfferedWhileNoProfileIsSetAndTheLogNamesTheOneInUse) {
  const std::string demo = FindDemoProfile();
  const std::string named = testing::DemoProfile();
  struct Case {
    const char* what;
    bool offer;
    std::string profile, remembered;
    std::optional<QMessageBox::StandardButton> answer;  // the answer to the offer; none: no offer expected
    std::string logged;
    std::string x_size;  // the travel the settings then have: the demo profile's 600 or the 1000 at start
  };
  const Case cases[] = {
      {"first start, offer taken", true, "", "", QMessageBox::Yes,
       "Загружен профиль " + demo + " (демонстрационный, предложен при запуске)", "600"},
      {"first start, offer declined", true, "", "", QMessageBox::No, kDefaultsInUse, "1000"},
      {"a profile named", true, named, "", std::nullopt, "Загружен профиль " + named + " (назван при запуске)", "600"},
      {"a profile remembered", true, "", named, std::nullopt, "Загружен профиль " + named + " (последний загруженный)",
       "600"},
      {"the remembered profile gone", true, "", "/nonexistent/gone.ini", std::nullopt, kDefaultsInUse, "1000"},
      {"no offer asked for", false, "", "", std::nullopt, kDefaultsInUse, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormModel form;
    TForm1 window(form);
    StartRequest request;
    request.offer_demo_profile = c.offer;
    request.profile_path = Q(c.profile);
    request.remembered_profile = Q(c.remembered);
    QString asked;
    // Every box is answered, so that an unexpected one is seen instead of waiting for ever.
    const ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
      asked = box->text();
      QAbstractButton* button = box->button(c.answer.value_or(QMessageBox::No));
      if (button)
        button->click();
      else
        box->reject();
    });
    ASSERT_TRUE(FormCreate(form, &window, request));
    if (c.answer) {
      EXPECT_TRUE(asked.contains(Q(demo))) << asked.toStdString();
      EXPECT_TRUE(asked.contains("1000 x 1000")) << asked.toStdString();
    } else {
      EXPECT_EQ(asked, "");
    }
    const std::vector<std::string> lines = form.Memo1.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << "not logged: " << c.logged;
    EXPECT_EQ(form.Settings.XSize.Get(), c.x_size);
  }
}

}  // namespace
}  // namespace rzk::app
