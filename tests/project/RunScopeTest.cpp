#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/RunScope.h"

namespace rzk {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::size_t> Reached(const WorkState::Elements& elements, const RunScope& scope) {
  std::vector<std::size_t> reached;
  ForEachReachedElement(elements, scope, [&](std::size_t k) { reached.push_back(k); });
  return reached;
}

// The cycle's own order of passes: the stop test before the advance, the first element whatever its portal, a
// search that skips the stop element going on to the end.
TEST(RunScopeTest, ReachesTheElementsTheCycleGoesTo) {
  //                                   0  1  2  3  4  5  6  7
  const std::vector<int> portal_of = {1, 2, 1, 2, 2, 1, 1, 2};
  WorkState::Elements elements;
  for (int p : portal_of) elements.push_back({0, 0, p});
  struct Case {
    const char* what;
    RunScope scope;
    std::vector<std::size_t> reached;
  };
  const Case cases[] = {
      {"the whole list", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"from element 3", {3, false, std::nullopt, false, {}}, {3, 4, 5, 6, 7}},
      {"after a finished element 3", {3, true, std::nullopt, false, {}}, {4, 5, 6, 7}},
      {"to the stop element 5", {1, false, 5, false, {}}, {1, 2, 3, 4, 5}},
      {"a stop before the start is never met", {3, false, 1, false, {}}, {3, 4, 5, 6, 7}},
      {"starting at the stop element", {2, false, 2, false, {}}, {2}},
      {"at the stop element, finished", {2, true, 2, false, {}}, {3}},
      {"portal 1 only, the first element whatever its portal", {1, false, std::nullopt, true, {1}}, {1, 2, 5, 6}},
      {"portal 1 only, after a finished element", {1, true, std::nullopt, true, {1}}, {2, 5, 6}},
      {"portal 1 only, the stop element of portal 1", {0, false, 5, true, {1}}, {0, 2, 5}},
      {"portal 1 only, the stop element of portal 2 is skipped", {0, false, 3, true, {1}}, {0, 2, 5, 6}},
      {"no portal chosen", {0, false, std::nullopt, true, {}}, {0}},
      {"before the list", {-1, false, std::nullopt, false, {}}, {}},
      {"before the list, the search starts at element 0", {-3, true, std::nullopt, true, {2}}, {1, 3, 4, 7}},
      {"past the list", {8, false, std::nullopt, false, {}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(Reached(elements, c.scope), ElementsAreArray(c.reached));
  }
}

class Controls : public WorkControls {
 public:
  PortalNumber ProjectPortalNumber(PortalNumber n) const override { return n; }
};

TEST(RunScopeTest, OfTheTabTakesTheStartAndStopPositionsAndTheChosenPortals) {
  Controls tab;
  tab.KXS.Set("4");
  for (ItemList* list : {&tab.MRowStart, &tab.MColStart, &tab.MRowStop, &tab.MColStop})
    list->SetItems({"1", "2", "3", "4"});
  tab.MRowStart.SetText("2");
  tab.MColStart.SetText("3");  // element 6
  tab.MRowStop.SetText("3");
  tab.MColStop.SetText("1");  // element 8
  tab.Work.ElementIndex.Set(2);
  tab.Work.ElementDone.Set(true);

  RunScope scope = RunScopeOf(tab, false);
  EXPECT_EQ(scope.first, 2);
  EXPECT_TRUE(scope.first_done);
  EXPECT_FALSE(scope.stop);
  EXPECT_FALSE(scope.only_selected);

  tab.workFromPos.Set(true);
  scope = RunScopeOf(tab, false);
  EXPECT_EQ(scope.first, 6);
  EXPECT_EQ(scope.stop, 8);
  // A tile in the gripper goes on to its own element.
  EXPECT_EQ(RunScopeOf(tab, true).first, 2);

  tab.WorkOnlySelected.Set(true);
  tab.XMLSP.SetItems({"3", "x", "1"});
  EXPECT_THAT(RunScopeOf(tab, false).portals, ElementsAre(3, 1));

  // A position that does not convert: the start names it; the scope is the whole list.
  tab.MColStop.SetText("");
  scope = RunScopeOf(tab, false);
  EXPECT_EQ(scope.first, 0);
  EXPECT_FALSE(scope.first_done);
  EXPECT_FALSE(scope.stop);
  EXPECT_FALSE(scope.only_selected);
}

}  // namespace
}  // namespace rzk
