#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/MainWindow.h"
#include "project/FormModel.h"

namespace rzk::app {
namespace {

TEST(MainWindow, StartUpState) {
  FormModel form;
  form.FormCreate();
  TForm1 window(form);

  EXPECT_EQ(window.windowTitle(), "RZK1 ");
  EXPECT_EQ(window.width(), 890);
  EXPECT_EQ(window.height(), 629);
  EXPECT_EQ(window.minimumSize(), window.maximumSize());  // fixed border

  QTabWidget* tabs = window.PageControl1();
  ASSERT_NE(tabs, nullptr);
  const QStringList captions = {"Настройки", "Работа с изображениями",   "Цвета", "Подготовка палитры",
                                "Оцифровка", "Работа с проектом Мозаика"};
  ASSERT_EQ(tabs->count(), captions.size());
  for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), captions[i]);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Цвета");
  EXPECT_EQ(tabs->widget(0)->objectName(), "RZKTunes");

  auto* memo = window.findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText().split('\n').first(), "События системы...");

  for (const char* name : {"XTablo", "YTablo", "ZTablo"}) {
    auto* tablo = window.findChild<QLineEdit*>(name);
    ASSERT_NE(tablo, nullptr) << name;
    EXPECT_TRUE(tablo->isReadOnly());
  }
}

}  // namespace
}  // namespace rzk::app
