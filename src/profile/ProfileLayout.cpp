/*
 * Supplies the tables by which the machine profile is loaded and saved: which key belongs to which
 * setting, pin box or portal value, and what a missing key gives. The setting and portal tables
 * are built on the first call and then shared by reference, so callers must not expect a copy of
 * their own. The list of pin boxes is made anew on each call, because it points into the
 * PinSettings it is given. The order of entries matters, since it is the order in which keys are
 * first written.
 */
#include "profile/ProfileLayout.h"

#include <algorithm>
#include <array>

#include "base/NumberText.h"
#include "profile/PortalTable.h"

namespace rzk {
namespace {

// The order of the LPTOptions keys in the file; the boxes themselves come from PinSettings.
constexpr std::array<std::string_view, 21> kLptOptionOrder = {
    "XStepPin",  "YStepPin",    "ZStepPin",    "Cntrl1Pin", "Cntrl2Pin", "XDirPin",   "YDirPin",
    "ZDirPin",   "XKPin",       "YKPin",       "ZKPin",     "EnablePin", "XDirLevel", "YDirLevel",
    "ZDirLevel", "Cntrl1Level", "Cntrl2Level", "XKLevel",   "YKLevel",   "ZKLevel",   "EnableLevel",
};

}  // namespace

// Each entry names its field by a pointer to member, so one table serves any MotionSettings
// object. The fallbacks are texts, as the fields are: a file without Xd gives "0.1".
const std::vector<SettingKey>& MechOptionKeys() {
  static const std::vector<SettingKey> keys = {
      {kMechOptionsSection, "SleepTime", &MotionSettings::TimeSleep, "0.1"},
      {kMechOptionsSection, "Xd", &MotionSettings::Xd, "0.1"},
      {kMechOptionsSection, "Yd", &MotionSettings::Yd, "0.1"},
      {kMechOptionsSection, "Zd", &MotionSettings::Zd, "0.1"},
      {kMechOptionsSection, "XSize", &MotionSettings::XSize, "1000"},
      {kMechOptionsSection, "YSize", &MotionSettings::YSize, "1000"},
      {kMechOptionsSection, "ZSize", &MotionSettings::ZSize, "1000"},
  };
  return keys;
}

// Kept apart from MechOptionKeys because a missing key here has no default value: the empty
// fallback leaves the field visibly unset.
const std::vector<SettingKey>& OptionalMechOptionKeys() {
  static const std::vector<SettingKey> keys = {
      {kMechOptionsSection, "PulseUs", &MotionSettings::PulseUs, ""},
      {kMechOptionsSection, "XStartSpeed", &MotionSettings::XStartSpeed, ""},
      {kMechOptionsSection, "XMaxSpeed", &MotionSettings::XMaxSpeed, ""},
      {kMechOptionsSection, "XAcceleration", &MotionSettings::XAcceleration, ""},
      {kMechOptionsSection, "YStartSpeed", &MotionSettings::YStartSpeed, ""},
      {kMechOptionsSection, "YMaxSpeed", &MotionSettings::YMaxSpeed, ""},
      {kMechOptionsSection, "YAcceleration", &MotionSettings::YAcceleration, ""},
      {kMechOptionsSection, "ZStartSpeed", &MotionSettings::ZStartSpeed, ""},
      {kMechOptionsSection, "ZMaxSpeed", &MotionSettings::ZMaxSpeed, ""},
      {kMechOptionsSection, "ZAcceleration", &MotionSettings::ZAcceleration, ""},
      {kMechOptionsSection, "OriginCorner", &MotionSettings::OriginCorner, ""},
      {kMechOptionsSection, "XHomeSeek", &MotionSettings::XHomeSeek, ""},
      {kMechOptionsSection, "XHomeLatch", &MotionSettings::XHomeLatch, ""},
      {kMechOptionsSection, "XHomePullOff", &MotionSettings::XHomePullOff, ""},
      {kMechOptionsSection, "YHomeSeek", &MotionSettings::YHomeSeek, ""},
      {kMechOptionsSection, "YHomeLatch", &MotionSettings::YHomeLatch, ""},
      {kMechOptionsSection, "YHomePullOff", &MotionSettings::YHomePullOff, ""},
      {kMechOptionsSection, "ZHomeSeek", &MotionSettings::ZHomeSeek, ""},
      {kMechOptionsSection, "ZHomeLatch", &MotionSettings::ZHomeLatch, ""},
      {kMechOptionsSection, "ZHomePullOff", &MotionSettings::ZHomePullOff, ""},
      {kMechOptionsSection, "StepPulseUs", &MotionSettings::StepPulseUs, ""},
      {kMechOptionsSection, "DirSetupUs", &MotionSettings::DirSetupUs, ""},
      {kMechOptionsSection, "XBacklash", &MotionSettings::XBacklash, ""},
      {kMechOptionsSection, "YBacklash", &MotionSettings::YBacklash, ""},
      {kMechOptionsSection, "ZBacklash", &MotionSettings::ZBacklash, ""},
      {kMechOptionsSection, "SoftLimits", &MotionSettings::SoftLimits, ""},
  };
  return keys;
}

const std::vector<SettingKey>& OtherKeys() {
  static const std::vector<SettingKey> keys = {
      {kOtherSection, "CalStepDelta", &MotionSettings::CalStepDelta, "0"},
  };
  return keys;
}

// Only the order of the boxes is changed here; names and pointers are those of NamedBoxes, so the
// result must not be used after `pins` is gone.
std::vector<std::pair<std::string, ItemList*>> LptOptionBoxes(PinSettings& pins) {
  std::vector<std::pair<std::string, ItemList*>> boxes = pins.NamedBoxes();
  // The rank is the position in the file order: XStepPin gives 0 and EnableLevel 20. For an
  // unlisted name std::find returns end(), which gives 21 and puts the box after all listed ones.
  const auto rank = [](const std::string& name) {
    return std::find(kLptOptionOrder.begin(), kLptOptionOrder.end(), name) - kLptOptionOrder.begin();
  };
  // Unlisted boxes share rank 21, so the sort has to be stable to keep them in the order of
  // NamedBoxes; otherwise their place in the file could vary.
  std::stable_sort(boxes.begin(), boxes.end(),
                   [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  return boxes;
}

// `value` decides which other members count: a kCell entry uses the column and the text fallback,
// a colour entry only the integer one, so its column 0 does not mean the number column. A portal
// with no colour keys comes out black. S falls back to "" and not "0", because PortalStock reads
// "" as not counted but "0" as a portal with no tiles.
const std::vector<PortalKey>& PortalKeys() {
  static const std::vector<PortalKey> keys = {
      {"N", PortalValue::kCell, PortalTable::kNumberCol, "0", 0},
      {"X", PortalValue::kCell, PortalTable::kXCol, "0", 0},
      {"Y", PortalValue::kCell, PortalTable::kYCol, "0", 0},
      {"Z", PortalValue::kCell, PortalTable::kZCol, "0", 0},
      {"R", PortalValue::kRed, 0, "", 0},
      {"G", PortalValue::kGreen, 0, "", 0},
      {"B", PortalValue::kBlue, 0, "", 0},
      {"I", PortalValue::kCell, PortalTable::kLabelCol, "0", 0},
      // Added with stock counting: a file without it gives portals whose stock is not counted.
      {"S", PortalValue::kCell, PortalTable::kStockCol, "", 0, true},
  };
  return keys;
}

std::string PortalKeyName(int n, std::string_view suffix) {
  std::string name = "P" + IntToStr(n);
  // Appended in a separate step because std::string has no operator+ for a string_view in C++20.
  name += suffix;
  return name;
}

}  // namespace rzk
