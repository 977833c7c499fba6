/*
 * Checks how a window's settings travel to and from an INI profile in Windows-1251. Most tests
 * fill a Form, let its MachineProfile save or load a file in a temporary folder, and compare the
 * lines of the file or the state of the models. A load that cannot read or accept its file must
 * leave the models alone, while a good one fills them first and runs the bind callback afterwards.
 * The later tests skip the file and call WriteMachineProfile and ReadMachineProfile on a
 * PrivateProfile in memory, to see which optional keys get written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "profile/MachineProfile.h"
#include "profile/ProfileLayout.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;

// Binary mode keeps the "\r\n" of the test texts as they are on Windows too. The stream closes on
// return, so the bytes are in the file before a test loads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Splits at "\r\n" only. A line break at the end of the file adds no empty last line, but blank
// lines in between are kept. A last line without a break is taken whole, since substr cuts the
// huge length down to what is left.
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = ReadWholeFile(path);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// The settings of one window, with a profile model over them; `binds` counts the signal bindings.
struct Form {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  int binds = 0;
  std::string pin_at_bind;
  // Declared after the three models because it is built from them. The callback captures this, so
  // a copied Form would count its binds in the original one. It notes the XStepPin text at the
  // moment of the call, which shows whether the boxes were already loaded by then.
  MachineProfile profile{motion, pins, portals, [this] {
                           ++binds;
                           pin_at_bind = pins.XStepPin.Text();
                         }};

  // Row 0 is the header and portal n is in row n. The texts are number, X, Y, Z and label, in
  // columns 0 to 4.
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> texts;
    for (int col = 0; col <= PortalTable::kLabelCol; ++col) texts.push_back(portals.Rows.Cell(col, row));
    return texts;
  }
  // Everything a load may change, as one text, to see that a failed load changed nothing.
  std::string Snapshot() {
    std::ostringstream out;
    for (const SettingKey& key : MechOptionKeys()) out << (motion.*key.field).Get() << '|';
    for (const SettingKey& key : OtherKeys()) out << (motion.*key.field).Get() << '|';
    for (const auto& [name, box] : pins.NamedBoxes()) out << name << '=' << box->Text() << '|';
    out << portals.Rows.RowCount() << '|';
    // Starts at the header row, so a load that overwrites the header is noticed as well.
    for (int row = 0; row <= portals.PortalCount(); ++row)
      for (const std::string& cell : Row(row)) out << cell << '|';
    for (TColor color : portals.PortalColors.Get()) out << color << '|';
    for (const std::string& item : portals.PortalNumbers.Items()) out << item << '|';
    return out.str();
  }
};

// The decimal separator outlives a single test, so the old one is put back in TearDown, which
// GoogleTest also runs after a failed assertion. Otherwise the tests that follow would format and
// read numbers with the wrong sign.
class DecimalSeparatorTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    saved_ = DecimalSeparator();
    SetDecimalSeparator(GetParam());
  }
  void TearDown() override { SetDecimalSeparator(saved_); }

 private:
  char saved_ = '.';
};

using MachineProfileRoundTrip = DecimalSeparatorTest;

TEST_P(MachineProfileRoundTrip, FreshWindowSavesEveryKeyInOrderAndLoadsBack) {
  TempDir dir;
  const std::string path = dir.File("fresh.ini");
  Form saved;
  saved.profile.Save(path);

  // The step is written with the separator under test: "0,1" in one run and "0.1" in the other.
  const std::string step = std::string("0") + GetParam() + "1";
  std::vector<std::string> expected = {"[MechOptions]", "SleepTime=200000", "Xd=" + step, "Yd=" + step,  "Zd=" + step,
                                       "XSize=1000",    "YSize=1000",       "ZSize=200",  "[LPTOptions]"};
  for (const char* pin : {"XStepPin", "YStepPin", "ZStepPin", "Cntrl1Pin", "Cntrl2Pin", "XDirPin", "YDirPin", "ZDirPin",
                          "XKPin", "YKPin", "ZKPin", "EnablePin"})
    expected.push_back(std::string(pin) + "=1");
  for (const char* level : {"XDirLevel", "YDirLevel", "ZDirLevel", "Cntrl1Level", "Cntrl2Level", "XKLevel", "YKLevel",
                            "ZKLevel", "EnableLevel"})
    expected.push_back(std::string(level) + "=0");
  // The first portal's number is saved with a blank in front, " 1", yet the loaded cell below is
  // "1", because values are trimmed when read. The white portal gives 255 for all three colour
  // components.
  for (const char* line : {"[Portals]", "PortalCount=1", "P1N= 1", "P1X=10", "P1Y=10", "P1Z=10", "P1R=255", "P1G=255",
                           "P1B=255", "P1I=", "[Other]", "CalStepDelta=0"})
    expected.push_back(line);
  EXPECT_EQ(FileLines(path), expected);

  Form loaded;
  // Each of these differs from the saved file, so a value the load skips stays visible. The added
  // portal makes two, and the load has to bring the table back to one.
  loaded.motion.Xd.Set("7");
  loaded.portals.AddPortal();
  loaded.pins.XStepPin.SetText("9");
  loaded.profile.Load(path);
  EXPECT_EQ(loaded.portals.PortalCount(), 1);
  EXPECT_EQ(loaded.Row(1), (std::vector<std::string>{"1", "10", "10", "10", ""}));
  EXPECT_EQ(loaded.portals.PortalColors.Get(), std::vector<TColor>{clWhite});
  EXPECT_EQ(loaded.portals.PortalNumbers.Items(), std::vector<std::string>{"1"});
  EXPECT_EQ(loaded.motion.Xd.Get(), step);
  EXPECT_EQ(loaded.pins.XStepPin.Text(), "1");
  EXPECT_EQ(loaded.binds, 1);
  EXPECT_EQ(loaded.pin_at_bind, "1");  // bound after the boxes were loaded
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, MachineProfileRoundTrip, ::testing::Values(',', '.'));

struct LoadCase {
  const char* name;
  std::string file;
  std::vector<std::vector<std::string>> rows;
  std::vector<TColor> colors;
};

// A key that is missing reads as "0", while one that is present but empty reads as "": compare the
// label of portal 2 with that of portal 3 in the "portal 3 missing" row. A count such as "3x" is
// not read as 3 but replaced by the default of 2. Colour components wrap: 300 - 256 = 44 and -1
// becomes 255, while "12abc" is no integer and gives 0. Quotes protect the blanks inside them from
// trimming.
TEST(MachineProfileTest, LoadsPortalsByTheFileRules) {
  const std::vector<LoadCase> cases = {
      {"no portals", "[Portals]\r\nPortalCount=0\r\n", {}, {}},
      {"negative count", "[Portals]\r\nPortalCount=-3\r\n", {}, {}},
      {"count not an integer gives 2",
       "[Portals]\r\nPortalCount=3x\r\n",
       {{"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}},
       {clBlack, clBlack}},
      {"portal 3 missing",
       "[Portals]\r\nPortalCount=3\r\nP1N=1\r\nP1X=1,5\r\nP1Y=2\r\nP1Z=3\r\nP1R=10\r\nP1G=20\r\nP1B=30\r\nP1I=a\r\n"
       "P2N=2\r\nP2I=\r\n",
       {{"1", "1,5", "2", "3", "a"}, {"2", "0", "0", "0", ""}, {"0", "0", "0", "0", "0"}},
       {RGBToColor(10, 20, 30), clBlack, clBlack}},
      {"components modulo 256",
       "[Portals]\r\nPortalCount=1\r\nP1R=300\r\nP1G=-1\r\nP1B=12abc\r\n",
       {{"0", "0", "0", "0", "0"}},
       {RGBToColor(44, 255, 0)}},
      {"names in any case, values trimmed and unquoted",
       "[portals]\r\nportalcount = 1\r\np1n =  7 \r\nP1i=\" Синий \"\r\n",
       {{"7", "0", "0", "0", " Синий "}},
       {clBlack}},
  };
  for (const LoadCase& c : cases) {
    TempDir dir;
    const std::string path = dir.File("p.ini");
    // The literals here are UTF-8 but a profile is Windows-1251, so the text is converted before
    // it is written.
    WriteBytes(path, Utf8ToCp1251(c.file));
    Form form;
    form.profile.Load(path);
    // Fatal on purpose: with a wrong count the loop below would ask for rows the table may not
    // have.
    ASSERT_EQ(form.portals.PortalCount(), static_cast<int>(c.rows.size())) << c.name;
    std::vector<std::string> numbers;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(form.Row(static_cast<int>(r) + 1), c.rows[r]) << c.name;
      // The portal chooser must list the same numbers as the first column, in row order.
      numbers.push_back(c.rows[r][0]);
    }
    EXPECT_EQ(form.portals.PortalColors.Get(), c.colors) << c.name;
    EXPECT_EQ(form.portals.PortalNumbers.Items(), numbers) << c.name;
    EXPECT_EQ(form.Row(0)[0], " Номер") << c.name;  // the header is not part of the file
  }
}

// The defaults for missing keys are not the values of a fresh window. A fresh window saves
// XStepPin=1, EnableLevel=0, ZSize=200 and one portal, but a profile without those keys loads as
// 2, 2, 1000 and two portals. Changing one set does not change the other.
TEST(MachineProfileTest, MissingKeysGiveTheDefaultsOfTheLayout) {
  TempDir dir;
  const std::string path = dir.File("sparse.ini");
  WriteBytes(path, "[LPTOptions]\r\nYDirLevel=\r\nXKPin=15\r\n");
  Form form;
  form.profile.Load(path);
  EXPECT_EQ(form.motion.TimeSleep.Get(), "0.1");
  EXPECT_EQ(form.motion.Xd.Get(), "0.1");
  EXPECT_EQ(form.motion.ZSize.Get(), "1000");
  EXPECT_EQ(form.motion.CalStepDelta.Get(), "0");
  EXPECT_EQ(form.pins.XStepPin.Text(), "2");
  EXPECT_EQ(form.pins.EnableLevel.Text(), "2");
  EXPECT_EQ(form.pins.YDirLevel.Text(), "");  // present but empty
  EXPECT_EQ(form.pins.XKPin.Text(), "15");
  // The loaded text also moves the chosen item: "15" is the item at index 14.
  EXPECT_EQ(form.pins.XKPin.ItemIndex(), 14);
  EXPECT_EQ(form.portals.PortalCount(), 2);
}

TEST(MachineProfileTest, SavingFewerPortalsKeepsTheKeysOfTheOthers) {
  TempDir dir;
  const std::string path = dir.File("five.ini");
  Form five;
  // A fresh form already has one portal, so four more make five.
  for (int i = 0; i < 4; ++i) five.portals.AddPortal();
  five.profile.Save(path);

  Form three;
  three.portals.AddPortal();
  three.portals.AddPortal();
  three.portals.Rows.SetCell(1, 3, "33");
  three.profile.Save(path);

  const PrivateProfile file = PrivateProfile::FromFile(path);
  // Only the count says how many portals are valid. The keys of portals 4 and 5 stay in the file,
  // and the load at the end of the test must ignore them.
  EXPECT_EQ(file.ReadInteger("Portals", "PortalCount", 0), 3);
  EXPECT_EQ(file.ReadString("Portals", "P3X", ""), "33");
  EXPECT_EQ(file.ReadString("Portals", "P4N", ""), "4");
  EXPECT_EQ(file.ReadString("Portals", "P5N", ""), "5");
  // Portal 4's keys stay in their place, between portal 3's and the next section.
  const std::vector<std::string> lines = FileLines(path);
  // Gives the index of the first line equal to the text, or the number of lines if there is none.
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("P3I="), at("P4N=4"));
  EXPECT_LT(at("P5I="), at("[Other]"));

  Form loaded;
  loaded.profile.Load(path);
  EXPECT_EQ(loaded.portals.PortalCount(), 3);
  EXPECT_EQ(loaded.portals.PortalNumbers.Items(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(MachineProfileTest, SaveUpdatesAnExistingFileWhereItsKeysStand) {
  TempDir dir;
  const std::string path = dir.File("hand.ini");
  // The section and key names are in lower case and [other] comes first, unlike in a fresh save.
  // Saving must find them regardless of case, keep their spelling and place, and leave the
  // comment, the unknown Note key and the blank line alone.
  WriteBytes(path,
             Utf8ToCp1251("; станок №2\r\n[other]\r\ncalstepdelta=5\r\nNote=keep\r\n\r\n[MechOptions]\r\nZSize=1\r\n"));
  Form form;
  form.motion.CalStepDelta.Set("2,5");
  form.profile.Save(path);
  const std::vector<std::string> lines = FileLines(path);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{Utf8ToCp1251("; станок №2"), "[other]", "calstepdelta=2,5", "Note=keep", "",
                                      "[MechOptions]"}));
  // ZSize is updated where it stands. SleepTime was missing, so it goes in behind the keys the
  // section already has, although a fresh save writes it first.
  EXPECT_EQ(lines[6], "ZSize=200");
  EXPECT_EQ(lines[7], "SleepTime=200000");
  // [Portals] ends the file because [Other], the last section of a fresh save, already exists near
  // the top.
  EXPECT_EQ(lines.back(), "P1I=");  // the new sections follow the old content
}

TEST(MachineProfileTest, CyrillicLabelSurvivesInWindows1251) {
  TempDir dir;
  const std::string path = dir.File("labels.ini");
  Form saved;
  saved.portals.Rows.SetCell(4, 1, "Зелёный «стекло»");
  saved.portals.SetPortalColor(1, RGBToColor(0, 128, 0));
  saved.profile.Save(path);
  // Compares raw bytes, so a label saved as UTF-8 would fail here even if it loaded back
  // correctly.
  EXPECT_NE(ReadWholeFile(path).find(Utf8ToCp1251("P1I=Зелёный «стекло»")), std::string::npos);

  Form loaded;
  loaded.profile.Load(path);
  EXPECT_EQ(loaded.portals.Rows.Cell(4, 1), "Зелёный «стекло»");
  EXPECT_EQ(loaded.portals.PortalColor(rzk::PortalRow(1)), RGBToColor(0, 128, 0));
}

TEST(MachineProfileTest, FailedLoadChangesNothingAndSaysWhy) {
  TempDir dir;
  const std::string folder = dir.File("folder.ini");
  fs::create_directory(folder);
  const std::string empty = dir.File("empty.ini");
  WriteBytes(empty, "");
  const std::string picture = dir.File("picture.bmp");
  // The length is given because the text contains zero bytes; without it the string would end
  // after the third character.
  WriteBytes(picture, std::string("BM\x36\x00\x00\x00\x00\x00\x00\x00", 10) + std::string(40, '\0'));
  const std::string huge = dir.File("huge.ini");
  // The number still fits a 32-bit int, so the load has to refuse it for its size and not as
  // unreadable text.
  WriteBytes(huge, "[Portals]\r\nPortalCount=2000000000\r\n");

  struct Case {
    const char* name;
    std::string path;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"mistyped name", dir.File("mistyped.ini"), "не найден"},
      {"a folder", folder, "Не удалось прочитать"},
      {"empty file", empty, "не является профилем"},
      {"a picture", picture, "не является профилем"},
      {"portal count beyond reason", huge, "2000000000"},
  };
  for (const Case& c : cases) {
    Form form;
    // Moves the form away from its fresh state, so a load that resets the settings before failing
    // changes the snapshot too.
    form.portals.AddPortal();
    form.motion.Xd.Set("0,25");
    form.pins.ZKPin.SetText("13");
    const std::string before = form.Snapshot();
    try {
      form.profile.Load(c.path);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Error& e) {
      // The message has to give both the reason for the failure and the assurance that the
      // settings are unchanged.
      const std::string message = e.what();
      EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
      EXPECT_NE(message.find("Настройки не изменены."), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_EQ(form.Snapshot(), before) << c.name;
    EXPECT_EQ(form.binds, 0) << c.name;
  }
}

TEST(MachineProfileTest, FailedSaveLeavesTheOldFileIntact) {
  TempDir dir;
  const std::string path = dir.File("old.ini");
  const std::string old_bytes = "[Portals]\r\nPortalCount=1\r\nP1N=1\r\n";
  WriteBytes(path, old_bytes);
  const std::string folder = dir.File("folder.ini");
  fs::create_directory(folder);
  // A plain file used as a folder further down, so no file can be created beneath it.
  const std::string blocker = dir.File("plain-file");
  WriteBytes(blocker, "x");

  struct Case {
    const char* name;
    std::string path;
    std::string label;
  };
  // The label becomes the rest of a "P1I=" line. One with a line break would add lines of its own
  // to the profile, here a second [LPTOptions] section with XStepPin=9, so the save must refuse
  // it.
  const std::vector<Case> cases = {
      {"label outside the code page", path, "звезда ★"},
      {"label with a line break", path, "a\r\n[LPTOptions]\r\nXStepPin=9"},
      {"target is a folder", folder, ""},
      {"folder that is a file", blocker + "/p.ini", ""},
  };
  for (const Case& c : cases) {
    Form form;
    form.portals.Rows.SetCell(4, 1, c.label);
    try {
      form.profile.Save(c.path);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("Профиль не сохранён"), std::string::npos) << c.name << ": " << e.what();
    }
    // Looked at after each case, including those that save elsewhere. For the two label cases this
    // is the target itself, so the save must not touch it before the whole content has proved
    // writable.
    EXPECT_EQ(ReadWholeFile(path), old_bytes) << c.name;
  }
  const auto entries = std::distance(fs::directory_iterator(dir.File("")), fs::directory_iterator());
  EXPECT_EQ(entries, 3);  // old.ini, folder.ini, plain-file: no temporary file left behind
}

TEST(MachineProfileTest, LoadedSettingsStayWhenTheBindingFails) {
  TempDir dir;
  const std::string path = dir.File("badpin.ini");
  WriteBytes(path, "[LPTOptions]\r\nXStepPin=abc\r\n[Portals]\r\nPortalCount=1\r\nP1N=4\r\n");
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  // Stands in for a binding that rejects a pin: "abc" is a legal text for the box, and only the
  // conversion in the callback throws.
  MachineProfile profile(motion, pins, portals, [&] { StrToInt(pins.XStepPin.Text()); });
  // The callback's exception leaves Load with its type intact. Unlike a file that cannot be read,
  // a failing bind does not undo the load: the bad pin text and portal 4 stay in the models, where
  // the user can correct them.
  EXPECT_THROW(profile.Load(path), ConvertError);
  EXPECT_EQ(pins.XStepPin.Text(), "abc");
  EXPECT_EQ(portals.PortalNumbers.Items(), std::vector<std::string>{"4"});
}

TEST(MachineProfileTest, LptOptionsCoverEveryBoxOfThePinModelInFileOrder) {
  PinSettings pins;
  std::vector<std::string> names;
  for (const auto& [name, box] : LptOptionBoxes(pins)) names.push_back(name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"XStepPin",  "YStepPin",  "ZStepPin",   "Cntrl1Pin",   "Cntrl2Pin",   "XDirPin",
                                      "YDirPin",   "ZDirPin",   "XKPin",      "YKPin",       "ZKPin",       "EnablePin",
                                      "XDirLevel", "YDirLevel", "ZDirLevel",  "Cntrl1Level", "Cntrl2Level", "XKLevel",
                                      "YKLevel",   "ZKLevel",   "EnableLevel"}));
  // The list above fixes names and order; this comparison fails when a box is added to the pin
  // model but not to the saved keys.
  EXPECT_EQ(LptOptionBoxes(pins).size(), pins.NamedBoxes().size());
}

TEST(MachineProfileTest, DialogAddsTheDefaultExtension) {
  struct Case {
    std::string typed;
    std::string expected;
  };
  // Only a dot in the last part of the path counts as an extension, so "/a.b/machine" still gets
  // ".ini". An extension the user typed is kept, whatever it is.
  for (const Case& c : std::vector<Case>{{"/a/machine", "/a/machine.ini"},
                                         {"/a/machine.ini", "/a/machine.ini"},
                                         {"/a/machine.cfg", "/a/machine.cfg"},
                                         {"/a.b/machine", "/a.b/machine.ini"},
                                         {"machine", "machine.ini"}}) {
    EXPECT_EQ(WithProfileExtension(c.typed), c.expected) << c.typed;
  }
}

}  // namespace
}  // namespace rzk

namespace rzk {
namespace {

// The pace keys appear in a profile only once set, so a profile that never set them saves the same bytes.
TEST(MachineProfilePaceKeys, AreWrittenOnlyWhenSetOrAlreadyThere) {
  struct Case {
    const char* name;
    std::string file;      // the profile before the save
    std::string pulse_us;  // the edit at the save
    bool expect_key;
  };
  // In the last row the key must stay in the file with an empty value. If the save skipped it
  // because the edit is empty, the old 50 would come back at the next load.
  const Case cases[] = {
      {"never set", "", "", false},
      {"set now", "", "50", true},
      {"cleared after a save", "[MechOptions]\nPulseUs=50\n", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionSettings motion;
    PinSettings pins;
    PortalTable portals;
    motion.PulseUs.Set(c.pulse_us);
    PrivateProfile profile = PrivateProfile::Parse(c.file);
    WriteMachineProfile(profile, motion, pins, portals);
    const std::string bytes = profile.Serialize();
    EXPECT_EQ(bytes.find("PulseUs=") != std::string::npos, c.expect_key) << bytes;
    EXPECT_EQ(bytes.find("Speed="), std::string::npos) << "no speed key was set";
    EXPECT_EQ(bytes.find("OriginCorner="), std::string::npos) << "no origin corner was set";

    MotionSettings loaded;
    // A leftover value, so a read that merely skips a missing key would be caught: it has to clear
    // the edit.
    loaded.PulseUs.Set("stale");
    ReadMachineProfile(PrivateProfile::Parse(bytes), loaded, pins, portals);
    EXPECT_EQ(loaded.PulseUs.Get(), c.pulse_us) << "a missing key reads as not set";
  }
}

// The origin corner is one of those keys: a profile that never chose it keeps its bytes, a chosen one comes back.
TEST(MachineProfileOriginCorner, IsWrittenOnlyOnceChosenAndComesBack) {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  PrivateProfile untouched = PrivateProfile::Parse("[MechOptions]\nXSize=600\n");
  const std::string before = untouched.Serialize();
  // The first write goes into a copy, which leaves the original for the second write. A write also
  // adds other keys, so the check looks for the one name and does not compare whole texts.
  PrivateProfile saved = untouched;
  WriteMachineProfile(saved, motion, pins, portals);
  EXPECT_EQ(saved.Serialize().find("OriginCorner"), std::string::npos);

  motion.OriginCorner.Set("BackLeft");
  WriteMachineProfile(untouched, motion, pins, portals);
  EXPECT_NE(untouched.Serialize().find("OriginCorner=BackLeft"), std::string::npos);
  EXPECT_NE(untouched.Serialize(), before);
  MotionSettings loaded;
  ReadMachineProfile(untouched, loaded, pins, portals);
  EXPECT_EQ(loaded.OriginCorner.Get(), "BackLeft");
}

TEST(MachineProfilePaceKeys, SpeedKeysRoundTrip) {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  // Only Y is set, so the empty X speed at the end shows that the keys of one axis do not spill
  // into another.
  motion.YStartSpeed.Set("10");
  motion.YMaxSpeed.Set("100");
  motion.YAcceleration.Set("500");
  PrivateProfile profile;
  WriteMachineProfile(profile, motion, pins, portals);
  MotionSettings loaded;
  ReadMachineProfile(profile, loaded, pins, portals);
  EXPECT_EQ(loaded.YStartSpeed.Get(), "10");
  EXPECT_EQ(loaded.YMaxSpeed.Get(), "100");
  EXPECT_EQ(loaded.YAcceleration.Get(), "500");
  EXPECT_EQ(loaded.XStartSpeed.Get(), "");
}

}  // namespace
}  // namespace rzk
