// The core keeps its texts in Russian, for the files; the window shows them in the language in use, and what
// the operator picks goes back into the core in Russian.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <memory>

#include "EnglishScope.h"
#include "app/Bind.h"
#include "app/Language.h"
#include "form/Controller.h"
#include "form/RunControl.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

TEST(ShownTexts, AnEditableListShowsEnglishAndKeepsItsRussian) {
  const EnglishScope english;
  ItemList priorities({kPriorityCaptions[5], kPriorityCaptions[6]}, 0);
  auto box = std::make_unique<QComboBox>();
  box->setEditable(true);
  BindComboBox(box.get(), priorities);
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), "Normal");
  EXPECT_EQ(box->itemText(1), "Critical");
  EXPECT_EQ(box->currentText(), "Normal");

  box->setEditText("Critical");
  EXPECT_EQ(priorities.Text(), "Критичный");
  // What the operator types himself is his own text.
  box->setEditText("Мой");
  EXPECT_EQ(priorities.Text(), "Мой");
}

TEST(ShownTexts, AMemoShowsTheTranslationOfItsLinesAndTheRestAsTheyAre) {
  const EnglishScope english;
  TextLines lines({Controller::kFirstLogLine});
  auto memo = std::make_unique<QPlainTextEdit>();
  BindMemo(memo.get(), lines);
  lines.Add("Плитка 3 на месте");
  ASSERT_TRUE(rzk::testing::WaitFor([&] { return memo->toPlainText().contains("3"); }));
  EXPECT_EQ(memo->toPlainText(), "System events...\nПлитка 3 на месте");
  EXPECT_EQ(lines.Lines().front(), "События системы...");
}

}  // namespace
}  // namespace rzk::app
