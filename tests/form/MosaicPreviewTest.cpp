#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"
#include "form/MosaicPreview.h"
#include "form/WriteText.h"
#include "project/ProjectGeneration.h"
#include "support/Pictures.h"

namespace rzk {
namespace {

using ::rzk::testing::Picture;
using ::rzk::testing::PixelsOf;

constexpr TColor kRed = RGBToColor(255, 0, 0);
constexpr TColor kBlue = RGBToColor(0, 0, 255);
constexpr TColor kWhite = RGBToColor(255, 255, 255);

// A 7 x 5 picture of three colours, in matrices of 3 x 2 elements of 10 x 8 mm with a 2 mm seam: the last
// matrices reach two columns and one row past the picture. Portals 1, 2 and 5 are darker than the picture's
// colours, so the preview shows the tile colour, not the pixel's.
GenerationInput Input() {
  GenerationInput input;
  input.picture = std::make_shared<const Bitmap>(
      Picture(7, 5, [](int x, int y) { return x < 3 ? kRed : (y < 2 ? kBlue : kWhite); }));
  input.MXc = "3";
  input.MYc = "2";
  input.Pxw = "7";
  input.Pyh = "5";
  input.Mdx = "10";
  input.MDy = "8";
  input.MDz = "3";
  input.MDd = "2";
  input.MatrCol = "12";
  input.palette = {{kRed, "1"}, {kBlue, "2"}, {kWhite, "5"}};
  input.portals = {{"1", RGBToColor(200, 30, 30), "Красный"},
                   {"2", RGBToColor(30, 30, 200), "Синий"},
                   {"5", RGBToColor(230, 230, 230), "Белый"}};
  return input;
}

TColor PortalColour(const GenerationInput& input, std::string_view number) {
  for (const auto& portal : input.portals)
    if (portal.number == number) return portal.colour;
  ADD_FAILURE() << "no portal " << number;
  return clBlack;
}

// Every element of the generated project, walked as the project file holds it, is a tile of its portal's
// colour in the preview; those outside the picture are crossed out; the seams show the table.
TEST(MosaicPreview, EveryElementOfTheProjectIsItsTileInItsPortalsColour) {
  const GenerationInput input = Input();
  const ProjectDocument project = GenerateProject(input);
  for (const OriginCornerChoice& choice : OriginCornerChoices()) {
    SCOPED_TRACE(choice.caption);
    const MosaicPreview preview = PreviewGeneration(input, choice.corner);
    const Bitmap& image = preview.Image();
    struct Element {
      double x, y;
      std::string portal;
    };
    std::vector<Element> elements;
    const auto pole = project.FindChild(project.Root(), "MatrixPole");
    for (auto m = project.FirstChild(pole); m != ProjectDocument::kNoNode; m = project.NextSibling(m))
      for (auto row = project.FirstChild(m); row != ProjectDocument::kNoNode; row = project.NextSibling(row))
        for (auto e = project.FirstChild(row); e != ProjectDocument::kNoNode; e = project.NextSibling(e))
          elements.push_back({StrToFloat(project.Attribute(e, "X")), StrToFloat(project.Attribute(e, "Y")),
                              std::string(project.Attribute(e, "NP"))});
    PixelRect mosaic;
    for (const Element& e : elements) mosaic = mosaic.United(preview.TileAt(e.x, e.y));

    std::size_t crossed = 0;
    std::set<std::pair<int, int>> corners;
    for (const Element& e : elements) {
      SCOPED_TRACE("X " + std::to_string(e.x) + ", Y " + std::to_string(e.y));
      const TColor colour = PortalColour(input, e.portal);
      const PixelRect tile = preview.TileAt(e.x, e.y);
      EXPECT_TRUE(corners.insert({tile.left, tile.top}).second) << "two elements on one tile";
      // 10 x 8 mm at the preview's scale: wider than high, by the elements' own ratio.
      EXPECT_NEAR(static_cast<double>(tile.right - tile.left) / (tile.bottom - tile.top), 10.0 / 8, 0.05);
      std::size_t own = 0, marked = 0, other = 0;
      for (int py = tile.top; py < tile.bottom; ++py)
        for (int px = tile.left; px < tile.right; ++px) {
          const TColor shown = image.Pixel(px, py);
          (shown == colour ? own : shown == ReadableTextColor(colour) ? marked : other)++;
        }
      EXPECT_EQ(other, 0u);
      const bool outside = e.x > 6 * 12 + 1 || e.y > 4 * 10 + 1;  // beyond picture column 6 or row 4
      EXPECT_EQ(marked > 0, outside);
      EXPECT_GT(own, marked);
      crossed += marked > 0;
      // The seams beside and below the tile, inside the mosaic, are the table.
      if (tile.right < mosaic.right) {
        EXPECT_EQ(image.Pixel(tile.right, (tile.top + tile.bottom) / 2), kMosaicPreviewTable);
      }
      if (tile.bottom < mosaic.bottom) {
        EXPECT_EQ(image.Pixel((tile.left + tile.right) / 2, tile.bottom), kMosaicPreviewTable);
      }
    }
    // 3 x 3 row blocks by 3 column blocks of 3 x 2: 9 x 6 elements, of which 7 x 5 are the picture.
    EXPECT_EQ(elements.size(), 54u);
    EXPECT_EQ(preview.ElementCount(), 54u);
    EXPECT_EQ(crossed, 54u - 35u);

    // The matrix borders: one a matrix, each round its 3 x 2 tiles in file order, none overlapping another,
    // all together round the mosaic.
    const std::vector<PixelRect>& areas = preview.MatrixAreas();
    ASSERT_EQ(areas.size(), 9u);
    PixelRect all;
    for (std::size_t k = 0; k < areas.size(); ++k) {
      PixelRect tiles;
      for (std::size_t e = 6 * k; e < 6 * k + 6; ++e)
        tiles = tiles.United(preview.TileAt(elements[e].x, elements[e].y));
      EXPECT_EQ(areas[k], tiles) << "matrix " << k + 1;
      for (std::size_t other = 0; other < k; ++other) {
        const PixelRect& a = areas[k];
        const PixelRect& b = areas[other];
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
            << "matrices " << other + 1 << " and " << k + 1 << " overlap";
      }
      all = all.United(areas[k]);
    }
    EXPECT_EQ(all, mosaic);
    // Tiles per portal: every element counted once, by the portal the file gives it.
    std::map<int, std::size_t> per_portal;
    for (const Element& e : elements) ++per_portal[std::stoi(e.portal)];
    EXPECT_EQ(preview.TilesPerPortal(), per_portal);
  }
}

// The element at the machine's zero is drawn in the corner of the view that shows it, seen from the front; the
// picture stands beside the mosaic, level with the rows it gives.
TEST(MosaicPreview, TheZeroElementStandsInTheOriginCornerAndThePictureBeside) {
  const GenerationInput input = Input();
  struct Case {
    OriginCorner corner;
    bool left, bottom;
  };
  for (const Case& c : {Case{OriginCorner::FrontLeft, true, true}, Case{OriginCorner::FrontRight, false, true},
                        Case{OriginCorner::BackLeft, true, false}, Case{OriginCorner::BackRight, false, false}}) {
    const MosaicPreview preview = PreviewGeneration(input, c.corner);
    const PixelRect zero = preview.TileAt(0, 0);
    const PixelRect far = preview.TileAt(8 * 12, 5 * 10);
    EXPECT_EQ(zero.left < far.left, c.left);
    EXPECT_EQ(zero.top > far.top, c.bottom);
    const PixelRect picture = preview.PictureArea();
    EXPECT_GT(picture.left, std::max(zero.right, far.right));
    EXPECT_EQ(preview.Image().Pixel(picture.left + 1, picture.top + 1), kRed);
    EXPECT_EQ(preview.Image().Pixel(picture.right - 2, picture.bottom - 2), kWhite);
    // The picture's five rows are as tall as the mosaic's five rows of the picture.
    EXPECT_NEAR(picture.bottom - picture.top, 5 * (zero.bottom - zero.top) * 10.0 / 8, 3);
    EXPECT_EQ(c.bottom ? picture.bottom : picture.top,
              c.bottom ? preview.Image().Height() - kMosaicPreviewMargin : kMosaicPreviewMargin);
  }
}

// The machine lays row r of a matrix at (EX + ED) r and element c at (EY + ED) c, whatever X and Y the file
// says; the preview shows the tiles there. A project whose X and Y are scrambled looks as the one generated.
void ScrambledProjectLooksAsGenerated(const GenerationInput& input, std::size_t elements) {
  const MosaicPreview generated(GenerateProject(input), *input.picture, OriginCorner::FrontLeft);

  ProjectDocument scrambled = GenerateProject(input);
  const auto pole = scrambled.FindChild(scrambled.Root(), "MatrixPole");
  int n = 0;
  for (auto m = scrambled.FirstChild(pole); m != ProjectDocument::kNoNode; m = scrambled.NextSibling(m))
    for (auto row = scrambled.FirstChild(m); row != ProjectDocument::kNoNode; row = scrambled.NextSibling(row))
      for (auto e = scrambled.FirstChild(row); e != ProjectDocument::kNoNode; e = scrambled.NextSibling(e), ++n) {
        // Every element moved somewhere else: swapped axes, shifted, the first one far outside the mosaic.
        const std::string x(scrambled.Attribute(e, "X")), y(scrambled.Attribute(e, "Y"));
        scrambled.SetAttribute(e, "X", n == 0 ? "1000" : y);
        scrambled.SetAttribute(e, "Y", FloatToStr(StrToFloat(x) + 3 * n));
      }
  const MosaicPreview laid(std::move(scrambled), *input.picture, OriginCorner::FrontLeft);

  ASSERT_EQ(laid.Image().Width(), generated.Image().Width());
  ASSERT_EQ(laid.Image().Height(), generated.Image().Height());
  EXPECT_EQ(PixelsOf(laid.Image()), PixelsOf(generated.Image()));
  EXPECT_EQ(laid.ElementCount(), elements);
}

// Also when only the matrices holding picture are made, or the picture fills a matrix exactly.
TEST(MosaicPreview, TilesStandWhereTheMachineLaysThemNotWhereTheFileSays) {
  struct Case {
    bool covering;
    const char *along_x, *along_y;
    std::size_t elements;
  };
  for (const Case& c :
       {Case{false, "3", "2", 9u * 6u}, Case{true, "7", "5", 7u * 5u}, Case{false, "7", "5", 14u * 10u}}) {
    SCOPED_TRACE(std::string(c.along_x) + " x " + c.along_y + (c.covering ? ", covering" : ""));
    GenerationInput input = Input();
    input.covering = c.covering;
    input.MXc = c.along_x;
    input.MYc = c.along_y;
    ScrambledProjectLooksAsGenerated(input, c.elements);
  }
}

TEST(MosaicPreview, RefusesWhatGenerationRefusesAndAMissingPicture) {
  GenerationInput input = Input();
  input.Mdx = "0";
  EXPECT_THROW(PreviewGeneration(input, OriginCorner::FrontLeft), Error);
  input = Input();
  input.picture = nullptr;
  EXPECT_THROW(PreviewGeneration(input, OriginCorner::FrontLeft), Error);
  // A picture the matrices do not make up: which matrix goes where is not known.
  input = Input();
  EXPECT_THROW(
      MosaicPreview(GenerateProject(input), Picture(20, 20, [](int, int) { return kRed; }), OriginCorner::FrontLeft),
      Error);
}

}  // namespace
}  // namespace rzk
