// Which way round the picture goes onto the table: the buttons of "Ориентация на столе", the picture that
// generation then takes, and the preview of how it will lie seen from the front.
#include <gtest/gtest.h>

#include <map>

#include "DigitisationRig.h"
#include "base/NumberText.h"
#include "form/DigitisationTab.h"
#include "form/PortalsByOwnColour.h"
#include "form/TableFrontView.h"
#include "project/ProjectGeneration.h"

namespace rzk {
namespace {

using ::rzk::testing::DigitisationRig;
using ::rzk::testing::PictureFromRows;
using ::rzk::testing::PixelsOf;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);
constexpr TColor B = RGBToColor(0, 0, 255);
constexpr TColor W = RGBToColor(255, 255, 255);

// Three wide, two high, every pixel placed so that no turn or mirror leaves it where it was.
Bitmap Asymmetric() { return PictureFromRows({{R, G, B}, {W, W, G}}); }

struct OrientationJob : DigitisationRig {
  OrientationJob() {
    SetPortals({R, G, B, W});
    LoadPicture(Asymmetric());
    AssignPortalsByOwnColour(mapping, portals);
    SetLayout("3", "3");  // one matrix holds the whole picture either way round
  }
  // The elements of the generated project inside the picture, drawn as the table shows them from the front:
  // each element's tile colour at its X and Y index, by the portal its NP names.
  Bitmap LaidAsSeenFromTheFront(OriginCorner corner) {
    const GenerationInput input = tab.TakeGenerationInput();
    const ProjectDocument document = GenerateProject(input);
    const int width = StrToInt(tab.Pxw.Get()), height = StrToInt(tab.Pyh.Get());
    Bitmap laid(width, height);
    std::map<int, TColor> portal_colour;
    for (int row = 1; row <= portals.PortalCount(); ++row)
      portal_colour[StrToInt(portals.Rows.Cell(PortalTable::kNumberCol, row))] = portals.PortalColor(PortalRow(row));
    const double pitch = 11;
    const auto pole = document.FindChild(document.Root(), "MatrixPole");
    for (std::size_t m = 0; m < document.ChildCount(pole); ++m) {
      const auto matrix = document.Child(pole, m);
      for (std::size_t r = 0; r < document.ChildCount(matrix); ++r) {
        const auto row = document.Child(matrix, r);
        for (std::size_t c = 0; c < document.ChildCount(row); ++c) {
          const auto element = document.Child(row, c);
          const int i = static_cast<int>(StrToFloat(std::string(document.Attribute(element, "X"))) / pitch + 0.5);
          const int j = static_cast<int>(StrToFloat(std::string(document.Attribute(element, "Y"))) / pitch + 0.5);
          if (i < width && j < height)
            laid.SetPixel(i, j, portal_colour.at(StrToInt(std::string(document.Attribute(element, "NP")))));
        }
      }
    }
    return FrontViewOfLaidPicture(laid, corner);
  }
};

TEST(DigitisationOrientation, WithoutAChoiceGenerationTakesThePictureItselfAndTheProjectIsAsBefore) {
  OrientationJob job;
  EXPECT_TRUE(job.tab.Orientation.Get().IsIdentity());
  job.tab.TakeFieldAndPictureSize();
  EXPECT_EQ(job.tab.Pxw.Get(), "3");
  EXPECT_EQ(job.tab.Pyh.Get(), "2");
  const GenerationInput input = job.tab.TakeGenerationInput();
  EXPECT_EQ(input.picture, job.colours.ImageFire()) << "the very picture, not a copy";
}

TEST(DigitisationOrientation, AQuarterTurnTradesThePicturesSidesAndGenerationTakesTheTurnedPicture) {
  OrientationJob job;
  job.tab.TakeFieldAndPictureSize();
  job.tab.TurnPicture();
  EXPECT_EQ(job.tab.Pxw.Get(), "2");
  EXPECT_EQ(job.tab.Pyh.Get(), "3");
  job.tab.Pxw.Set("");
  job.tab.TakeFieldAndPictureSize();  // taken again: the turned picture's size
  EXPECT_EQ(job.tab.Pxw.Get(), "2");
  EXPECT_EQ(job.tab.Pyh.Get(), "3");
  const GenerationInput input = job.tab.TakeGenerationInput();
  EXPECT_EQ(PixelsOf(*input.picture), (std::vector<TColor>{W, R, W, G, G, B}));
  job.tab.TurnPicture();  // half a turn: the sides as they were
  EXPECT_EQ(job.tab.Pxw.Get(), "3");
  job.tab.LayPictureAsItIs();
  EXPECT_TRUE(job.tab.Orientation.Get().IsIdentity());
  EXPECT_EQ(job.tab.Pxw.Get(), "3");
}

// The promise of the tab: after "Как на картинке" the machine lays, seen from the front, the picture as the
// operator sees it on screen, wherever the zero of the table lies; and the preview shows what is laid.
TEST(DigitisationOrientation, AsOnThePictureTheTableShowsThePictureAndThePreviewShowsTheTable) {
  for (const OriginCornerChoice& choice : OriginCornerChoices()) {
    SCOPED_TRACE(choice.caption);
    OrientationJob job;
    job.settings.OriginCorner.Set(std::string(choice.token));
    job.tab.TakeFieldAndPictureSize();
    EXPECT_EQ(PixelsOf(job.tab.TablePreview(100)), PixelsOf(job.LaidAsSeenFromTheFront(choice.corner)))
        << "before the choice too the preview shows what would be laid";
    job.tab.LayPictureUpright();
    EXPECT_EQ(PixelsOf(job.LaidAsSeenFromTheFront(choice.corner)), PixelsOf(Asymmetric()));
    EXPECT_EQ(PixelsOf(job.tab.TablePreview(100)), PixelsOf(Asymmetric()));
    EXPECT_EQ(job.tab.TablePreviewNotice(), std::string("Вид на стол спереди, начало координат ") + choice.caption);
  }
  // As generated so far, with the zero at the front left, the picture lies upside down.
  OrientationJob job;
  job.tab.TakeFieldAndPictureSize();
  EXPECT_EQ(PixelsOf(job.tab.TablePreview(100)), (std::vector<TColor>{W, W, G, R, G, B}));
}

TEST(DigitisationOrientation, ThePreviewOfALargePictureIsSampledAndAnUnknownCornerIsSaid) {
  DigitisationRig rig;
  EXPECT_TRUE(rig.tab.TablePreview(100).Empty());  // no picture yet
  rig.colours.OpenPicture(testing::Picture(1000, 300, [](int x, int) { return x < 500 ? R : G; }), "wide.bmp");
  const Bitmap preview = rig.tab.TablePreview(100);
  EXPECT_EQ(preview.Width(), 100);
  EXPECT_EQ(preview.Height(), 30);
  EXPECT_EQ(preview.Pixel(0, 0), R);
  EXPECT_EQ(preview.Pixel(99, 29), G);
  rig.settings.OriginCorner.Set("слева");
  EXPECT_EQ(rig.tab.TablePreviewNotice(), "Начало координат 'слева' не известно; показано спереди слева");
  rig.tab.LayPictureUpright();  // as for the front left
  EXPECT_EQ(rig.tab.Orientation.Get(), UprightOrientation(OriginCorner::FrontLeft));
}

}  // namespace
}  // namespace rzk
