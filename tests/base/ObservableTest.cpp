/*
 * Exercises the value, line, grid and list holders that the program's views watch. Callbacks are
 * counted to show that a write notifies only when it changes the stored value, and threads write
 * to one shared object to show that no update is lost. The line holder is read in steps, each read
 * passing back the edition and position of the one before. The grid and the list are checked at
 * their edges, where an index lies outside the counts or nothing is selected.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/ItemList.h"
#include "base/Observable.h"
#include "base/StringGrid.h"
#include "base/TextLines.h"

namespace rzk {
namespace {

TEST(Field, NotifiesOnlyOnRealChange) {
  TextField field{"a"};
  int calls = 0;
  const int id = field.Subscribe([&] { ++calls; });
  field.Set("a");
  EXPECT_EQ(calls, 0);
  field.Set("b");
  field.Set("b");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(field.Get(), "b");
  field.Unsubscribe(id);
  // The value does change here, so a count still at 1 shows that the id returned by Subscribe
  // removed the callback.
  field.Set("c");
  EXPECT_EQ(calls, 1);
}

TEST(Field, ConcurrentUpdatesAreNotLost) {
  Field<int> counter{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      // Update has to read, increment and store as one step. With a separate Get and Set, two
      // threads could both read 7 and both store 8, and the total would fall short of 4 * 10000.
      for (int i = 0; i < 10000; ++i) counter.Update([](int& v) { ++v; });
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter.Get(), 40000);
}

TEST(TextLines, AppendsFromManyThreads) {
  TextLines memo({"События системы..."});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) memo.Add("line");
    });
  for (auto& thread : threads) thread.join();
  // One initial line plus 4 * 500 added ones.
  EXPECT_EQ(memo.Count(), 2001u);
  EXPECT_EQ(memo.Line(0), "События системы...");
  EXPECT_EQ(memo.Line(5000), "");
}

// A view reads what came since its last read, a block at a time; a Clear or SetLines between two reads makes
// it start again from the first line.
TEST(TextLines, AReadGivesTheNewLinesInBlocksAndStartsAgainAfterAReplacement) {
  using Lines = std::vector<std::string>;
  TextLines memo({"a", "b", "c"});
  TextLines::Tail tail = memo.Read(0, 0, 2);
  EXPECT_FALSE(tail.restarted);
  EXPECT_EQ(tail.lines, (Lines{"a", "b"}));
  EXPECT_TRUE(tail.more);
  const std::uint64_t edition = tail.edition;
  memo.AddLines({"d"});
  // Two lines were taken before, so reading resumes at index 2. Only "c" and "d" remain, fewer
  // than the limit of 5, so nothing more is pending.
  tail = memo.Read(edition, 2, 5);
  EXPECT_FALSE(tail.restarted);
  EXPECT_EQ(tail.lines, (Lines{"c", "d"}));
  EXPECT_FALSE(tail.more);
  EXPECT_EQ(tail.edition, edition) << "appends keep the edition";

  tail = memo.Read(edition, 4, 5);
  EXPECT_TRUE(tail.lines.empty());
  EXPECT_FALSE(tail.restarted || tail.more);

  memo.Clear();
  memo.Add("e");
  tail = memo.Read(edition, 4, 5);
  EXPECT_TRUE(tail.restarted);
  EXPECT_EQ(tail.lines, (Lines{"e"}));
  EXPECT_NE(tail.edition, edition);

  memo.SetLines({"e", "f"});  // longer, but no append: shown again whole
  // The reader holds one line, "e", and the new text also begins with "e". Position and content
  // look like an append, so only the edition reveals the replacement.
  tail = memo.Read(tail.edition, 1, 5);
  EXPECT_TRUE(tail.restarted);
  EXPECT_EQ(tail.lines, (Lines{"e", "f"}));
  EXPECT_TRUE(memo.Read(tail.edition, 3, 5).restarted) << "a view ahead of the lines starts again";
}

TEST(StringGrid, KeepsCellsBeyondTheRowCount) {
  StringGrid grid(5, 3);
  grid.SetCell(0, 2, " 2");
  // Row 2 now lies outside the grid, yet its text must survive until the count grows again.
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Cell(0, 2), " 2");
  grid.SetRowCount(3);
  EXPECT_EQ(grid.Cell(0, 2), " 2");
  EXPECT_EQ(grid.Cell(4, 40), "");
}

TEST(StringGrid, EveryPositionHoldsItsOwnTextAndNotifiesOnlyOnChange) {
  // Cells inside, beyond the counts, far below the last written row, and left of or above the grid.
  struct Write {
    int col;
    int row;
    const char* text;
  };
  const Write writes[] = {{0, 0, "0"}, {0, 2, "2"},  {1, 0, "b"},      {0, 100000, "far"},
                          {7, 1, "x"}, {-1, 0, "l"}, {0, -1, "above"}, {-3, -4, "corner"}};
  StringGrid grid(2, 3);
  int calls = 0;
  grid.Subscribe([&] { ++calls; });
  for (const Write& w : writes) grid.SetCell(w.col, w.row, w.text);
  EXPECT_EQ(calls, static_cast<int>(std::size(writes)));
  for (const Write& w : writes) EXPECT_EQ(grid.Cell(w.col, w.row), w.text) << w.col << "," << w.row;
  // Unwritten neighbours of the written cells, such as row 99999 just before "far", must stay
  // empty.
  for (const auto& [col, row] : {std::pair{0, 1}, std::pair{0, 99999}, std::pair{1, 1}, std::pair{2, 0},
                                 std::pair{-1, -1}, std::pair{0, -2}, std::pair{1, 100000}}) {
    EXPECT_EQ(grid.Cell(col, row), "") << col << "," << row;
  }

  // The same text again, or "" into a cell never written, changes nothing and tells no one.
  grid.SetCell(0, 2, "2");
  grid.SetCell(-1, 0, "l");
  grid.SetCell(5, 500, "");
  grid.SetCell(0, 200000, "");
  EXPECT_EQ(calls, static_cast<int>(std::size(writes)));
  // Emptying a written cell is a real change, so the count goes from 8 to 9.
  grid.SetCell(0, 2, "");
  EXPECT_EQ(grid.Cell(0, 2), "");
  EXPECT_EQ(calls, static_cast<int>(std::size(writes)) + 1);
}

TEST(ItemList, SelectionFollowsTheToolkit) {
  ItemList combo;
  combo.Add("$378");
  combo.Add("$278");
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.Text(), "$378");
  combo.SetText("$278");
  EXPECT_EQ(combo.ItemIndex(), 1);
  combo.SetText("typed");
  EXPECT_EQ(combo.ItemIndex(), -1);
  // Selecting "$278" first gives the text something to lose when -1 clears the selection.
  combo.SetItemIndex(1);
  combo.SetItemIndex(-1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_THROW(combo.Item(2), Error);
  combo.Clear();
  EXPECT_EQ(combo.Count(), 0);
  EXPECT_EQ(combo.Text(), "");
}

}  // namespace
}  // namespace rzk
