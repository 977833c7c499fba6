#pragma once
// The layout of the machine profile file: its sections, its keys in the order they are first written, and
// the value each key gives when a file lacks it. Files saved by every earlier version load by these tables,
// so a key is only ever added here, never renamed.
//
// Sections, in order of first writing: MechOptions (the mechanics edits), LPTOptions (the "LPT пины"
// boxes), Portals (PortalCount, then nine keys per portal), Other (CalStepDelta).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ItemList.h"
#include "base/Observable.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"

namespace rzk {

inline constexpr std::string_view kMechOptionsSection = "MechOptions";
inline constexpr std::string_view kLptOptionsSection = "LPTOptions";
inline constexpr std::string_view kPortalsSection = "Portals";
inline constexpr std::string_view kOtherSection = "Other";

// A mechanics edit stored as its text.
struct SettingKey {
  std::string_view section;
  std::string_view key;
  TextField MotionSettings::*field;
  std::string_view fallback;  // the text when the key is missing
};

// SleepTime, Xd, Yd, Zd, XSize, YSize, ZSize of MechOptions, then CalStepDelta of Other.
const std::vector<SettingKey>& MechOptionKeys();
const std::vector<SettingKey>& OtherKeys();
// SleepTime is the one key of those two lists that holds a count; every other one holds a decimal.
inline bool HoldsDecimal(const SettingKey& key) { return key.key != "SleepTime"; }
// Keys of MechOptions that a profile has only once they are set: PulseUs, the three speed keys of each axis,
// OriginCorner, the three homing keys of each axis, the driver timing, the backlash and the soft limits.
// Missing, they read as "" (not set); an empty one is written only when the file has it already, so a profile
// that never set them keeps its bytes.
const std::vector<SettingKey>& OptionalMechOptionKeys();

// Every pin and level box of the "LPT пины" panel: the boxes come from the pin settings model, keyed by
// their control names, in the order the file lists them (the pins, then the levels). A box the file order
// does not know yet follows at the end, so no box of the panel is ever left out of a profile.
std::vector<std::pair<std::string, ItemList*>> LptOptionBoxes(PinSettings& pins);
// The text of a pin or level key that a file lacks.
inline constexpr std::string_view kLptOptionFallback = "2";

inline constexpr std::string_view kPortalCountKey = "PortalCount";
inline constexpr int kPortalCountFallback = 2;
// A profile names at most this many portals; a larger count is a damaged or foreign file, and reading it
// would only exhaust memory.
inline constexpr int kMaxPortalCount = 1000;

// What one per-portal key holds.
enum class PortalValue {
  kCell,  // a cell text of the portal's row
  kRed,   // a component of the portal's colour, 0 to 255 (taken modulo 256 on reading)
  kGreen,
  kBlue,
};

// One per-portal key: "P" n `suffix`.
struct PortalKey {
  std::string_view suffix;
  PortalValue value;
  int col;                         // for kCell
  std::string_view text_fallback;  // for kCell, when the key is missing
  int int_fallback;                // for a colour component, when the key is missing or not an integer
  // Written only for a cell that holds more than blanks, or over a key the file already has (so that an
  // emptied cell empties it): a machine without the feature keeps the file the original keys describe.
  bool only_when_filled = false;
};

// N, X, Y, Z, R, G, B, I, S: the order in which each portal's keys are written. S (the stock) came last,
// older files lack it, and it is written only for a portal that has a stock.
const std::vector<PortalKey>& PortalKeys();

// "P" + n in decimal + suffix: P1N, P12X.
std::string PortalKeyName(int n, std::string_view suffix);

}  // namespace rzk
