/*
 * Carries the machine's settings between the live control objects and an INI profile held in
 * memory. Writing and reading walk the same key tables and box list, so a key added there is both
 * saved and loaded. Saving lays the settings over the lines of the existing file and replaces that
 * file only once the whole text is built. Loading runs its refusing checks on the parsed profile
 * first, then logs doubtful texts, fills the settings and binds the signals last.
 */
#include "profile/MachineProfile.h"

#include <sys/stat.h>

#include <utility>

#include "base/Color.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/ProfileLayout.h"
#include "profile/TrimBlanks.h"

namespace rzk {
namespace {

bool PathExists(const std::string& path) {
  // Any failure of stat counts as absent, a folder that may not be searched included; a directory
  // counts as present.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

void WriteSettingKeys(PrivateProfile& profile, const std::vector<SettingKey>& keys, const MotionSettings& motion) {
  for (const SettingKey& key : keys) profile.WriteString(key.section, key.key, (motion.*key.field).Get());
}

// A key the file lacks reads as this; no text of a control holds it.
constexpr std::string_view kAbsent = "\x01";

// An empty optional setting adds no line to a profile that lacks the key. Where the key is already
// present it is overwritten with the empty text, otherwise a value the operator has cleared would
// come back at the next load.
void WriteOptionalKeys(PrivateProfile& profile, const std::vector<SettingKey>& keys, const MotionSettings& motion) {
  for (const SettingKey& key : keys) {
    const std::string value = (motion.*key.field).Get();
    if (!value.empty() || profile.ReadString(key.section, key.key, kAbsent) != kAbsent)
      profile.WriteString(key.section, key.key, value);
  }
}

// A missing key sets its fallback rather than being skipped, so nothing of the previously loaded
// profile lingers in the settings.
void ReadSettingKeys(const PrivateProfile& profile, const std::vector<SettingKey>& keys, MotionSettings& motion) {
  for (const SettingKey& key : keys) (motion.*key.field).Set(profile.ReadString(key.section, key.key, key.fallback));
}

}  // namespace

std::string WithProfileExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  // Only the part after the last slash is searched, so a dot in a folder name does not count:
  // "/a.b/mill" becomes "/a.b/mill.ini". "mill.txt", "mill." and a path ending in a slash come
  // back unchanged.
  if (name.empty() || name.find('.') != std::string_view::npos) return path;
  return path + kProfileDefaultExtension;
}

std::string ComparableProfileText(const MotionSettings& motion, PinSettings& pins, const PortalTable& portals) {
  PrivateProfile profile;
  WriteMachineProfile(profile, motion, pins, portals);
  // Blanked after the write, so the key has the same empty text in every result, whatever the
  // pace. The profile starts empty, so no lines of a file on disk enter the comparison.
  profile.WriteString(kMechOptionsSection, "SleepTime", "");
  return profile.Serialize();
}

void WriteMachineProfile(PrivateProfile& profile, const MotionSettings& motion, PinSettings& pins,
                         const PortalTable& portals) {
  WriteSettingKeys(profile, MechOptionKeys(), motion);
  WriteOptionalKeys(profile, OptionalMechOptionKeys(), motion);
  for (const auto& [name, box] : LptOptionBoxes(pins)) profile.WriteString(kLptOptionsSection, name, box->Text());

  const int count = portals.PortalCount();
  const std::vector<TColor> colors = portals.PortalColors.Get();
  profile.WriteInteger(kPortalsSection, kPortalCountKey, count);
  // Portals count from 1. Keys of portals above the count are not removed from an existing file;
  // they do no harm on loading, which stops at the count too.
  for (int n = 1; n <= count; ++n) {
    // The colour list counts from 0 and may be shorter than the table: with 3 portals and 2
    // colours, portal 3 is written as black.
    const TColor color =
        static_cast<std::size_t>(n) <= colors.size() ? colors[static_cast<std::size_t>(n) - 1] : clBlack;
    for (const PortalKey& key : PortalKeys()) {
      const std::string name = PortalKeyName(n, key.suffix);
      switch (key.value) {
        case PortalValue::kCell: {
          const std::string text = portals.Rows.Cell(key.col, n);
          // A blank optional cell adds no key, but a key already in the profile is still
          // overwritten, so its old text does not survive. The break leaves the switch, and the
          // portal's next key follows.
          if (key.only_when_filled && TrimBlanks(text).empty() && !profile.Find(kPortalsSection, name)) break;
          profile.WriteString(kPortalsSection, name, text);
          break;
        }
        case PortalValue::kRed:
          profile.WriteInteger(kPortalsSection, name, GetRValue(color));
          break;
        case PortalValue::kGreen:
          profile.WriteInteger(kPortalsSection, name, GetGValue(color));
          break;
        case PortalValue::kBlue:
          profile.WriteInteger(kPortalsSection, name, GetBValue(color));
          break;
      }
    }
  }

  WriteSettingKeys(profile, OtherKeys(), motion);
}

void ReadMachineProfile(const PrivateProfile& profile, MotionSettings& motion, PinSettings& pins,
                        PortalTable& portals) {
  ReadSettingKeys(profile, MechOptionKeys(), motion);
  ReadSettingKeys(profile, OptionalMechOptionKeys(), motion);
  // A combo box takes any text, also one that is not among its items.
  for (const auto& [name, box] : LptOptionBoxes(pins))
    box->SetText(profile.ReadString(kLptOptionsSection, name, kLptOptionFallback));

  // The table gets its size before its cells are filled, and the loop below runs to the count the
  // table then reports, not to the number read.
  portals.SetPortalCount(profile.ReadInteger(kPortalsSection, kPortalCountKey, kPortalCountFallback));
  const int count = portals.PortalCount();
  for (int n = 1; n <= count; ++n) {
    // The components arrive as separate keys, so they are gathered here and the colour is set once
    // all keys of the portal are read. A component of 300 ends up as 44.
    int red = 0, green = 0, blue = 0;
    for (const PortalKey& key : PortalKeys()) {
      const std::string name = PortalKeyName(n, key.suffix);
      switch (key.value) {
        case PortalValue::kCell:
          portals.Rows.SetCell(key.col, n, profile.ReadString(kPortalsSection, name, key.text_fallback));
          break;
        case PortalValue::kRed:
          red = profile.ReadInteger(kPortalsSection, name, key.int_fallback);
          break;
        case PortalValue::kGreen:
          green = profile.ReadInteger(kPortalsSection, name, key.int_fallback);
          break;
        case PortalValue::kBlue:
          blue = profile.ReadInteger(kPortalsSection, name, key.int_fallback);
          break;
      }
    }
    portals.SetPortalColor(n, RGBToColor(red, green, blue));  // each component modulo 256
  }
  portals.RebuildPortalNumbers();

  ReadSettingKeys(profile, OtherKeys(), motion);
}

void CheckMachineProfile(const PrivateProfile& profile, const std::string& path) {
  // One known section is enough. Without this test a foreign INI file would load as nothing but
  // fallbacks and replace every setting.
  const bool known = profile.HasSection(kMechOptionsSection) || profile.HasSection(kLptOptionsSection) ||
                     profile.HasSection(kPortalsSection) || profile.HasSection(kOtherSection);
  if (!known)
    throw Error(
        Tr("Файл \"%1\" не является профилем машины: в нём нет ни одного из разделов MechOptions, "
           "LPTOptions, Portals, Other. Настройки не изменены.",
           {path}));
  const int count = profile.ReadInteger(kPortalsSection, kPortalCountKey, kPortalCountFallback);
  if (count > kMaxPortalCount)
    throw Error(Tr("В профиле \"%1\" указано порталов: %2, а их может быть не больше %3. Настройки не изменены.",
                   {path, IntToStr(count), IntToStr(kMaxPortalCount)}));
}

PrivateProfile ReadMachineProfileFile(const std::string& path) {
  if (!PathExists(path)) throw Error(Tr("Файл профиля \"%1\" не найден. Настройки не изменены.", {path}));
  PrivateProfile profile;
  try {
    profile = PrivateProfile::FromFile(path);
  } catch (const Error& e) {
    throw Error(Tr("Не удалось прочитать файл профиля: %1. Настройки не изменены.", {e.what()}));
  }
  // Outside the try block, so that its message is not wrapped in the one about a failed read.
  CheckMachineProfile(profile, path);
  return profile;
}

std::vector<std::string> KeysThatReadAsNoNumber(const PrivateProfile& profile, const std::string& path,
                                                PinSettings& pins) {
  std::vector<std::string> lines;
  // `unset_when_empty`: a key of the pace and the ramps, which an empty text leaves unset.
  const auto check = [&](std::string_view section, std::string_view key, bool decimal, bool unset_when_empty = false) {
    // The marker tells a missing key from an empty one: the missing key is passed over, while an
    // empty text goes on to the conversion unless the key may be unset.
    const std::string text = profile.ReadString(section, key, kAbsent);
    if (text == kAbsent || (unset_when_empty && text.empty())) return;
    double ignored_decimal = 0;
    int ignored_integer = 0;
    if (decimal ? TryStrToFloat(text, ignored_decimal) : TryStrToInt(text, ignored_integer)) return;
    lines.push_back(Tr("Профиль \"%1\", раздел %2, ключ %3: %4",
                       {path, section, key, decimal ? NotFloatMessage(text) : NotIntegerMessage(text)}));
  };
  for (const auto* keys : {&MechOptionKeys(), &OtherKeys()})
    for (const SettingKey& key : *keys) check(key.section, key.key, HoldsDecimal(key));
  // The pace and the ramps are decimals once set; empty, they are not set. OriginCorner names a corner.
  for (const SettingKey& key : OptionalMechOptionKeys())
    if (key.key != "OriginCorner") check(key.section, key.key, true, /*unset_when_empty=*/true);
  for (const auto& [name, box] : LptOptionBoxes(pins)) check(kLptOptionsSection, name, false);
  const int count = profile.ReadInteger(kPortalsSection, kPortalCountKey, kPortalCountFallback);
  // Runs to the count in the profile, not the table's, as nothing is loaded yet. Load comes here
  // only after CheckMachineProfile has limited that count.
  for (int n = 1; n <= count; ++n)
    for (const char* suffix : {"X", "Y", "Z"}) check(kPortalsSection, PortalKeyName(n, suffix), true);
  return lines;
}

void RefuseKeysThatReadAsNoNumber(const PrivateProfile& profile, const std::string& path, PinSettings& pins) {
  const std::vector<std::string> unreadable = KeysThatReadAsNoNumber(profile, path, pins);
  if (!unreadable.empty()) throw ConvertError(unreadable.front());
}

MachineProfile::MachineProfile(MotionSettings& motion, PinSettings& pins, PortalTable& portals,
                               std::function<void()> bind_signals, TextLines* log)
    : motion_(motion), pins_(pins), portals_(portals), bind_signals_(std::move(bind_signals)), log_(log) {}

void MachineProfile::Save(const std::string& path) {
  PrivateProfile profile;
  // The lines of an existing profile stay; one that cannot be read is not replaced blindly.
  if (PathExists(path)) {
    try {
      profile = PrivateProfile::FromFile(path);
    } catch (const Error& e) {
      throw Error(
          Tr("Не удалось прочитать файл профиля: %1. Профиль не сохранён, прежний файл не изменён.", {e.what()}));
    }
  }
  try {
    // Changes only the copy in memory, so a value refused halfway leaves the file on disk
    // untouched.
    WriteMachineProfile(profile, motion_, pins_, portals_);
    WriteFileAtomically(path, profile.Serialize());
  } catch (const Error& e) {
    throw Error(Tr("%1. Профиль не сохранён, прежний файл не изменён.", {e.what()}));
  }
  // Reached only after a successful write; a failed save keeps the former path.
  FilePath.Set(path);
}

void MachineProfile::Load(const std::string& path) {
  const PrivateProfile profile = ReadMachineProfileFile(path);
  if (log_)
    for (const std::string& line : KeysThatReadAsNoNumber(profile, path, pins_)) log_->Add(line);
  ReadMachineProfile(profile, motion_, pins_, portals_);
  FilePath.Set(path);  // loaded, even when a pin then does not bind
  // Comes last because binding works from the pin boxes filled just above. If it throws, the new
  // settings and FilePath stay.
  if (bind_signals_) bind_signals_();
}

}  // namespace rzk
