// The table seen from its front: the origin corner of the settings, the live view's mapping and how a
// generated picture comes to lie.
#include <gtest/gtest.h>

#include "PassRig.h"
#include "form/TableFrontView.h"
#include "form/WorkView.h"
#include "support/Pictures.h"

namespace rzk::testing {
namespace {

TEST(TableFrontView, TheSettingsTextNamesTheCornerAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<OriginCorner> corner;
  };
  for (const Case& c : {Case{"", OriginCorner::FrontLeft}, Case{"FrontLeft", OriginCorner::FrontLeft},
                        Case{"FrontRight", OriginCorner::FrontRight}, Case{"BackLeft", OriginCorner::BackLeft},
                        Case{"BackRight", OriginCorner::BackRight}, Case{"backleft", std::nullopt},
                        Case{" BackLeft", std::nullopt}, Case{"2", std::nullopt}}) {
    EXPECT_EQ(ParseOriginCorner(c.text), c.corner) << '"' << c.text << '"';
  }
  ASSERT_EQ(OriginCornerChoices().size(), 4u);
  EXPECT_EQ(OriginCornerChoices().front().corner, OriginCorner::FrontLeft);  // the default heads the list
  for (const OriginCornerChoice& choice : OriginCornerChoices())
    EXPECT_EQ(ParseOriginCorner(choice.token), choice.corner);
}

TEST(TableFrontView, TheListShowsTheSettingAndTheFrontLeftLeavesItEmpty) {
  TextField setting;
  OriginCornerList list(setting);
  EXPECT_EQ(list.ItemIndex(), 0);
  list.ChooseOriginCorner(3);
  EXPECT_EQ(setting.Get(), "BackRight");
  EXPECT_EQ(list.ItemIndex(), 3);
  list.ChooseOriginCorner(4);  // outside the list
  list.ChooseOriginCorner(-1);
  EXPECT_EQ(setting.Get(), "BackRight");
  list.ChooseOriginCorner(0);
  EXPECT_EQ(setting.Get(), "");
  setting.Set("FrontLeft");  // as typed into a profile by hand
  EXPECT_EQ(list.ItemIndex(), 0);
  setting.Set("Front");
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(TableFrontView, TheOriginCornerOfTheTableSitsInThatCornerOfTheView) {
  const TableArea area{-10, -10, 90, 40};  // 100 x 50 mm into 200 x 100 pixels: 2 pixels per mm
  struct Case {
    OriginCorner corner;
    double zero_x, zero_y;  // where the table's (-10, -10) is drawn
    bool x_to_the_right, y_upward;
  };
  for (const Case& c :
       {Case{OriginCorner::FrontLeft, 0, 100, true, true}, Case{OriginCorner::BackLeft, 0, 0, true, false},
        Case{OriginCorner::FrontRight, 200, 100, false, true}, Case{OriginCorner::BackRight, 200, 0, false, false}}) {
    const TableFrontView view(c.corner, area, 200, 100);
    SCOPED_TRACE(static_cast<int>(c.corner));
    EXPECT_DOUBLE_EQ(view.Scale(), 2);
    EXPECT_DOUBLE_EQ(view.At(-10, -10).x, c.zero_x);
    EXPECT_DOUBLE_EQ(view.At(-10, -10).y, c.zero_y);
    const TableFrontView::Point zero = view.At(0, 0), more_x = view.At(10, 0), more_y = view.At(0, 10);
    EXPECT_DOUBLE_EQ(more_x.x - zero.x, c.x_to_the_right ? 20 : -20);
    EXPECT_DOUBLE_EQ(more_x.y, zero.y);
    EXPECT_DOUBLE_EQ(more_y.y - zero.y, c.y_upward ? -20 : 20);  // screen y grows downward
    EXPECT_DOUBLE_EQ(more_y.x, zero.x);
  }
}

TEST(TableFrontView, APictureLaidUprightIsSeenFromTheFrontAsItIsWhereverTheZeroLies) {
  const Bitmap picture = Picture(4, 3, [](int x, int y) { return RGBToColor(40 * x, 60 * y, 9); });
  // As generated today, with the zero at the front left, picture row 0 lies along the front edge: the
  // operator sees the picture upside down.
  const Bitmap as_is = FrontViewOfLaidPicture(picture, OriginCorner::FrontLeft);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(as_is.Pixel(x, 2 - y), picture.Pixel(x, y));
  // With the zero at the back left it lies as it is.
  EXPECT_EQ(PixelsOf(FrontViewOfLaidPicture(picture, OriginCorner::BackLeft)), PixelsOf(picture));
  EXPECT_TRUE(UprightOrientation(OriginCorner::BackLeft).IsIdentity());

  for (const OriginCornerChoice& choice : OriginCornerChoices()) {
    const Bitmap laid = OrientPicture(picture, UprightOrientation(choice.corner));
    EXPECT_EQ(PixelsOf(FrontViewOfLaidPicture(laid, choice.corner)), PixelsOf(picture)) << choice.token;
    EXPECT_FALSE(UprightOrientation(choice.corner).SwapsSides()) << choice.token;
  }
}

TEST(TableFrontView, TheLiveViewsSnapshotCarriesTheCornerAndSaysWhenTheSettingNamesNone) {
  PassRig rig;
  WorkView view(rig.portals, rig.form.Tablo, rig.tab, rig.progress, rig.settings);
  EXPECT_EQ(view.Refresh().corner, OriginCorner::FrontLeft);
  EXPECT_TRUE(view.Snapshot().corner_notice.empty());
  rig.settings.OriginCorner.Set("BackRight");
  EXPECT_EQ(view.Refresh().corner, OriginCorner::BackRight);
  rig.settings.OriginCorner.Set("сзади");
  EXPECT_EQ(view.Refresh().corner, OriginCorner::FrontLeft);
  EXPECT_EQ(view.Snapshot().corner_notice, "Начало координат 'сзади' не известно; показано спереди слева");

  // The area holds the zero, every portal and every element with its size.
  const TableArea area = ShownArea(view.Snapshot(), 10, 10);
  EXPECT_LE(area.min_x, -5);
  EXPECT_LE(area.min_y, -5);
  for (const WorkElement& e : *view.Snapshot().elements) {
    EXPECT_GE(area.max_x, e.X + 5);
    EXPECT_GE(area.max_y, e.Y + 5);
  }
  for (const PortalSpot& p : view.Snapshot().portals) {
    EXPECT_GE(area.max_x, p.x + kPortalSideMm / 2);
    EXPECT_GE(area.max_y, p.y + kPortalSideMm / 2);
  }
}

}  // namespace
}  // namespace rzk::testing
