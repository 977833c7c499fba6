/*
 * Checks that the mosaic preview window shows what the digitisation tab would compute at that
 * moment. The test prepares a two-colour picture, its palette, the portals and a layout, opens the
 * preview with its button, and then changes the layout while the window stays open. The window is
 * compared with a fresh MosaicPreviewNow result after each valid change, and must give a reason
 * instead of a picture when the layout is refused.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "app/panels/DigitisationPanel.h"
#include "form/ColoursTab.h"
#include "form/PaletteTab.h"
#include "machine/MotionSettings.h"
#include "profile/PortalTable.h"
#include "support/Pictures.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kGreen = RGBToColor(0, 255, 0);

TEST(MosaicPreviewWindow, ShowsTheMosaicAndFollowsTheLayout) {
  MotionSettings settings;
  ColoursTab colours;
  PortalTable portals;
  PaletteTab mapping{colours, portals};
  DigitisationTab tab{settings, colours, mapping, portals};
  DigitisationPanel panel{tab};
  portals.AddPortal();
  portals.SetPortalColor(1, kRed);
  portals.SetPortalColor(2, kGreen);
  // The left three columns are red and the right three green, so the palette has two colours, one
  // for each portal.
  colours.OpenPicture(testing::Picture(6, 4, [](int x, int) { return x < 3 ? kRed : kGreen; }), "rg.bmp");
  colours.ExtractPalette();
  mapping.TakePaletteFromColours();
  // Assignment comes last, as it needs the palette taken over just before. Palette colours and
  // list entries count from 0 here, while the portal colours above were set at 1 and 2.
  mapping.AssignPortal(0, ListEntry(0));
  mapping.AssignPortal(1, ListEntry(1));
  tab.MXc.Set("4");
  tab.MYc.Set("4");
  tab.Pxw.Set("6");
  tab.Pyh.Set("4");
  tab.Mdx.Set("10");
  tab.MDy.Set("10");
  tab.MDd.Set("1");
  panel.show();

  auto* window = panel.findChild<QWidget*>("MosaicPreview");
  auto* image = panel.findChild<QLabel*>("MosaicPreviewImage");
  auto* status = panel.findChild<QLabel*>("MosaicPreviewStatus");
  auto* button = panel.findChild<QPushButton*>("MosaicPreviewButton");
  ASSERT_TRUE(window && image && status && button);
  EXPECT_FALSE(window->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(window->isVisible());

  // True when the pixmap has the size of a newly computed preview and the same colour at one
  // sample point, just inside the left margin at half height. The expected result and the pixmap
  // are tested before use, since either may be absent. The colour is compared channel by channel
  // because TColor and QRgb order their bytes differently.
  const auto shown_is_now = [&] {
    std::string why;
    const auto expected = tab.MosaicPreviewNow(DigitisationPanel::kMosaicPreviewElements, why);
    const QPixmap pixmap = image->pixmap();
    return expected && !pixmap.isNull() && pixmap.width() == expected->Image().Width() &&
           pixmap.height() == expected->Image().Height() &&
           QColor(pixmap.toImage().pixel(kMosaicPreviewMargin + 1, expected->Image().Height() / 2)).rgb() ==
               QColor(GetRValue(expected->Image().Pixel(kMosaicPreviewMargin + 1, expected->Image().Height() / 2)),
                      GetGValue(expected->Image().Pixel(kMosaicPreviewMargin + 1, expected->Image().Height() / 2)),
                      GetBValue(expected->Image().Pixel(kMosaicPreviewMargin + 1, expected->Image().Height() / 2)))
                   .rgb();
  };
  EXPECT_TRUE(WaitFor(shown_is_now));
  // Taken after the first match, so it is the width of a finished preview and not of an empty
  // label.
  const int before = image->pixmap().width();
  EXPECT_NE(status->text().indexOf("64 элементов"), -1) << status->text().toStdString();  // 2 x 2 matrices of 4 x 4

  // A wider seam makes the mosaic wider; the window follows by itself.
  tab.MDd.Set("5");
  // A changed width alone could be a passing state; the picture must also match the new layout.
  EXPECT_TRUE(WaitFor([&] { return image->pixmap().width() != before && shown_is_now(); }));

  // What generation refuses, the window says instead of a mosaic.
  tab.Mdx.Set("0");
  // An element size of zero is refused, and the old mosaic has to go: a picture left beside the
  // message would pass for the current layout.
  EXPECT_TRUE(WaitFor([&] { return image->pixmap().isNull() && status->text().contains("Размер элемента по X"); }))
      << status->text().toStdString();
}

}  // namespace
}  // namespace rzk::app
