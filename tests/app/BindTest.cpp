#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include "app/Bind.h"
#include "base/TextLines.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

// The notice follows its sources and does not ask the model while nothing changes: a stretch of the event
// loop long enough for any periodic check to run leaves the count of questions as it was.
TEST(StalePaletteNotice, AsksTheModelOnlyAfterOneOfItsSourcesChanges) {
  IntField picture{0};
  IntField palette{0};
  QWidget parent;  // after its models: the notice goes before them
  int asked = 0;
  bool stale = false;
  QLabel* notice = MakeStalePaletteNotice(&parent,
                                          [&] {
                                            ++asked;
                                            return stale;
                                          },
                                          {&picture, &palette});
  parent.show();
  EXPECT_TRUE(notice->isHidden());
  const int at_start = asked;

  bool idle_done = false;
  QTimer::singleShot(700, &parent, [&] { idle_done = true; });
  ASSERT_TRUE(WaitFor([&] { return idle_done; }));
  EXPECT_EQ(asked, at_start) << "asked while no source changed";

  stale = true;
  picture.Set(1);
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  stale = false;
  palette.Set(1);
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden(); }));
}

// A count on a photo gives a million lines at once. The memo takes them a block at a time, one block per turn
// of the event loop, so the window goes on meanwhile; a replacement of the lines shows only the new ones.
TEST(MemoBinding, ManyLinesGoInBlocksAndAReplacementShowsOnlyTheNew) {
  TextLines lines;
  QPlainTextEdit memo;
  BindMemo(&memo, lines);
  std::vector<int> counts;
  QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] { counts.push_back(memo.blockCount()); });
  std::vector<std::string> many;
  for (int i = 0; i < 12001; ++i) many.push_back("Мозаики палитра № 1 - " + std::to_string(i) + " шт");
  lines.AddLines(many);
  ASSERT_TRUE(WaitFor([&] { return memo.blockCount() == 12001; }));
  ASSERT_FALSE(counts.empty());
  int largest_step = counts.front();
  for (std::size_t i = 1; i < counts.size(); ++i) largest_step = std::max(largest_step, counts[i] - counts[i - 1]);
  EXPECT_LE(largest_step, 5000);
  EXPECT_GE(counts.size(), 3u);
  EXPECT_EQ(memo.document()->findBlockByNumber(12000).text().toStdString(), many.back());

  lines.Clear();
  lines.Add("одна строка");
  ASSERT_TRUE(WaitFor([&] { return memo.toPlainText() == "одна строка"; }));
}

}  // namespace
}  // namespace rzk::app
