/*
 * Reads the stepper limits of the three axes from the profile for SimulatedMachine::SetMotors. A
 * missing section means no motors, while a section that is there must give three sound limits for
 * each axis or the read throws.
 */
#include "sim/SimulatedMotorSection.h"

#include <cmath>
#include <string>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

namespace {

double ReadLimit(const PrivateProfile& profile, const std::string& key) {
  std::string text = profile.ReadString(kSimulatedMotorSection, key, "");
  const std::string where = "[" + std::string(kSimulatedMotorSection) + "] " + key;
  // An empty value is treated like a missing key; no default is filled in.
  if (text.empty()) throw Error(Tr("%1: ключа нет", {where}));
  // Makes "0.5" and "0,5" read alike whatever separator TryStrToFloat expects; the error below
  // quotes the text after this change.
  for (char& c : text)
    if (c == '.' || c == ',') c = DecimalSeparator();
  double value = 0;
  if (!TryStrToFloat(text, value) || !std::isfinite(value)) throw Error(Tr("%1: '%2' не число", {where, text}));
  return value;
}

}  // namespace

std::optional<std::array<MotorLimits, 3>> ReadSimulatedMotors(const PrivateProfile& profile) {
  if (!profile.HasSection(kSimulatedMotorSection)) return std::nullopt;
  std::array<MotorLimits, 3> motors{};
  const char* axes[3] = {"X", "Y", "Z"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string axis = axes[i];
    MotorLimits& m = motors[i];
    m.pull_in_mm_s = ReadLimit(profile, axis + "PullIn");
    m.max_mm_s = ReadLimit(profile, axis + "MaxSpeed");
    m.max_accel_mm_s2 = ReadLimit(profile, axis + "MaxAcceleration");
    // PullIn 10 with MaxSpeed 10 passes, while MaxSpeed 9 throws, so a motor recovering at pull-in
    // is never above its maximum.
    if (!(m.pull_in_mm_s > 0) || !(m.max_mm_s >= m.pull_in_mm_s) || !(m.max_accel_mm_s2 > 0))
      throw Error(
          Tr("[%1] ось %2: нужно 0 < PullIn <= MaxSpeed и MaxAcceleration > 0", {kSimulatedMotorSection, axis}));
  }
  return motors;
}

}  // namespace rzk
