/*
 * Builds the whole form model and checks the state that start-up leaves behind. Each test makes
 * its own FormModel. FormCreate then runs the start-up sequence and reports failure through its
 * result, with the text in StartupErrorText. Default options give the simulated machine, while
 * FormOptions can name another port back-end.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "base/Error.h"
#include "form/FormModel.h"

namespace rzk {
namespace {

TEST(FormModel, StartUpStateOnTheSimulatedMachine) {
  FormModel form;
  ASSERT_TRUE(form.FormCreate());
  EXPECT_EQ(form.Memo1.Line(0), "События системы...");
  EXPECT_EQ(form.Position.PosX.load(), 0.0);
  EXPECT_EQ(form.Position.PosZ.load(), 0.0);
  // The simulator answers on $378 only, so that one port is listed and chosen.
  EXPECT_EQ(form.machine.SignalPins.PortAddress.Items(), std::vector<std::string>{"$378"});
  EXPECT_EQ(form.machine.SignalPins.PortAddress.Text(), "$378");
  // One default portal, listed in PortalNumbers.
  EXPECT_EQ(form.portals.Rows.Cell(0, 0), " Номер");
  EXPECT_EQ(form.portals.Rows.Cell(0, 1), " 1");
  EXPECT_EQ(form.portals.Rows.Cell(1, 1), "10");
  EXPECT_EQ(form.portals.PortalNumbers.Items(), std::vector<std::string>{" 1"});
  EXPECT_EQ(form.portals.PortalColors.Get(), std::vector<TColor>{clWhite});
  EXPECT_TRUE(form.machine.TH1.Stopped());
  EXPECT_TRUE(form.machine.THWork.Stopped());
}

TEST(FormModel, JogAndCalibrationAreRefusedWhileAProjectRuns) {
  FormModel form;
  ASSERT_TRUE(form.FormCreate());
  // The flag is set by hand in place of a real run. The same press is accepted once it is cleared,
  // so the refusal hangs on this flag.
  form.project.Work.RunActive.Set(true);
  EXPECT_THROW(form.jog.Press(JogButton::CalZUp), Error);
  EXPECT_THROW(form.calibration.StartCalibration(), Error);
  form.project.Work.RunActive.Set(false);
  EXPECT_NO_THROW(form.jog.Press(JogButton::CalZUp));
  form.jog.Release(JogButton::CalZUp);
}

TEST(FormModel, PortThatDoesNotOpenGivesTheStartUpErrorWithItsCode) {
  FormModel form(FormOptions{"/dev/rzk-no-such-parport"});
  // The device path does not exist, hence ENOENT in the text. A port that fails to open gives
  // false, not an exception.
  EXPECT_FALSE(form.FormCreate());
  EXPECT_EQ(form.StartupErrorText(),
            "Ошибка при создании объекта Lpt,  драйвер ERROR,  код = " + std::to_string(ENOENT));
  // The rest of the sequence still ran: no port answered, the portal grid is filled.
  EXPECT_EQ(form.machine.SignalPins.PortAddress.Count(), 0);
  EXPECT_EQ(form.portals.PortalNumbers.Items(), std::vector<std::string>{" 1"});
}

// A bad name already throws during construction, before FormCreate.
TEST(FormModel, UnknownPortBackEndIsRefused) { EXPECT_THROW(FormModel(FormOptions{"lpt9000"}), Error); }

}  // namespace
}  // namespace rzk
