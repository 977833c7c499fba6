// The profile reader on any bytes, then a save and a reload as the profile buttons do them. Any bytes are an
// INI document, and serialising it is stable: a document read from its own bytes gives the same bytes again.
// A document that passes the profile check loads into the settings; saving them into it and loading the result
// must give the same settings back, except what the file format cannot carry (blanks around a value and one pair
// of quotes around it, which reading removes).
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "base/Error.h"
#include "base/NumberText.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/PortalTable.h"
#include "profile/PrivateProfile.h"
#include "profile/ProfileLayout.h"

namespace rzk {
namespace {

struct Settings {
  MotionSettings motion;
  PinSettings pins;
  PortalTable portals;
};

// Every value a profile saves, with the key it is saved under.
std::vector<std::pair<std::string, std::string>> SavedValues(Settings& s) {
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto* keys : {&MechOptionKeys(), &OtherKeys()})
    for (const SettingKey& key : *keys) values.emplace_back(std::string(key.key), (s.motion.*key.field).Get());
  for (const auto& [name, box] : LptOptionBoxes(s.pins)) values.emplace_back(name, box->Text());
  const int count = s.portals.PortalCount();
  values.emplace_back(std::string(kPortalCountKey), IntToStr(count));
  const std::vector<TColor> colors = s.portals.PortalColors.Get();
  for (int n = 1; n <= count; ++n) {
    for (const PortalKey& key : PortalKeys())
      if (key.value == PortalValue::kCell)
        values.emplace_back(PortalKeyName(n, key.suffix), s.portals.Rows.Cell(key.col, n));
    const std::size_t i = static_cast<std::size_t>(n) - 1;
    values.emplace_back(PortalKeyName(n, "RGB"), i < colors.size() ? IntToStr(colors[i]) : "none");
  }
  return values;
}

// A value as reading a line "key=value" gives it.
std::string AsRead(std::string value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!value.empty() && blank(value.back())) value.pop_back();
  std::size_t start = 0;
  while (start < value.size() && blank(value[start])) ++start;
  value.erase(0, start);
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace
}  // namespace rzk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rzk;
  PrivateProfile profile = PrivateProfile::Parse(fuzz::Bytes(data, size));
  const std::string bytes = profile.Serialize();
  fuzz::Check(PrivateProfile::Parse(bytes).Serialize() == bytes, "a serialised profile reads back to the same bytes");

  try {
    CheckMachineProfile(profile, "fuzz.ini");
  } catch (const Error&) {
    return 0;
  }
  Settings loaded;
  ReadMachineProfile(profile, loaded.motion, loaded.pins, loaded.portals);
  try {
    WriteMachineProfile(profile, loaded.motion, loaded.pins, loaded.portals);
  } catch (const Error&) {
    return 0;  // a value the document cannot store: the save refuses it
  }
  const PrivateProfile saved = PrivateProfile::Parse(profile.Serialize());
  CheckMachineProfile(saved, "saved.ini");
  Settings reloaded;
  ReadMachineProfile(saved, reloaded.motion, reloaded.pins, reloaded.portals);

  const auto before = SavedValues(loaded);
  const auto after = SavedValues(reloaded);
  fuzz::Check(before.size() == after.size(), "a reloaded profile has as many portals as were saved");
  for (std::size_t i = 0; i < before.size(); ++i) {
    fuzz::Check(before[i].first == after[i].first, "the keys come back in their order");
    fuzz::Check(after[i].second == before[i].second || after[i].second == AsRead(before[i].second),
                "a saved value reloads as it was");
  }
  return 0;
}
