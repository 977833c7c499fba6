/*
 * Starts the main window in the program's own order, a FormModel, a TForm1 over it and then
 * FormCreate, and checks what the operator would find. The tests cover the plain start state, a
 * connection that fails and a profile named at the start. FormCreate returns false when the
 * connection fails, after its error box has been closed, and the message loop then ends by itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <cerrno>

#include "ModalAnswer.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"
#include "support/SourceTree.h"

namespace rzk::app {
namespace {

TEST(MainWindow, StartUpState) {
  FormModel form;
  TForm1 window(form);
  ASSERT_TRUE(FormCreate(form, &window, StartRequest{}));

  EXPECT_EQ(window.windowTitle(), "RZK1 ");
  EXPECT_EQ(window.width(), 890);
  EXPECT_EQ(window.height(), 629);
  EXPECT_EQ(window.minimumSize(), QSize(890, 629));  // never smaller than designed where the screen has room
  EXPECT_GT(window.maximumSize().width(), 890);      // and may be enlarged
  EXPECT_GT(window.maximumSize().height(), 629);

  QTabWidget* tabs = window.PageControl1();
  ASSERT_NE(tabs, nullptr);
  const QStringList captions = {"Настройки", "Работа с изображениями",   "Цвета", "Подготовка палитры",
                                "Оцифровка", "Работа с проектом Мозаика"};
  // Stops the test on a different count, since the loop below indexes captions by tab number.
  ASSERT_EQ(tabs->count(), captions.size());
  for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), captions[i]);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Цвета");
  EXPECT_EQ(tabs->widget(0)->objectName(), "RZKTunes");

  auto* memo = window.findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  // Comparing just the first line leaves the start free to log more below it.
  EXPECT_EQ(memo->toPlainText().split('\n').first(), "События системы...");

  for (const char* name : {"XTablo", "YTablo", "ZTablo"}) {
    auto* tablo = window.findChild<QLineEdit*>(name);
    ASSERT_NE(tablo, nullptr) << name;
    EXPECT_TRUE(tablo->isReadOnly());
  }
}

}  // namespace
}  // namespace rzk::app

namespace rzk::app {
namespace {

TEST(MainWindow, ConnectionFailureShowsTheErrorBoxAndEndsTheProgram) {
  // A device path that does not exist makes the connection fail with ENOENT, the code expected at
  // the end of the text.
  FormModel form(FormOptions{"/dev/rzk-no-such-parport"});
  TForm1 window(form);
  QString caption, text;
  // The box is modal: read and close it from the event loop it runs.
  const ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
    caption = box->windowTitle();
    text = box->text();
    box->accept();
  });
  // This call blocks while the box is open, so the answer has to be armed before it; caption and
  // text are filled by the time it returns.
  EXPECT_FALSE(FormCreate(form, &window, StartRequest{}));
  EXPECT_EQ(caption, "ERROR");
  EXPECT_TRUE(text.startsWith("Ошибка при создании объекта Lpt,  драйвер ERROR,  код = ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QString::number(ENOENT)));
  // The program ends as soon as the message loop runs.
  QTimer::singleShot(2000, [] { QCoreApplication::exit(99); });
  // The exit code tells the two endings apart: 0 when the program quit by itself, 99 when the
  // two-second timer had to stop the loop.
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(MainWindow, ProfileNamedAtStartIsLoaded) {
  FormModel form;
  TForm1 window(form);
  StartRequest request;
  request.profile_path = QString::fromStdString(testing::DemoProfile());
  ASSERT_TRUE(FormCreate(form, &window, request));
  // A lower bound instead of an exact count lets the demo profile gain or lose portals without
  // breaking the test.
  EXPECT_GT(form.portals.PortalCount(), 1);
  EXPECT_GT(form.portals.PortalNumbers.Count(), 1);
}

}  // namespace
}  // namespace rzk::app
