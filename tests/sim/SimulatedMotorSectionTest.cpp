/*
 * Checks how the [SimulatedMotor] section of a profile becomes the limits of the three axes, and
 * which message a bad section gives. Section() builds a full section in which only Y's
 * acceleration varies.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Error.h"
#include "sim/SimulatedMotorSection.h"

namespace rzk {
namespace {

// YPullIn is written with a point and YMaxSpeed with a comma, so one section covers both
// separators.
std::string Section(const std::string& y_accel) {
  return "[SimulatedMotor]\nXPullIn=20\nXMaxSpeed=150\nXMaxAcceleration=800\nYPullIn=12.5\nYMaxSpeed=90,5\n"
         "YMaxAcceleration=" +
         y_accel + "\nZPullIn=5\nZMaxSpeed=40\nZMaxAcceleration=200\n";
}

TEST(SimulatedMotorSectionTest, ReadsEveryAxisWithEitherSeparator) {
  // A profile without the section is no error: it gives no motors at all.
  EXPECT_EQ(ReadSimulatedMotors(PrivateProfile::Parse("[MechOptions]\nXd=0.05\n")), std::nullopt);
  const auto motors = ReadSimulatedMotors(PrivateProfile::Parse(Section("300")));
  ASSERT_TRUE(motors);
  EXPECT_DOUBLE_EQ((*motors)[1].pull_in_mm_s, 12.5);
  EXPECT_DOUBLE_EQ((*motors)[1].max_mm_s, 90.5);
  EXPECT_DOUBLE_EQ((*motors)[1].max_accel_mm_s2, 300);
  EXPECT_DOUBLE_EQ((*motors)[2].max_accel_mm_s2, 200);
}

// An empty value counts as a missing key, and zero is a number but fails the range check, which
// names the axis instead of the key.
TEST(SimulatedMotorSectionTest, ABadKeyIsNamed) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {Section(""), "[SimulatedMotor] YMaxAcceleration: ключа нет"},
      {Section("fast"), "[SimulatedMotor] YMaxAcceleration: 'fast' не число"},
      {Section("0"), "[SimulatedMotor] ось Y: нужно 0 < PullIn <= MaxSpeed и MaxAcceleration > 0"},
      {"[SimulatedMotor]\nXPullIn=20\n", "[SimulatedMotor] XMaxSpeed: ключа нет"},
  };
  for (const auto& c : cases) {
    try {
      ReadSimulatedMotors(PrivateProfile::Parse(c.text));
      // Without this, a section that is wrongly accepted would pass unnoticed, as the message is
      // compared only in the catch.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace
}  // namespace rzk
