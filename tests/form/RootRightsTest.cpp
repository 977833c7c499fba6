#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/RootRights.h"

namespace rzk {
namespace {

// The early grant covers the port that the rest of the program opens after the drop: a card at its own base
// would otherwise find no grant and could no longer ask for one.
TEST(RootRights, TheEarlyGrantIsThePortTheProgramOpens) {
  struct Case {
    std::string port;
    std::vector<PortIoRange> ranges;
  };
  const std::vector<Case> cases = {
      {"direct", {{0x3BC, 3}, {0x378, 3}, {0x278, 3}}},
      {"direct:0xD010", {{0xD010, 3}}},
      {"direct:$d010", {{0xD010, 3}}},
      {"direct:D010", {}},  // not hex as written: refused later by the port's parser
      {"direct:0x10000", {}},
      {"sim", {}},
      {"/dev/parport0", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PortIoRangesOf(c.port), c.ranges) << c.port;
}

}  // namespace
}  // namespace rzk
