#pragma once
// "Сохранить профиль" / "Загрузить профиль": the machine profile, an INI file that holds everything that
// describes one machine: the mechanics edits, the "LPT пины" boxes, the portal table with its colours and
// the step of the manual moves. The layout is in ProfileLayout.h.
//
// Values are stored as the texts of their controls and are not checked on loading; a text that is not a
// number shows up where the value is used. Blanks around a value do not survive the file (" 1" comes back
// as "1").
//
// Files are never left half-written: a save builds the whole file and renames it over the old one, and a
// load checks the file before it touches a single setting.
//
// Not thread-safe: the operations belong to the UI thread. They must not run while a job reads the portal
// table from the work thread.
#include <functional>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "base/Observable.h"
#include "base/TextLines.h"
#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/PortalTable.h"
#include "profile/PrivateProfile.h"

namespace rzk {

// The one file dialog of both profile buttons: it neither asks before overwriting nor requires
// that the file exists.
inline constexpr const char* kProfileDialogTitle = TrMark("Профиль программы");
inline constexpr const char* kProfileDialogFilter = "ini files|*.ini|all files|*.*";
inline constexpr const char* kProfileDefaultExtension = ".ini";

// `path` with ".ini" appended when its file name has no extension, as the dialog does.
std::string WithProfileExtension(const std::string& path);

// Writes every key of the settings into `profile` by the private-profile rules: keys already there are
// updated where they stand, everything else in it stays. Throws Error (with `profile` partly updated) when
// a value cannot be stored, see PrivateProfile::WriteString.
void WriteMachineProfile(PrivateProfile& profile, const MotionSettings& motion, PinSettings& pins,
                         const PortalTable& portals);

// Reads every key of `profile` into the settings, missing keys giving the defaults of the layout, and
// rebuilds PortalNumbers. Never fails. REQUIRES: the PortalCount of `profile` is at most kMaxPortalCount (see
// CheckMachineProfile).
void ReadMachineProfile(const PrivateProfile& profile, MotionSettings& motion, PinSettings& pins, PortalTable& portals);

// The profile the settings would be saved as, with the pace of the pulse loop (SleepTime) left out: what tells
// the machine of one run from another's (a run may be played at another pace). Equal settings give equal
// texts. Throws Error as WriteMachineProfile.
std::string ComparableProfileText(const MotionSettings& motion, PinSettings& pins, const PortalTable& portals);

// Throws Error naming `path` when `profile` is no machine profile: it has none of the four sections, or
// its PortalCount is above kMaxPortalCount.
void CheckMachineProfile(const PrivateProfile& profile, const std::string& path);

// Reads and checks a profile file. Throws Error with the operator's text, ending in "Настройки не
// изменены.", when the file does not exist, cannot be read or is no machine profile.
PrivateProfile ReadMachineProfileFile(const std::string& path);

// The numeric keys of `profile` whose text reads as no number, one operator's line each, in the order the
// file's layout lists them: "Профиль "a.ini", раздел MechOptions, ключ XSize: 'wide' не является …". A
// missing key is none of them (it takes its default), nor an empty key of the pace and the ramps (not set);
// `pins` gives the names of the pin and level keys.
std::vector<std::string> KeysThatReadAsNoNumber(const PrivateProfile& profile, const std::string& path,
                                                PinSettings& pins);
// For readers that refuse such a profile (rzk-cli): throws ConvertError with the first of those lines.
void RefuseKeysThatReadAsNoNumber(const PrivateProfile& profile, const std::string& path, PinSettings& pins);

class MachineProfile {
 public:
  // The settings live elsewhere and must outlive this object. `bind_signals` is the machine's
  // BindSignals; it may throw (a pin text that is not an integer).
  // `log` (the event log), when given, hears what a load finds wrong but loads all the same.
  MachineProfile(MotionSettings& motion, PinSettings& pins, PortalTable& portals, std::function<void()> bind_signals,
                 TextLines* log = nullptr);

  // "Сохранить профиль": writes the settings into the file at `path`, keeping every other line of an existing
  // file. Throws Error naming the file when the old file cannot be read, a value cannot be stored
  // or the write fails; the old file is then exactly as it was.
  void Save(const std::string& path);

  // "Загрузить профиль": loads the file at `path` into the settings, rebuilds PortalNumbers, then binds the
  // signals. Throws Error, with every setting left as it was, when the file does not exist, cannot be read
  // or is no machine profile. A ConvertError of the binding comes after the settings are loaded.
  // Each line of KeysThatReadAsNoNumber goes to the log before the values are taken: such a text is loaded as
  // it stands and refused where it is used, but the operator learns of it at once.
  void Load(const std::string& path);

  // The file of the profile last loaded or saved, "" before the first.
  TextField FilePath{""};

 private:
  MotionSettings& motion_;
  PinSettings& pins_;
  PortalTable& portals_;
  std::function<void()> bind_signals_;
  TextLines* log_;
};

}  // namespace rzk
