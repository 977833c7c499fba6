/*
 * Checks how one step-size text becomes a number or an error, depending on who asks. A StepSize is
 * built from an axis and the text of its edit: Mm() only converts, ForWork() also wants a value
 * above zero and names the edit in its error, and IfUsable() gives nullopt where ForWork() throws.
 * The last test goes through MotionSettings, which picks the edit for the axis.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Error.h"
#include "machine/MotionSettings.h"
#include "support/SeparatorScope.h"

namespace rzk {
namespace {

// What each use makes of one step-size text: the single step, the move toward a target, the simulator.
struct Case {
  std::string text;
  std::optional<double> mm;      // nullopt: Mm() throws the toolkit's ConvertError
  std::string work_error;        // "": ForWork() gives mm
  std::optional<double> usable;  // IfUsable()
};

TEST(StepSizeTest, EachUseGetsTheNumberOrItsOwnError) {
  testing::SeparatorScope scope(',');
  const Case cases[] = {
      {"0,1", 0.1, "", 0.1},
      {" 2", 2.0, "", 2.0},
      {"0", 0.0, "Шаг Yd = '0': шаг должен быть больше нуля", std::nullopt},
      {"-0,5", -0.5, "Шаг Yd = '-0,5': шаг должен быть больше нуля", std::nullopt},
      {"0.1", 0.1, "", 0.1},  // a point reads under a comma too
      {"0;1", std::nullopt, "Yd: '0;1' не является правильным числом с плавающей точкой", std::nullopt},
      {"", std::nullopt, "Yd: '' не является правильным числом с плавающей точкой", std::nullopt},
      {"abc", std::nullopt, "Yd: 'abc' не является правильным числом с плавающей точкой", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    const StepSize size(Axis::Y, c.text);
    if (c.mm) {
      EXPECT_DOUBLE_EQ(size.Mm(), *c.mm);
    } else {
      // Mm() does not name the edit: its message begins at the quoted text, where ForWork() puts
      // "Yd: " in front.
      try {
        size.Mm();
        ADD_FAILURE() << "Mm() gave a number";
      } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + c.text + "' не является правильным числом с плавающей точкой");
      }
    }
    // A row with an empty work_error must have mm set, since it is dereferenced here.
    if (c.work_error.empty()) {
      EXPECT_DOUBLE_EQ(size.ForWork(), *c.mm);
    } else {
      try {
        size.ForWork();
        ADD_FAILURE() << "ForWork() gave a number";
      } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.work_error);
      }
    }
    EXPECT_EQ(size.IfUsable(), c.usable);
  }
}

TEST(StepSizeTest, SettingsReadTheEditOfEachAxis) {
  MotionSettings settings;
  // Three different values, so an axis wired to another axis's edit shows in the number too.
  settings.Xd.Set("1");
  settings.Yd.Set("2");
  settings.Zd.Set("3");
  const struct {
    Axis axis;
    const char* edit;
    double mm;
  } expected[] = {{Axis::X, "Xd", 1}, {Axis::Y, "Yd", 2}, {Axis::Z, "Zd", 3}};
  for (const auto& e : expected) {
    const StepSize size = settings.StepSize(e.axis);
    EXPECT_EQ(size.GetAxis(), e.axis);
    EXPECT_STREQ(size.EditName(), e.edit);
    EXPECT_DOUBLE_EQ(size.Mm(), e.mm);
  }
}

}  // namespace
}  // namespace rzk
