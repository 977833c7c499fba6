// The window under --lang en: every tab, offscreen, over all its widgets, shows no Russian but the operator's
// own data.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "EnglishScope.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"

namespace rzk::app {
namespace {

bool HasCyrillic(const QString& text) {
  static const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
  return text.contains(cyrillic);
}

// Every text a widget shows or offers: its caption, hint, items, header cells and cells.
QStringList TextsOf(QWidget* widget) {
  QStringList texts{widget->toolTip(), widget->statusTip(), widget->whatsThis(), widget->windowTitle()};
  if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->text() << edit->placeholderText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) texts << memo->toPlainText();
  if (auto* memo = qobject_cast<QTextEdit*>(widget)) texts << memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(widget))
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  if (auto* list = qobject_cast<QListWidget*>(widget))
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  if (auto* tabs = qobject_cast<QTabWidget*>(widget))
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
  if (auto* table = qobject_cast<QTableWidget*>(widget)) {
    for (int column = 0; column < table->columnCount(); ++column)
      if (QTableWidgetItem* head = table->horizontalHeaderItem(column)) texts << head->text();
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        if (QTableWidgetItem* cell = table->item(row, column)) texts << cell->text();
  }
  return texts;
}

TEST(EnglishWindow, NoTabShowsRussian) {
  const EnglishScope english;
  FormModel form;
  TForm1 window(form);
  ASSERT_TRUE(FormCreate(form, &window, StartRequest{}));
  window.show();
  QStringList russian;
  QTabWidget* tabs = window.PageControl1();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    for (QWidget* widget : window.findChildren<QWidget*>())
      for (const QString& text : TextsOf(widget))
        if (HasCyrillic(text))
          russian << widget->objectName() + " (" + widget->metaObject()->className() + "): " + text;
  }
  russian.removeDuplicates();
  EXPECT_TRUE(russian.isEmpty()) << russian.size() << " Russian texts:\n" << russian.join("\n").toStdString();
}

}  // namespace
}  // namespace rzk::app
