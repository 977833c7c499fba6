// docs/controls.md from the window's side: every button the window shows has its row in the table. The form
// test checks each row against the code; this one finds the buttons that have no row at all, such as those
// of a model whose handlers are named for what they do rather than after an event.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QTabBar>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"
#include "support/SourceTree.h"

namespace rzk::app {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ControlsTable, EveryButtonOfTheWindowHasItsRow) {
  // Buttons that hold a state and hand no event to anybody: settings the reduction and the brush read when
  // they run, and a kind of work with nothing behind it, never enabled.
  const std::set<std::string> kStatesOnly = {"ReduceStock", "BrushJoined", "RadioButton3"};
  const std::string doc = ReadText(testing::SourceFile("docs/controls.md"));
  ASSERT_NE(doc.find("| control | caption | handler | operation |"), std::string::npos);

  FormModel form;
  TForm1 window(form);
  ASSERT_TRUE(FormCreate(form, &window, StartRequest{}));
  int buttons = 0;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    // Parts of the toolkit's own widgets: the tab bar's scroll arrows, a grid's corner.
    QWidget* owner = button->parentWidget();
    if (qobject_cast<QTabBar*>(owner) || qobject_cast<QAbstractItemView*>(owner)) continue;
    ++buttons;
    const std::string name = button->objectName().toStdString();
    SCOPED_TRACE(name + " \"" + button->text().toStdString() + "\" " + button->metaObject()->className());
    EXPECT_FALSE(name.empty()) << "a button without a name cannot be listed";
    if (name.empty()) continue;
    if (kStatesOnly.count(name)) {
      EXPECT_TRUE(button->isCheckable()) << "only a check or radio button holds a state without a handler";
      continue;
    }
    EXPECT_NE(doc.find("\n| `" + name + "` |"), std::string::npos) << name << " has no row in docs/controls.md";
  }
  EXPECT_GT(buttons, 50) << "the window has lost its buttons";
}

}  // namespace
}  // namespace rzk::app
