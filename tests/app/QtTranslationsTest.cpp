// The toolkit's dialogs in Russian once its catalogue is installed.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/QtTranslations.h"

namespace rzk::app {
namespace {

// True when `text` has a Cyrillic letter.
bool Cyrillic(const QString& text) {
  for (const QChar c : text)
    if (c.script() == QChar::Script_Cyrillic) return true;
  return false;
}

TEST(QtTranslations, FileColourAndMessageDialogsSpeakRussian) {
  {
    QMessageBox box(QMessageBox::Question, "RZK", "?", QMessageBox::Yes | QMessageBox::No);
    ASSERT_FALSE(Cyrillic(box.button(QMessageBox::Yes)->text()));  // English before
  }
  QString problem;
  const std::unique_ptr<QTranslator> translator = InstallQtTranslations(&problem);
  ASSERT_NE(translator, nullptr) << problem.toStdString();

  QMessageBox box(QMessageBox::Question, "RZK", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Да");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Нет");
  EXPECT_TRUE(Cyrillic(box.button(QMessageBox::Cancel)->text()));

  QFileDialog files(nullptr, "Открыть");
  files.setOption(QFileDialog::DontUseNativeDialog);
  auto* look_in = files.findChild<QLabel*>("lookInLabel");
  ASSERT_NE(look_in, nullptr);
  EXPECT_TRUE(Cyrillic(look_in->text())) << look_in->text().toStdString();
  EXPECT_TRUE(Cyrillic(files.labelText(QFileDialog::FileName))) << files.labelText(QFileDialog::FileName).toStdString();

  QColorDialog colours;
  colours.setOption(QColorDialog::DontUseNativeDialog);
  // Hue, saturation, value, red, green, blue, alpha, the basic and the custom colours ("HTML:" stays).
  int russian = 0;
  for (const QLabel* label : colours.findChildren<QLabel*>()) russian += Cyrillic(label->text());
  EXPECT_GE(russian, 9);
  const QList<QPushButton*> buttons = colours.findChildren<QPushButton*>();
  ASSERT_FALSE(buttons.isEmpty());
  for (const QPushButton* button : buttons)  // "OK" is the same in Russian
    if (button->text().remove('&') != "OK") {
      EXPECT_TRUE(Cyrillic(button->text())) << button->text().toStdString();
    }
}

}  // namespace
}  // namespace rzk::app
