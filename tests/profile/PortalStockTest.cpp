#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
  const Case cases[] = {{"", std::nullopt}, {"  ", std::nullopt}, {"0", 0}, {"250", 250}, {" 12 ", 12}, {"+7", 7}};
  for (const Case& c : cases) {
    PortalTable portals;
    portals.sgPortals.SetCell(PortalTable::kStockCol, 1, c.text);
    EXPECT_EQ(PortalStock(portals, 1), c.expected) << "'" << c.text << "'";
  }
  for (const char* bad : {"-1", "12a", "1,5", "x"}) {
    PortalTable portals;
    portals.sgPortals.SetCell(PortalTable::kStockCol, 1, bad);
    EXPECT_THROW(PortalStock(portals, 1), Error) << bad;
    EXPECT_THROW(PortalStocks(portals), Error) << bad;
  }
}

TEST(PortalStockTest, TheStockMovesWithItsPortalAndANewPortalHasNone) {
  PortalTable portals;
  portals.AddPortal();
  portals.AddPortal();
  portals.sgPortals.SetCell(PortalTable::kStockCol, 1, "10");
  portals.sgPortals.SetCell(PortalTable::kStockCol, 2, "20");
  portals.sgPortals.SetCell(PortalTable::kStockCol, 3, "30");
  EXPECT_EQ(portals.sgPortals.Cell(PortalTable::kStockCol, 0), " Запас");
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
  const PrivateProfile old = PrivateProfile::Parse(
      "[MechOptions]\r\nXd=0,5\r\n[Portals]\r\nPortalCount=2\r\nP1N=1\r\nP1X=5\r\nP1Y=6\r\nP1Z=7\r\nP1R=255\r\n"
      "P1G=0\r\nP1B=0\r\nP1I=Красный\r\nP2N=2\r\nP2X=8\r\nP2Y=9\r\nP2Z=1\r\nP2R=0\r\nP2G=0\r\nP2B=255\r\nP2I=Синий\r\n"
      "[Other]\r\nCalStepDelta=1\r\n");
  Settings s;
  s.portals.sgPortals.SetCell(PortalTable::kStockCol, 1, "99");  // whatever was typed before goes
  ReadMachineProfile(old, s.motion, s.pins, s.portals);
  ASSERT_EQ(s.portals.PortalCount(), 2);
  const std::vector<std::vector<std::string>> rows = {{"1", "5", "6", "7", "Красный", ""},
                                                      {"2", "8", "9", "1", "Синий", ""}};
  for (int row = 1; row <= 2; ++row)
    for (int col = 0; col < PortalTable::kColumns; ++col)
      EXPECT_EQ(s.portals.sgPortals.Cell(col, row),
                rows[static_cast<std::size_t>(row) - 1][static_cast<std::size_t>(col)])
          << row << "," << col;
  EXPECT_EQ(s.portals.PortalColors.Get(), (std::vector<TColor>{RGBToColor(255, 0, 0), RGBToColor(0, 0, 255)}));
  EXPECT_EQ(s.motion.Xd.Get(), "0,5");
  EXPECT_EQ(PortalStocks(s.portals), (std::vector<std::optional<std::int64_t>>{std::nullopt, std::nullopt}));
}

TEST(PortalStockTest, StocksSurviveASaveAndALoad) {
  Settings saved;
  saved.portals.AddPortal();
  saved.portals.sgPortals.SetCell(PortalTable::kStockCol, 1, "1500");
  PrivateProfile file;
  WriteMachineProfile(file, saved.motion, saved.pins, saved.portals);
  const std::string text = file.Serialize();
  EXPECT_NE(text.find("P1I=\r\nP1S=1500\r\nP2N=2"), std::string::npos) << text;
  EXPECT_NE(text.find("P2S=\r\n"), std::string::npos) << text;

  Settings loaded;
  ReadMachineProfile(PrivateProfile::Parse(text), loaded.motion, loaded.pins, loaded.portals);
  EXPECT_EQ(PortalStocks(loaded.portals), (std::vector<std::optional<std::int64_t>>{1500, std::nullopt}));
}

}  // namespace
}  // namespace rzk
