// rzk-cli profile show: a machine profile as "Загрузить профиль" would load it into the settings tab.
#include <iostream>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Messages.h"
#include "cli/Command.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/PortalTable.h"
#include "profile/ProfileLayout.h"
#include "sim/SimulatedMotorSection.h"

namespace rzk::cli {
namespace {

// Characters, not bytes, so that Cyrillic labels line up.
std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them
  // alone and every other byte counts as one character. "Цвет" is 8 bytes and gives 4. The loop
  // variable is unsigned so that bytes above 0x7F do not turn negative.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++width;
  return width;
}

// Text that fills or overruns the column still gets one space, so that the next cell never touches
// it: "ABCD" at width 4 becomes "ABCD ", at width 6 it gets two spaces.
std::string PadRight(const std::string& text, std::size_t width) {
  const std::size_t shown = DisplayWidth(text);
  return shown >= width ? text + " " : text + std::string(width - shown, ' ');
}

std::string HexColor(TColor color) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  // Each component, 0 to 255, is split into its high and low four bits: 200 gives 12 and 8, hence
  // "C8". Red comes first, so the text reads #RRGGBB.
  for (int component : {GetRValue(color), GetGValue(color), GetBValue(color)}) {
    text += kDigits[component >> 4];
    text += kDigits[component & 0xF];
  }
  return text;
}

// A portal's stock, "-" when its tiles are not counted.
std::string StockText(const std::string& cell) { return cell.empty() ? "-" : cell; }

// A key pairs its name in the file with a pointer to the member of MotionSettings, so one loop
// serves all the key lists. The values come from `motion` as the loader left it, not from the
// file's text.
void PrintSettings(std::ostream& out, const std::vector<SettingKey>& keys, const MotionSettings& motion) {
  for (const SettingKey& key : keys) {
    const std::string value = (motion.*key.field).Get();
    out << "  " << PadRight(std::string(key.key), 14) << (value.empty() ? Tr("(не задан)") : value) << "\n";
  }
}

// The simulated machine's motors as the file gives them: the window neither loads nor keeps them.
void PrintSimulatedMotors(std::ostream& out, const PrivateProfile& profile) {
  // A profile without the section prints nothing at all, not even the heading.
  if (!profile.HasSection(kSimulatedMotorSection)) return;
  out << "\n[" << kSimulatedMotorSection << "]\n";
  for (const char* axis : {"X", "Y", "Z"})
    for (const char* limit : {"PullIn", "MaxSpeed", "MaxAcceleration"}) {
      const std::string key = std::string(axis) + limit;
      // An absent key and a key with an empty value stay apart: only the absent one prints the "no
      // key" text.
      const std::optional<std::string> value = profile.Find(kSimulatedMotorSection, key);
      out << "  " << PadRight(key, 18) << (value ? *value : Tr("(нет ключа)")) << "\n";
    }
}

int RunProfileShow(std::vector<std::string>& args) {
  const std::string path = TakePositional(args, "FILE.ini");
  ExpectNoMore(args);

  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
  // The parsed profile is kept besides the three objects filled from it, because
  // PrintSimulatedMotors reads its section directly at the end.
  const PrivateProfile profile = ReadMachineProfileFile(path);
  ReadMachineProfile(profile, motion, pins, portals);

  std::ostream& out = std::cout;
  out << Tr("Профиль %1", {path}) << "\n\n[" << kMechOptionsSection << "]\n";
  PrintSettings(out, MechOptionKeys(), motion);
  PrintSettings(out, OptionalMechOptionKeys(), motion);
  out << "\n[" << kLptOptionsSection << "]\n";
  for (const auto& [name, box] : LptOptionBoxes(pins)) out << "  " << PadRight(name, 14) << box->Text() << "\n";

  const int count = portals.PortalCount();
  out << "\n[" << kPortalsSection << "] " << count << "\n";
  if (count > 0) {
    // The section and key names above are the file's own and stay; the table's headings are words.
    const std::vector<std::string> header = {Tr("Строка"), Tr("Номер"), "X", "Y", "Z", Tr("Цвет"), Tr("Запас")};
    std::vector<std::vector<std::string>> rows;
    for (int row = 1; row <= count; ++row) {
      const TColor color = portals.PortalColor(PortalRow(row));
      // Seven cells match the header and the eighth, the label, has no entry there. The order here
      // must stay that of `header`, since columns are paired by index alone.
      rows.push_back({std::to_string(row), portals.Rows.Cell(PortalTable::kNumberCol, row),
                      portals.Rows.Cell(PortalTable::kXCol, row), portals.Rows.Cell(PortalTable::kYCol, row),
                      portals.Rows.Cell(PortalTable::kZCol, row), HexColor(color),
                      StockText(portals.Rows.Cell(PortalTable::kStockCol, row)),
                      portals.Rows.Cell(PortalTable::kLabelCol, row)});
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (std::size_t col = 0; col < header.size(); ++col) {
      // The two extra characters guarantee a gap after the widest entry: a 5-character heading
      // over a 9-character cell gives width 11.
      widths[col] = DisplayWidth(header[col]) + 2;
      for (const auto& row : rows) widths[col] = std::max(widths[col], DisplayWidth(row[col]) + 2);
    }
    out << "  ";
    for (std::size_t col = 0; col < header.size(); ++col) out << PadRight(header[col], widths[col]);
    out << Tr("Метка") << "\n";
    for (const auto& row : rows) {
      out << "  ";
      for (std::size_t col = 0; col < header.size(); ++col) out << PadRight(row[col], widths[col]);
      // The label comes last and unpadded, so its length never widens the table.
      out << row.back() << "\n";
    }
  }
  out << "\n[" << kOtherSection << "]\n";
  PrintSettings(out, OtherKeys(), motion);
  PrintSimulatedMotors(out, profile);
  return 0;
}

const CommandRegistration kProfileShow{
    {"profile show",
     "profile show FILE.ini",
     "print the settings and portal table that a machine profile loads, with the simulated motors of its "
     "[SimulatedMotor] section",
     &RunProfileShow,
     {},
     "profile show /usr/share/rzk/profiles/demo.ini"}};

}  // namespace
}  // namespace rzk::cli
