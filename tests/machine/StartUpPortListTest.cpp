// The installed-port chooser PortAddress as the window fills it at start-up: the ports that pass the presence
// test, in the order $3BC, $378, $278, the first one chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../lptio/RecordingPortBackend.h"
#include "base/ItemList.h"
#include "lptio/LptPortConnection.h"
#include "machine/PinSettings.h"

namespace rzk {
namespace {

using testing::RecordingPortBackend;

// A port that is not there: every register of it reads $FF whatever is written.
void MakeAbsent(RecordingPortBackend& port, std::uint8_t port_code) {
  for (std::uint8_t reg : {RegData, RegStatus, RegControl}) port.stuck[port_code | reg] = 0xFF;
}

TEST(StartUpPortListTest, ListsThePresentPortsInOrderAndChoosesTheFirst) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> absent;
    std::vector<std::string> items;
    std::string text;
  };
  const Case cases[] = {
      {"$378 and $278", {PortCodeLpt1}, {"$378", "$278"}, "$378"},
      {"all three", {}, {"$3BC", "$378", "$278"}, "$3BC"},
      {"only $278", {PortCodeLpt1, PortCodeLpt2}, {"$278"}, "$278"},
      {"none", {PortCodeLpt1, PortCodeLpt2, PortCodeLpt3}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto backend = std::make_unique<RecordingPortBackend>();
    for (std::uint8_t code : c.absent) MakeAbsent(*backend, code);
    TLptPortConnection connection(std::move(backend));
    ItemList PortAddress({"$3BC", "stale"}, 1);  // what an earlier fill left
    FillPortList(connection, PortAddress);
    EXPECT_EQ(PortAddress.Items(), c.items);
    EXPECT_EQ(PortAddress.ItemIndex(), c.items.empty() ? -1 : 0);
    EXPECT_EQ(PortAddress.Text(), c.text);
  }
}

}  // namespace
}  // namespace rzk
