/*
 * Pins down how PrivateProfile reads and edits INI text. Parse splits the bytes into lines, the
 * Find and Read calls look keys up in them, and the Write calls change or insert single lines, so
 * comments, junk and order survive. Serialize joins the lines with CR LF in the encoding that
 * Parse settled on. Strings passed in and out are UTF-8 whatever the file holds. Most rules stand
 * in two case tables, one for reading and one for writing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "profile/PrivateProfile.h"

namespace rzk {
namespace {

struct ReadCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  // No value means that the key was not found; an empty string means that it is there with nothing
  // after the equals sign.
  std::optional<std::string> expected;
};

TEST(PrivateProfileTest, ReadsValuesByTheProfileRules) {
  // Blanks go first and one pair of equal quotes after that, so k=" v " keeps its inner blanks and
  // k=""v"" gives "v" with its quotes. A lone quote is first and last character at once and must
  // not be taken for a pair. Lookup stops at the first section with a matching name: m=3 in the
  // second [a] is not found even though the first [A] lacks m.
  const std::vector<ReadCase> cases = {
      {"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
      {"LF ends", "[A]\nk=v\nm=w\n", "A", "m", "w"},
      {"CR ends", "[A]\rk=v\rm=w", "A", "m", "w"},
      {"no end on the last line", "[A]\r\nk=v", "A", "k", "v"},
      {"section case", "[MechOptions]\r\nXd=1\r\n", "MECHOPTIONS", "Xd", "1"},
      {"key case", "[A]\r\nSleepTime=5\r\n", "A", "sleeptime", "5"},
      {"blanks around the line", "  \t[A]  \r\n   k = v w  \r\n", "A", "k", "v w"},
      {"blanks inside the brackets", "[  A b  ]\r\nk=1\r\n", "A b", "k", "1"},
      {"name up to the last bracket", "[A]x]\r\nk=1\r\n", "A]x", "k", "1"},
      {"header without a bracket", "[A\r\nk=1\r\n", "A", "k", "1"},
      {"splits at the first equals", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
      {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
      {"double quotes removed", "[A]\r\nk=\" v \"\r\n", "A", "k", " v "},
      {"single quotes removed", "[A]\r\nk='v'\r\n", "A", "k", "v"},
      {"only one pair removed", "[A]\r\nk=\"\"v\"\"\r\n", "A", "k", "\"v\""},
      {"unequal quotes kept", "[A]\r\nk=\"v'\r\n", "A", "k", "\"v'"},
      {"a lone quote kept", "[A]\r\nk=\"\r\n", "A", "k", "\""},
      {"two quotes give empty", "[A]\r\nk=\"\"\r\n", "A", "k", ""},
      {"first of two keys wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
      {"first of two sections wins", "[A]\r\nk=1\r\n[a]\r\nk=2\r\nm=3\r\n", "A", "m", std::nullopt},
      {"key of another section", "[A]\r\nk=1\r\n[B]\r\n", "B", "k", std::nullopt},
      {"key before any section", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
      {"comment is no key", "[A]\r\n;k=1\r\n", "A", "k", std::nullopt},
      {"line without equals", "[A]\r\nk\r\n", "A", "k", std::nullopt},
      {"missing section", "[A]\r\nk=1\r\n", "B", "k", std::nullopt},
      {"empty file", "", "A", "k", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    const PrivateProfile profile = PrivateProfile::Parse(c.file);
    EXPECT_EQ(profile.Find(c.section, c.key), c.expected) << c.name;
  }
}

TEST(PrivateProfileTest, ReadStringAndIntegerApplyTheirDefaults) {
  // The integers cover what a lenient parser would let through: "12abc" must not give 12, "1 2"
  // must not give 1, and 99999999999 does not fit a 32-bit int. The blank in "num= 12" is trimmed
  // and does no harm.
  const PrivateProfile profile =
      PrivateProfile::Parse("[A]\r\nempty=\r\nnum= 12\r\nbad=12abc\r\nneg=-7\r\nbig=99999999999\r\nsp=1 2\r\n");
  // A key with an empty value counts as present, so ReadString returns "" and not the default.
  // ReadInteger treats the same key differently and falls back to 5, since "" is no number.
  EXPECT_EQ(profile.ReadString("A", "empty", "d"), "");
  EXPECT_EQ(profile.ReadString("A", "missing", "d"), "d");
  EXPECT_EQ(profile.ReadString("B", "num", "d"), "d");

  struct IntCase {
    const char* key;
    int expected;
  };
  for (const IntCase& c : std::vector<IntCase>{
           {"num", 12}, {"neg", -7}, {"bad", 5}, {"empty", 5}, {"big", 5}, {"sp", 5}, {"missing", 5}}) {
    EXPECT_EQ(profile.ReadInteger("A", c.key, 5), c.expected) << c.key;
  }
}

struct WriteCase {
  const char* name;
  std::string file;
  std::string section;
  std::string key;
  std::string value;
  // All lines of the profile after the write, without their line ends.
  std::vector<std::string> expected;
};

TEST(PrivateProfileTest, WritesKeysByTheProfileRules) {
  // A replaced line is rebuilt as key=value: "  KeY = old " loses its indent and blanks but keeps
  // the spelling KeY, although the caller asked for "key". A new key goes after the last line of
  // its section that is not blank, and a comment counts as such a line, so n=3 lands below
  // ";note". A line of blanks and tabs counts as empty. A missing section is added at the very
  // end, after any trailing blank lines.
  const std::vector<WriteCase> cases = {
      {"new file", "", "A", "k", "v", {"[A]", "k=v"}},
      {"replaced where it stands, spelling kept",
       "[A]\r\n  KeY = old \r\nz=1\r\n",
       "a",
       "key",
       "new",
       {"[A]", "KeY=new", "z=1"}},
      {"new key after the last line of its section",
       "[A]\r\nk=1\r\n;note\r\n[B]\r\nm=2\r\n",
       "A",
       "n",
       "3",
       {"[A]", "k=1", ";note", "n=3", "[B]", "m=2"}},
      {"new key before blank lines that part the sections",
       "[A]\r\nk=1\r\n\r\n\r\n[B]\r\n",
       "A",
       "n",
       "3",
       {"[A]", "k=1", "n=3", "", "", "[B]"}},
      {"new key before a run of blank lines of every kind",
       "[A]\r\nk=1\r\n\r\n \t\r\n\r\n\r\n[B]\r\n",
       "A",
       "n",
       "3",
       {"[A]", "k=1", "n=3", "", " \t", "", "", "[B]"}},
      {"blank lines between keys stay between them",
       "[A]\r\nk=1\r\n\r\n\r\nm=2\r\n\r\n",
       "A",
       "n",
       "3",
       {"[A]", "k=1", "", "", "m=2", "n=3", ""}},
      {"key after blank lines replaced where it stands",
       "[A]\r\nk=1\r\n\r\n\r\nm=2\r\n\r\n",
       "A",
       "m",
       "3",
       {"[A]", "k=1", "", "", "m=3", ""}},
      {"new key into a section with only its header", "[A]\r\n[B]\r\n", "A", "k", "1", {"[A]", "k=1", "[B]"}},
      {"new section at the end",
       "; top\r\n[A]\r\nk=1\r\n\r\n",
       "B",
       "m",
       "2",
       {"; top", "[A]", "k=1", "", "[B]", "m=2"}},
      {"other lines kept as they were",
       "junk line\r\n[A]\r\n  old=1  \r\nk=1\r\n[B]\r\n ; c \r\n",
       "A",
       "k",
       "2",
       {"junk line", "[A]", "  old=1  ", "k=2", "[B]", " ; c "}},
      {"first of two equal keys replaced", "[A]\r\nk=1\r\nk=2\r\n", "A", "K", "3", {"[A]", "k=3", "k=2"}},
      {"first of two equal sections written", "[A]\r\n[A]\r\n", "A", "k", "1", {"[A]", "k=1", "[A]"}},
      {"value written as given", "", "A", "k", " 1", {"[A]", "k= 1"}},
  };
  for (const WriteCase& c : cases) {
    PrivateProfile profile = PrivateProfile::Parse(c.file);
    profile.WriteString(c.section, c.key, c.value);
    // Comparing the full list also catches a write that touches a neighbouring line.
    EXPECT_EQ(profile.Lines(), c.expected) << c.name;
  }
}

TEST(PrivateProfileTest, WrittenValuesReadBackTrimmedAndKeepOrder) {
  PrivateProfile profile;
  profile.WriteString("A", "k", " 1");
  profile.WriteInteger("A", "n", 255);
  profile.WriteString("B", "m", "x");
  // Section A is no longer the last one here, so a write that appended instead of replacing would
  // show up in the order checked below.
  profile.WriteString("A", "k", "2");  // replaced, not moved
  EXPECT_EQ(profile.ReadString("A", "k", ""), "2");
  EXPECT_EQ(profile.ReadInteger("A", "n", 0), 255);
  EXPECT_EQ(profile.Serialize(), "[A]\r\nk=2\r\nn=255\r\n[B]\r\nm=x\r\n");

  PrivateProfile trimmed;
  trimmed.WriteString("A", "k", " 1");
  // The blank is stored, as "k= 1", and goes away when the value is read; text that depends on
  // outer blanks does not survive unquoted.
  EXPECT_EQ(PrivateProfile::Parse(trimmed.Serialize()).ReadString("A", "k", ""), "1");
}

TEST(PrivateProfileTest, KeepsTheEncodingOfTheFile) {
  const std::string label = "Красный";
  PrivateProfile fresh;
  fresh.WriteString("Portals", "P1I", label);
  // With nothing parsed there is no mark to go by, so a new profile starts as Windows-1251.
  EXPECT_EQ(fresh.encoding(), PrivateProfile::Encoding::kCp1251);
  const std::string bytes = fresh.Serialize();
  EXPECT_EQ(bytes, "[Portals]\r\nP1I=" + Utf8ToCp1251(label) + "\r\n");
  EXPECT_EQ(PrivateProfile::Parse(bytes).ReadString("Portals", "P1I", ""), label);

  // Bytes that are valid UTF-8 and Windows-1251 alike are Windows-1251: CF B9 is "П№", not "Ϲ".
  const std::string both = "[Portals]\r\nP1I=\xCF\xB9\r\n";
  PrivateProfile ambiguous = PrivateProfile::Parse(both);
  EXPECT_EQ(ambiguous.encoding(), PrivateProfile::Encoding::kCp1251);
  EXPECT_EQ(ambiguous.ReadString("Portals", "P1I", ""), "П№");
  // Reading must not disturb the stored bytes: what was parsed comes out unchanged.
  EXPECT_EQ(ambiguous.Serialize(), both);
  // The added line has to use the encoding of the lines already there, or one file would mix two
  // encodings.
  ambiguous.WriteString("Portals", "P2I", "Зелёный");
  EXPECT_EQ(ambiguous.Serialize(), both + "P2I=" + Utf8ToCp1251("Зелёный") + "\r\n");

  // Only the byte-order mark makes a file UTF-8; the mark stays when it is written back.
  const std::string utf8 = "\xEF\xBB\xBF; заметка\r\n[Portals]\r\nP1I=" + label + "\r\n";
  PrivateProfile from_utf8 = PrivateProfile::Parse(utf8);
  EXPECT_EQ(from_utf8.encoding(), PrivateProfile::Encoding::kUtf8WithBom);
  EXPECT_EQ(from_utf8.ReadString("Portals", "P1I", ""), label);
  // Windows-1251 has no code for this character; the same value is refused in the last test, where
  // the profile has no byte-order mark.
  from_utf8.WriteString("Portals", "P2I", "★");  // UTF-8 stores anything
  EXPECT_EQ(from_utf8.Serialize(), utf8 + "P2I=★\r\n");

  const std::string with_bom = "\xEF\xBB\xBF[A]\r\nk=1\r\n";
  const PrivateProfile bom = PrivateProfile::Parse(with_bom);
  // The mark stands right before the bracket. If it stayed part of the first line, that line would
  // not start with "[" and the section would not be found.
  EXPECT_EQ(bom.ReadString("A", "k", ""), "1");
  EXPECT_EQ(bom.Serialize(), with_bom);
}

TEST(PrivateProfileTest, RefusesValuesThatWouldCorruptTheFile) {
  PrivateProfile profile = PrivateProfile::Parse("[A]\r\nk=1\r\n");
  // A line break would end the value early: "a\r\n[B]" would come back as k=a followed by a new
  // section B. The star cannot be stored in Windows-1251.
  const std::vector<std::string> bad = {"a\r\n[B]", "a\nb", "a\rb", "★"};
  for (const std::string& value : bad) {
    EXPECT_THROW(profile.WriteString("A", "k", value), Error) << value;
    // Refusal is tried for an existing key and for a new one because they take different paths.
    // Both must check the value before changing a line, which the comparison at the end proves.
    EXPECT_THROW(profile.WriteString("A", "new", value), Error) << value;
  }
  EXPECT_EQ(profile.Lines(), (std::vector<std::string>{"[A]", "k=1"}));
}

}  // namespace
}  // namespace rzk
