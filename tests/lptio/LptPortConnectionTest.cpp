/*
 * Drives TLptPortConnection against RecordingPortBackend, an in-memory set of registers, to fix
 * how it addresses, reads, writes and probes a port. Each test gets a fresh pair from
 * MakeConnection, scripts the fake's registers, calls the connection, then compares the results
 * with the fake's log of writes and count of reads. The fake keys registers by address code, the
 * port code plus the register number, so 0x21 is register 1 of port code 0x20. An entry in `stuck`
 * overrides what was written, which is how a missing or faulty port is played.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingPortBackend.h"
#include "lptio/LptPortConnection.h"

namespace rzk {
namespace {

using testing::RecordingPortBackend;
using Write = RecordingPortBackend::Write;

struct Connection {
  // Points into the back-end that `connection` owns, so it is valid only as long as `connection`
  // lives.
  RecordingPortBackend* port;
  std::unique_ptr<TLptPortConnection> connection;
};

Connection MakeConnection() {
  auto backend = std::make_unique<RecordingPortBackend>();
  // Taken before the move: afterwards `backend` is null and the connection is the owner.
  RecordingPortBackend* port = backend.get();
  return {port, std::make_unique<TLptPortConnection>(std::move(backend))};
}

TEST(LptPortConnectionTest, RegisterAccessAddsTheRegisterToThePortCode) {
  Connection c = MakeConnection();
  c.port->registers[0x21] = 0x5A;
  EXPECT_EQ(c.connection->ReadRegister(PortCodeLpt2, RegStatus), 0x5A);
  EXPECT_TRUE(c.connection->WriteRegister(PortCodeLpt3, RegControl, 0x0C));
  EXPECT_EQ(c.port->writes, (std::vector<Write>{{0x32, 0x0C}}));
}

TEST(LptPortConnectionTest, ClosedConnectionReadsZeroAndRefusesWrites) {
  Connection c = MakeConnection();
  c.port->open = false;
  // Non-zero, so the 0 expected below cannot have come from the register.
  c.port->registers[0x20] = 0x77;
  EXPECT_FALSE(c.connection->IsOpen());
  EXPECT_EQ(c.connection->ReadRegister(PortCodeLpt2, RegData), 0);
  EXPECT_FALSE(c.connection->WriteRegister(PortCodeLpt2, RegData, 1));
  EXPECT_FALSE(c.connection->PortPresent(PortCodeLpt2));
  EXPECT_EQ(c.port->reads, 0);
  EXPECT_TRUE(c.port->writes.empty());
  EXPECT_EQ(c.connection->LastErrorCode(), 2);
}

TEST(LptPortConnectionTest, FailedReadGivesZero) {
  Connection c = MakeConnection();
  // With fail_reads set the fake returns false before filling in the entry, so 0x42 never reaches
  // the caller.
  c.port->registers[0x10] = 0x42;
  c.port->fail_reads = true;
  EXPECT_EQ(c.connection->ReadRegister(PortCodeLpt1, RegData), 0);
}

TEST(LptPortConnectionTest, PresenceTest) {
  struct Case {
    const char* name;
    bool data_reads_back;
    std::uint8_t control;
    std::uint8_t status;
    bool present;
  };
  // When the data register fails to read back, one of control and status holding something other
  // than 00 or FF is enough: CC with 00 counts as present, 00 with FF does not.
  const Case cases[] = {
      {"data reads back, control and status 0", true, 0x00, 0x00, true},
      {"data reads back, control and status FF", true, 0xFF, 0xFF, true},
      {"data stuck, control CC", false, 0xCC, 0x00, true},
      {"data stuck, control 0, status 78", false, 0x00, 0x78, true},
      {"data stuck, control FF, status 7F", false, 0xFF, 0x7F, true},
      {"data stuck, both 0", false, 0x00, 0x00, false},
      {"data stuck, both FF", false, 0xFF, 0xFF, false},
      {"data stuck, control 0, status FF", false, 0x00, 0xFF, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Connection c = MakeConnection();
    // Stuck at FF, the register already fails on the first pattern, 0.
    if (!test.data_reads_back) c.port->stuck[0x30] = 0xFF;
    c.port->stuck[0x32] = test.control;
    c.port->stuck[0x31] = test.status;
    EXPECT_EQ(c.connection->PortPresent(PortCodeLpt3), test.present);
  }
}

TEST(LptPortConnectionTest, PresenceTestWritesEveryPatternAndRestoresTheDataRegister) {
  // A register that reads back only 0 fails at $55; $AA must still be written, then the old value.
  Connection c = MakeConnection();
  // Hidden by the stuck 0x00 below: the probe saves 0, so its last write restores 0x00 and not
  // 0x5A.
  c.port->registers[0x20] = 0x5A;
  c.port->stuck[0x22] = 0x00;
  c.port->stuck[0x21] = 0x00;
  // Reads of the data register give 0 whatever was written.
  c.port->stuck[0x20] = 0x00;
  EXPECT_FALSE(c.connection->PortPresent(PortCodeLpt2));
  EXPECT_EQ(c.port->writes, (std::vector<Write>{{0x20, 0x00}, {0x20, 0x55}, {0x20, 0xAA}, {0x20, 0x00}}));
  // Data read: saved, after 0, after $55; the read after $AA is skipped once the test failed. Then control
  // and status.
  EXPECT_EQ(c.port->reads, 5);
}

TEST(LptPortConnectionTest, PresentPortKeepsItsDataRegister) {
  Connection c = MakeConnection();
  c.port->registers[0x10] = 0xC3;
  EXPECT_TRUE(c.connection->PortPresent(PortCodeLpt1));
  EXPECT_EQ(c.port->registers[0x10], 0xC3);
  EXPECT_EQ(c.port->writes.back(), (Write{0x10, 0xC3}));
  // The three patterns 0, $55 and $AA, then the saved 0xC3.
  EXPECT_EQ(c.port->writes.size(), 4u);
}

TEST(LptPortConnectionTest, ModifyRegisterWritesWhatTheChangeReturns) {
  Connection c = MakeConnection();
  c.port->registers[0x20] = 0xA5;
  EXPECT_TRUE(c.connection->ModifyRegister(PortCodeLpt2, RegData,
                                           [](std::uint8_t v) -> std::optional<std::uint8_t> { return v ^ 0x08; }));
  // An empty result cancels the write: the call gives false and the log keeps only 0xA5 ^ 0x08 =
  // 0xAD.
  EXPECT_FALSE(c.connection->ModifyRegister(PortCodeLpt2, RegData,
                                            [](std::uint8_t) -> std::optional<std::uint8_t> { return std::nullopt; }));
  EXPECT_EQ(c.port->writes, (std::vector<Write>{{0x20, 0xAD}}));
}

}  // namespace
}  // namespace rzk
