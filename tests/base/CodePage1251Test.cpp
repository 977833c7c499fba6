#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/CodePage1251.h"

namespace rzk {
namespace {

// Every byte of the independent code page table decodes to its Unicode character and encodes back.
TEST(CodePage1251, MatchesTheReferenceTable) {
  std::ifstream table(std::string(RZK_TESTDATA_DIR) + "/cp1251.txt");
  ASSERT_TRUE(table) << "missing conformance table";
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    unsigned byte = 0, code = 0;
    if (std::sscanf(line.c_str(), "0x%x\t0x%x", &byte, &code) != 2) continue;
    ++rows;
    const std::string one(1, static_cast<char>(byte));
    const std::string utf8 = Cp1251ToUtf8(one);
    // The table's code point, written as UTF-8 here independently of the code under test.
    std::string expected_utf8;
    if (code < 0x80) {
      expected_utf8 = one;
    } else if (code < 0x800) {
      expected_utf8 = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      expected_utf8 = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (code & 0x3F))};
    }
    EXPECT_EQ(utf8, expected_utf8) << std::hex << byte;
    bool lossless = false;
    EXPECT_EQ(Utf8ToCp1251(utf8, &lossless), one) << std::hex << byte;
    EXPECT_TRUE(lossless);
  }
  EXPECT_EQ(rows, 255);
}

TEST(CodePage1251, UnassignedAndForeignCharacters) {
  // 0x98 survives a round trip.
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8("\x98")), "\x98");
  bool lossless = true;
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD"
                         "b",
                         &lossless),
            "a?b");  // a CJK character
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Utf8ToCp1251("\xFF", &lossless), "?");  // not UTF-8 at all
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Utf8ToCp1251("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST(CodePage1251, Utf8Validity) {
  EXPECT_TRUE(IsValidUtf8("Цвета"));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_FALSE(IsValidUtf8("\xD6\xE2"));  // Windows-1251 bytes of "Цв"
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));  // cut short
}

}  // namespace
}  // namespace rzk
