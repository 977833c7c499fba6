// The position bar and the live view's readout on the offscreen platform: while the head moves, both show one
// reading of the position.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/panels/MachineView.h"
#include "form/FormModel.h"
#include "machine/PositionDisplay.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

TEST(PositionReadout, TheBarAndTheLiveViewShowTheSamePositionWhileTheHeadMoves) {
  FormModel form;
  TForm1 window(form);
  ASSERT_TRUE(FormCreate(form, &window, StartRequest{}));
  window.show();
  auto* view = window.findChild<MachineView*>("MachineView");
  auto* bar_y = window.findChild<QLineEdit*>("YTablo");
  ASSERT_TRUE(view && bar_y);
  // Each position as the counters hold it after the head has moved on since the bar's last tick.
  for (const double y : {54.05, 164.65, 0.0125}) {
    form.Position.PosY.store(y);
    view->RefreshNow();  // the view's tick comes before the bar's
    const std::string shown = PositionText(y);
    EXPECT_EQ(form.Tablo.YTablo.Get(), shown) << "the bar's text at the moment the view reads";
    EXPECT_TRUE(view->Readout().contains(" Y " + QString::fromStdString(shown) + " ")) << view->Readout().toStdString();
    EXPECT_TRUE(WaitFor([&] { return bar_y->text() == QString::fromStdString(shown); }));
  }
}

}  // namespace
}  // namespace rzk::app
