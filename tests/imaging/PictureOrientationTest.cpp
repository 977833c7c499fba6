// The eight ways a picture can lie, and the operator's three choices between them.
#include <gtest/gtest.h>

#include "imaging/PictureOrientation.h"
#include "support/Pictures.h"

namespace rzk::testing {
namespace {

// Each pixel its own colour, so that any misplaced pixel shows.
Bitmap Numbered(int width, int height) {
  // Red holds the column and green the row, in steps of 10. The colours stay distinct while both
  // coordinates are at most 25.
  return Picture(width, height, [](int x, int y) { return RGBToColor(10 * x, 10 * y, 7); });
}

// The three choices done the plain way, pixel by pixel, independently of the orientation arithmetic.
Bitmap TurnedClockwise(const Bitmap& p) {
  // The sides change places. In a 3x2 picture the top left pixel (0, 0) goes to (1, 0), the top
  // right corner of the 2x3 result.
  Bitmap r(p.Height(), p.Width());
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) r.SetPixel(p.Height() - 1 - y, x, p.Pixel(x, y));
  return r;
}
// Column 0 changes places with column width - 1; rows stay where they are.
Bitmap MirroredLeftRight(const Bitmap& p) {
  Bitmap r(p.Width(), p.Height());
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) r.SetPixel(p.Width() - 1 - x, y, p.Pixel(x, y));
  return r;
}
// Row 0 changes places with row height - 1; columns stay where they are.
Bitmap MirroredTopBottom(const Bitmap& p) {
  Bitmap r(p.Width(), p.Height());
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) r.SetPixel(x, p.Height() - 1 - y, p.Pixel(x, y));
  return r;
}

// Sizes are compared first because PixelsOf gives a flat list, in which 3x2 and 2x3 pictures have
// the same length. A failed ASSERT leaves this helper, not the calling test.
void ExpectSame(const Bitmap& got, const Bitmap& want, const std::string& what) {
  ASSERT_EQ(got.Width(), want.Width()) << what;
  ASSERT_EQ(got.Height(), want.Height()) << what;
  EXPECT_EQ(PixelsOf(got), PixelsOf(want)) << what;
}

TEST(PictureOrientation, EveryChoiceFromEveryOrientationGivesThePictureAsShownTurnedOrMirrored) {
  // Unequal sides make a swap of width and height visible.
  const Bitmap picture = Numbered(3, 2);
  struct Choice {
    const char* name;
    // Pairs the orientation arithmetic with the plain pixel function that must have the same
    // effect.
    PictureOrientation (PictureOrientation::*next)() const;
    Bitmap (*plain)(const Bitmap&);
  };
  const Choice choices[] = {
      {"turn", &PictureOrientation::TurnedClockwise, &TurnedClockwise},
      {"mirror left-right", &PictureOrientation::MirroredLeftRight, &MirroredLeftRight},
      {"mirror top-bottom", &PictureOrientation::MirroredTopBottom, &MirroredTopBottom},
  };
  for (int turns = 0; turns < 4; ++turns) {
    for (bool mirrored : {false, true}) {
      const PictureOrientation from{turns, mirrored};
      // The operator chooses while looking at this picture, so the plain function is applied to
      // it. Orienting the untouched original by the new orientation must give the same result in
      // one step.
      const Bitmap shown = OrientPicture(picture, from);
      for (const Choice& c : choices) {
        const PictureOrientation to = (from.*c.next)();
        ExpectSame(OrientPicture(picture, to), c.plain(shown), from.Text() + ", then " + c.name);
        // The original is 3 wide and 2 high, so a width of 2 means that the sides were swapped.
        EXPECT_EQ(to.SwapsSides(), OrientPicture(picture, to).Width() == 2) << to.Text();
      }
    }
  }
}

TEST(PictureOrientation, FourTurnsOrTwoMirrorsComeBackAndTheIdentityCopies) {
  PictureOrientation o;
  EXPECT_TRUE(o.IsIdentity());
  ExpectSame(OrientPicture(Numbered(4, 3), o), Numbered(4, 3), "identity");
  EXPECT_EQ(o.TurnedClockwise().TurnedClockwise().TurnedClockwise().TurnedClockwise(), o);
  EXPECT_EQ(o.MirroredLeftRight().MirroredLeftRight(), o);
  // Both mirrors together make a half turn: in a 4x3 picture (0, 0) ends at (3, 2) either way.
  EXPECT_EQ(o.MirroredTopBottom().MirroredLeftRight(), (PictureOrientation{2, false}));
  EXPECT_FALSE(o.TurnedClockwise().IsIdentity());
  EXPECT_TRUE(OrientPicture(Bitmap(), {1, true}).Empty());

  // A picture with a colour table comes out in the same colours.
  const std::vector<TColor> table = {RGBToColor(255, 0, 0), RGBToColor(0, 0, 255)};
  const Bitmap indexed = Picture(
      2, 1, [&](int x, int) { return table[static_cast<std::size_t>(x)]; }, 8, table);
  // Mirrored without a turn, the two pixels simply change places.
  EXPECT_EQ(PixelsOf(OrientPicture(indexed, {0, true})), (std::vector<TColor>{table[1], table[0]}));

  EXPECT_EQ((PictureOrientation{0, false}).Text(), "без поворота");
  EXPECT_EQ((PictureOrientation{1, false}).Text(), "поворот 90° по часовой");
  // The text names the mirror before the turn.
  EXPECT_EQ((PictureOrientation{2, true}).Text(), "отражение слева направо, поворот 180°");
}

}  // namespace
}  // namespace rzk::testing
