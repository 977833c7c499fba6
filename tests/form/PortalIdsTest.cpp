// A portal number, a row of the portal table and an entry of a list control are three types. The calls that
// take one of them refuse a bare int and the other two, so a mix-up no longer compiles.
#include <gtest/gtest.h>

#include <type_traits>

#include "form/PaletteTab.h"
#include "form/ProjectTab.h"
#include "profile/PortalIds.h"
#include "profile/PortalTable.h"

namespace rzk {
namespace {

template <class Id>
concept DrawsCurPortalEntry = requires(const PaletteTab& tab, const TextMetrics& metrics, Id id, CellRect rect) {
  tab.CurPortalDrawItem(metrics, id, rect);
};
template <class Id>
concept AssignsCurPortalEntry = requires(PaletteTab& tab, Id id) {
  tab.AssignPortal(0, id);
};
template <class Id>
concept PaintsXMLPEntry = requires(const ProjectTab& tab, Id id) {
  tab.XMLPItemColor(id);
};
template <class Id>
concept PaintsXMLSPEntry = requires(const ProjectTab& tab, Id id) {
  tab.XMLSPItemColor(id);
};
template <class Id>
concept ColoursPortalRow = requires(const PortalTable& table, Id id) {
  table.PortalColor(id);
};

// Each call accepts its own type, so the refusals below are not refusals of a call that does not exist.
static_assert(DrawsCurPortalEntry<ListEntry> && AssignsCurPortalEntry<ListEntry> && PaintsXMLPEntry<ListEntry> &&
              PaintsXMLSPEntry<ListEntry> && ColoursPortalRow<PortalRow>);

static_assert(!DrawsCurPortalEntry<int> && !DrawsCurPortalEntry<PortalRow> && !DrawsCurPortalEntry<PortalNumber>);
static_assert(!AssignsCurPortalEntry<int> && !AssignsCurPortalEntry<PortalRow> && !AssignsCurPortalEntry<PortalNumber>);
static_assert(!PaintsXMLPEntry<int> && !PaintsXMLPEntry<PortalRow> && !PaintsXMLPEntry<PortalNumber>);
static_assert(!PaintsXMLSPEntry<int> && !PaintsXMLSPEntry<PortalRow> && !PaintsXMLSPEntry<PortalNumber>);
static_assert(!ColoursPortalRow<int> && !ColoursPortalRow<ListEntry> && !ColoursPortalRow<PortalNumber>);
// Nothing converts on its own: the only ways between them are named.
static_assert(!std::is_convertible_v<int, ListEntry> && !std::is_convertible_v<ListEntry, int>);
static_assert(!std::is_convertible_v<PortalNumber, PortalRow> && !std::is_convertible_v<ListEntry, PortalRow>);
static_assert(RowOfPortal(PortalNumber(4)) == PortalRow(4) && RowOfEntry(ListEntry(0)) == PortalRow(1));

class FakeMetrics : public TextMetrics {
 public:
  TColor ColorToRGB(TColor color) const override { return color; }
  TColor NearestColor(TColor rgb) const override { return rgb; }
  int TextWidth(std::string_view text) const override { return 7 * static_cast<int>(text.size()); }
};

// After a deletion the rows no longer hold their own numbers: row 2 holds portal 3, and row 3, hidden, still
// keeps its old texts. A PortalNumbers entry is drawn from the row it lists, not from the row its number names.
TEST(PortalIds, ACurPortalEntryReadsTheRowItListsWhenNumbersAndRowsDisagree) {
  ColoursTab colours;
  PortalTable portals;
  PaletteTab mapping{colours, portals};
  portals.AddPortal();
  portals.AddPortal();
  portals.Rows.SetCell(PortalTable::kLabelCol, 3, "старый");
  portals.SetPortalColor(3, RGBToColor(0, 0, 200));
  portals.RemovePortal(2);
  portals.Rows.SetCell(PortalTable::kLabelCol, 2, "синий");
  ASSERT_EQ(portals.PortalNumbers.Items(), (std::vector<std::string>{" 1", "3"}));

  const auto drawn = mapping.CurPortalDrawItem(FakeMetrics(), ListEntry(1), CellRect{0, 0, 100, 16});
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->fill, RGBToColor(0, 0, 200));
  ASSERT_TRUE(drawn->text.has_value());
  EXPECT_EQ(drawn->text->text, "3-синий");
}

}  // namespace
}  // namespace rzk
