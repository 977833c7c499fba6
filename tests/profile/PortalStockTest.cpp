/*
 * Follows a portal's stock from the text of its kStockCol cell to a number, into a profile and
 * back. The cell keeps the text as typed; PortalStock and PortalStocks parse it when asked, give
 * nullopt for a blank cell and throw Error for anything but a count. WriteMachineProfile stores a
 * non-blank cell as a key such as P1S, and ReadMachineProfile fills the cells again, so the save
 * and load tests compare parsed stocks as well as raw keys. Row 0 of the table holds headings, so
 * portals count from 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/PortalStock.h"
#include "profile/PrivateProfile.h"

namespace rzk {
namespace {

TEST(PortalStockTest, StockCellsReadAsCountsOrAsUncounted) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // Blank and "0" must stay apart: blank means nobody counted, 0 means none left. Surrounding
  // blanks and a plus sign are accepted, so " 12 " gives 12 and "+7" gives 7.
  const Case cases[] = {{"", std::nullopt}, {"  ", std::nullopt}, {"0", 0}, {"250", 250}, {" 12 ", 12}, {"+7", 7}};
  for (const Case& c : cases) {
    PortalTable portals;
    // A new table already has portal 1, so its row can be filled without AddPortal.
    portals.Rows.SetCell(PortalTable::kStockCol, 1, c.text);
    EXPECT_EQ(PortalStock(portals, 1), c.expected) << "'" << c.text << "'";
  }
  // A fraction is no count, even with the decimal comma the profile uses elsewhere. One bad cell
  // makes PortalStocks throw for the whole table.
  for (const char* bad : {"-1", "12a", "1,5", "x"}) {
    PortalTable portals;
    portals.Rows.SetCell(PortalTable::kStockCol, 1, bad);
    EXPECT_THROW(PortalStock(portals, 1), Error) << bad;
    EXPECT_THROW(PortalStocks(portals), Error) << bad;
  }
}

TEST(PortalStockTest, TheStockMovesWithItsPortalAndANewPortalHasNone) {
  PortalTable portals;
  portals.AddPortal();
  portals.AddPortal();
  portals.Rows.SetCell(PortalTable::kStockCol, 1, "10");
  portals.Rows.SetCell(PortalTable::kStockCol, 2, "20");
  portals.Rows.SetCell(PortalTable::kStockCol, 3, "30");
  EXPECT_EQ(portals.Rows.Cell(PortalTable::kStockCol, 0), " Запас");
  // Removing portal 2 closes the gap: the 30 of row 3 moves up to row 2, giving 10, 30.
  portals.RemovePortal(2);
  EXPECT_EQ(PortalStocks(portals), (std::vector<std::optional<std::int64_t>>{10, 30}));
  portals.AddPortal();  // row 3 held "30" before; a new portal starts uncounted
  EXPECT_EQ(PortalStocks(portals), (std::vector<std::optional<std::int64_t>>{10, 30, std::nullopt}));
}

struct Settings {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
};

TEST(PortalStockTest, AProfileWithoutStockKeysLoadsAsBeforeWithNothingCounted) {
  // A profile saved before portals had a stock.
  const PrivateProfile old = PrivateProfile::Parse(Utf8ToCp1251(
      "[MechOptions]\r\nXd=0,5\r\n[Portals]\r\nPortalCount=2\r\nP1N=1\r\nP1X=5\r\nP1Y=6\r\nP1Z=7\r\nP1R=255\r\n"
      "P1G=0\r\nP1B=0\r\nP1I=Красный\r\nP2N=2\r\nP2X=8\r\nP2Y=9\r\nP2Z=1\r\nP2R=0\r\nP2G=0\r\nP2B=255\r\nP2I=Синий\r\n"
      "[Other]\r\nCalStepDelta=1\r\n"));
  Settings s;
  // The file has no P1S, so the load itself must empty this cell; otherwise portal 1 would show 99
  // pieces that belong to no loaded portal.
  s.portals.Rows.SetCell(PortalTable::kStockCol, 1, "99");  // whatever was typed before goes
  ReadMachineProfile(old, s.motion, s.pins, s.portals);
  ASSERT_EQ(s.portals.PortalCount(), 2);
  // One list per portal in column order, with the stock last and empty. The colours are not among
  // the columns and are checked through PortalColors.
  const std::vector<std::vector<std::string>> rows = {{"1", "5", "6", "7", "Красный", ""},
                                                      {"2", "8", "9", "1", "Синий", ""}};
  for (int row = 1; row <= 2; ++row)
    for (int col = 0; col < PortalTable::kColumns; ++col)
      EXPECT_EQ(s.portals.Rows.Cell(col, row), rows[static_cast<std::size_t>(row) - 1][static_cast<std::size_t>(col)])
          << row << "," << col;
  EXPECT_EQ(s.portals.PortalColors.Get(), (std::vector<TColor>{RGBToColor(255, 0, 0), RGBToColor(0, 0, 255)}));
  EXPECT_EQ(s.motion.Xd.Get(), "0,5");
  EXPECT_EQ(PortalStocks(s.portals), (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt}));
}

TEST(PortalStockTest, StocksSurviveASaveAndALoad) {
  Settings saved;
  saved.portals.AddPortal();
  saved.portals.Rows.SetCell(PortalTable::kStockCol, 1, "1500");
  PrivateProfile file;
  WriteMachineProfile(file, saved.motion, saved.pins, saved.portals);
  const std::string text = file.Serialize();
  // The stock key comes right after the portal's other keys and before those of the next portal.
  // P1I is empty because only the stock was filled in.
  EXPECT_NE(text.find("P1I=\r\nP1S=1500\r\nP2N=2"), std::string::npos) << text;
  EXPECT_EQ(text.find("P2S"), std::string::npos) << text;  // no stock, no key

  Settings loaded;
  ReadMachineProfile(PrivateProfile::Parse(text), loaded.motion, loaded.pins, loaded.portals);
  EXPECT_EQ(PortalStocks(loaded.portals), (std::vector<std::optional<std::int64_t>>{1500, std::nullopt}));
}

TEST(PortalStockTest, OnlyPortalsWithAStockWriteTheStockKey) {
  struct Case {
    const char* name;
    // A save changes the keys of a profile already there, so what an earlier save left matters.
    std::string file;                      // the profile the save goes over
    std::vector<std::string> stocks;       // stock cells of portals 1 and 2
    std::vector<std::string> stock_lines;  // the stock keys in the saved file
  };
  // The text is written as typed, so " 7 " gives "P1S= 7 " though it counts as 7, while "  "
  // counts as empty and adds no key. In the last case P2S must lose its 40, or the next load would
  // bring the old stock back.
  const std::vector<Case> cases = {
      {"no stock anywhere", "", {"", "  "}, {}},
      {"one portal counted", "", {" 7 ", ""}, {"P1S= 7 "}},
      {"a stock emptied since the last save empties its key", "[Portals]\r\nP2S=40\r\n", {"", ""}, {"P2S="}},
  };
  for (const Case& c : cases) {
    Settings s;
    s.portals.AddPortal();
    for (int row = 1; row <= 2; ++row)
      s.portals.Rows.SetCell(PortalTable::kStockCol, row, c.stocks[static_cast<std::size_t>(row) - 1]);
    PrivateProfile file = PrivateProfile::Parse(c.file);
    WriteMachineProfile(file, s.motion, s.pins, s.portals);
    std::vector<std::string> stock_lines;
    // The shortest stock line, "P2S=", has four characters, hence the test for more than 3.
    // PortalCount and the other portal keys have no "S=" in them.
    for (const std::string& line : file.Lines())
      if (line.size() > 3 && line[0] == 'P' && line.find("S=") != std::string::npos) stock_lines.push_back(line);
    EXPECT_EQ(stock_lines, c.stock_lines) << c.name;
    Settings loaded;
    ReadMachineProfile(file, loaded.motion, loaded.pins, loaded.portals);
    // Parsed stocks are compared, not cells: the "  " of the first case is never stored and comes
    // back empty, yet both read as nullopt.
    EXPECT_EQ(PortalStocks(loaded.portals), PortalStocks(s.portals)) << c.name;
  }
}

TEST(PortalStockTest, AProfileWithoutStocksIsSavedBackByteForByte) {
  // The text has to hold the keys a save writes, in the order it keeps them, since one added line
  // would break the comparison. It is converted to code page 1251 so that the portal names match
  // byte for byte too.
  const std::string original = Utf8ToCp1251(
      "[MechOptions]\r\nSleepTime=200000\r\nXd=0,1\r\nYd=0,1\r\nZd=0,1\r\nXSize=1000\r\nYSize=1000\r\n"
      "ZSize=200\r\n[LPTOptions]\r\nXStepPin=1\r\nYStepPin=1\r\nZStepPin=1\r\nCntrl1Pin=1\r\nCntrl2Pin=1\r\n"
      "XDirPin=1\r\nYDirPin=1\r\nZDirPin=1\r\nXKPin=1\r\nYKPin=1\r\nZKPin=1\r\nEnablePin=1\r\nXDirLevel=0\r\n"
      "YDirLevel=0\r\nZDirLevel=0\r\nCntrl1Level=0\r\nCntrl2Level=0\r\nXKLevel=0\r\nYKLevel=0\r\nZKLevel=0\r\n"
      "EnableLevel=0\r\n[Portals]\r\nPortalCount=2\r\nP1N=1\r\nP1X=5\r\nP1Y=6\r\nP1Z=7\r\nP1R=255\r\nP1G=0\r\n"
      "P1B=0\r\nP1I=Красный\r\nP2N=2\r\nP2X=8\r\nP2Y=9\r\nP2Z=1\r\nP2R=0\r\nP2G=0\r\nP2B=255\r\nP2I=Синий\r\n"
      "[Other]\r\nCalStepDelta=1\r\n");
  Settings s;
  PrivateProfile file = PrivateProfile::Parse(original);
  ReadMachineProfile(file, s.motion, s.pins, s.portals);
  WriteMachineProfile(file, s.motion, s.pins, s.portals);
  EXPECT_EQ(file.Serialize(), original);
}

}  // namespace
}  // namespace rzk
