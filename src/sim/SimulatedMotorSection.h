#pragma once
// The section [SimulatedMotor] of a machine profile: the stepper motors of the simulated machine. It is the
// simulator's own; the machine profile neither reads nor writes it, so loading and saving leave it where it
// stands. Keys per axis, mm/s and mm/s², with '.' or ',' as the decimal separator:
//   XPullIn, XMaxSpeed, XMaxAcceleration, and the same for Y and Z.
#include <array>
#include <optional>
#include <string_view>

#include "profile/PrivateProfile.h"
#include "sim/SimulatedMachine.h"

namespace rzk {

inline constexpr std::string_view kSimulatedMotorSection = "SimulatedMotor";

// nullopt when the profile has no such section. Throws Error naming the key when one is missing, does not
// convert, or the limits are not 0 < pull-in <= maximum speed and acceleration > 0.
std::optional<std::array<MotorLimits, 3>> ReadSimulatedMotors(const PrivateProfile& profile);

}  // namespace rzk
