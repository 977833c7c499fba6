#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "project/RunScope.h"

namespace rzk {
namespace {

using ::testing::ElementsAreArray;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

RunScope Scope(std::size_t first, bool first_done, std::size_t stop) { return {first, first_done, stop, {}}; }
// With only the portals `selected`.
RunScope Only(std::vector<int> selected, std::size_t first, bool first_done, std::size_t stop) {
  RunScope scope = Scope(first, first_done, stop);
  scope.selected = std::move(selected);
  return scope;
}

// The elements a run works and those it reaches (the stop element too), in the cycle's own order of passes: the
// stop test before the advance, the first element whatever its portal, a search that skips a stop element of
// another portal going on to the end.
TEST(RunScopeTest, WorksAndReachesTheElementsTheCycleGoesTo) {
  //                                   0  1  2  3  4  5  6  7
  const std::vector<int> portal_of = {1, 2, 1, 2, 2, 1, 1, 2};
  WorkState::Elements elements;
  for (int p : portal_of) elements.push_back({0, 0, p});
  struct Case {
    const char* what;
    RunScope scope;
    std::vector<std::size_t> worked, reached;
  };
  const std::vector<Case> cases = {
      {"the whole list", Scope(0, false, kNone), {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"from element 3", Scope(3, false, kNone), {3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}},
      {"after a finished element 3", Scope(3, true, kNone), {4, 5, 6, 7}, {4, 5, 6, 7}},
      {"to the stop element 5", Scope(1, false, 5), {1, 2, 3, 4}, {1, 2, 3, 4, 5}},
      {"a stop before the start is never met", Scope(3, false, 1), {3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}},
      {"starting at the stop element", Scope(2, false, 2), {}, {2}},
      {"at the stop element, finished", Scope(2, true, 2), {}, {3}},
      {"portal 1 only, the first element whatever its portal", Only({1}, 1, false, kNone), {1, 2, 5, 6}, {1, 2, 5, 6}},
      {"portal 1 only, after a finished element", Only({1}, 1, true, kNone), {2, 5, 6}, {2, 5, 6}},
      {"portal 1 only, the stop element of portal 1", Only({1}, 0, false, 5), {0, 2}, {0, 2, 5}},
      {"portal 1 only, the stop element of portal 2 is passed over",
       Only({1}, 0, false, 3),
       {0, 2, 5, 6},
       {0, 2, 5, 6}},
      {"no portal chosen", Only({}, 0, false, kNone), {0}, {0}},
      {"past the list", Scope(8, false, kNone), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::size_t> worked, reached;
    EXPECT_EQ(ForEachElementOfRun(elements, c.scope, [&](std::size_t k) { worked.push_back(k); }), c.worked.size());
    ForEachElementReached(elements, c.scope, [&](std::size_t k) { reached.push_back(k); });
    EXPECT_THAT(worked, ElementsAreArray(c.worked));
    EXPECT_THAT(reached, ElementsAreArray(c.reached));
  }
}

class Controls : public WorkControls {
 public:
  PortalNumber ProjectPortalNumber(PortalNumber n) const override { return n; }
};

TEST(RunScopeTest, AtTheStartBeginsAtTheStartPositionUnlessATileIsInHand) {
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
  tab.WorkOnlySelected.Set(true);
  tab.XMLSP.SetItems({"3", "x", "1"});

  RunScope scope = RunScopeAtStart(tab, false);
  EXPECT_EQ(scope.first, 2u);  // without workFromPos the run goes on where it stands
  EXPECT_TRUE(scope.first_done);
  EXPECT_EQ(scope.stop, kNone);
  EXPECT_EQ(scope.selected, (std::vector<int>{3, 1}));

  tab.workFromPos.Set(true);
  scope = RunScopeAtStart(tab, false);
  EXPECT_EQ(scope.first, 6u);
  EXPECT_TRUE(scope.first_done);  // a start keeps ElementDone
  EXPECT_EQ(scope.stop, 8u);
  // A tile in the gripper goes on to its own element.
  EXPECT_EQ(RunScopeAtStart(tab, true).first, 2u);

  // A start position that does not convert: the start names it; the scope is the whole list.
  tab.MColStart.SetText("");
  scope = RunScopeAtStart(tab, false);
  EXPECT_EQ(scope.first, 0u);
  EXPECT_FALSE(scope.first_done);
  EXPECT_EQ(scope.stop, kNone);
  EXPECT_FALSE(scope.selected);
}

}  // namespace
}  // namespace rzk
