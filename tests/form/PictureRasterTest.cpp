/*
 * Holds a raster that is refreshed after each edit to two promises: its pixels equal those of a
 * raster drawn from scratch, and the rectangle that Refresh returns covers little more than the
 * edit. The tests drive an ImageEditorTab through its mouse and zoom handlers. An edit reaches the
 * raster only at the next Refresh, so each step changes the editor first, then refreshes and
 * compares.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form/ImageEditorTab.h"
#include "form/PictureRaster.h"
#include "support/Pictures.h"

namespace rzk {
namespace {

using ::rzk::testing::Picture;

// 7 and 11 are odd, so the red byte repeats only after 256 columns and the green byte after 256
// rows. In the 200 by 100 picture no two pixels share a colour, and a shifted or stale pixel
// shows.
TColor Unique(int x, int y) { return RGBToColor((x * 7) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF); }

// Reads the pixels as rows packed without gaps. The cast makes the product a size_t before it is
// added to the pointer.
std::vector<std::uint32_t> PixelsOf(const PictureRaster& raster) {
  return {raster.Pixels(), raster.Pixels() + static_cast<std::size_t>(raster.Width()) * raster.Height()};
}

// The coordinates are those of the view, so on a zoomed view the dab lands on another picture
// pixel.
void Dab(ImageEditorTab& editor, int x, int y) {
  editor.ImagePoleMouseDown(x, y);
  editor.ImagePoleMouseUp();
}

struct Change {
  const char* name;
  std::function<void(ImageEditorTab&)> make;
};

// The raster that follows every change draws what a raster drawing the picture afresh draws, at the picture's
// own size and zoomed, in 24 bits and with a colour table.
TEST(PictureRaster, RedrawingOnlyWhatChangedDrawsWhatAFreshDrawingDraws) {
  TextLines memo1;
  ImageEditorTab editor(memo1);
  editor.EditM.Set(true);
  editor.TakeEditMode();
  editor.ChooseBrushColour(RGBToColor(1, 2, 3));
  editor.BrushS.Set("4");
  // The changes pile up on one editor, so their order matters: "a dab zoomed in" relies on the
  // "+Zoom" before it.
  const std::vector<Change> changes = {
      {"a picture", [](ImageEditorTab& e) { e.SetPicture(Picture(40, 30, Unique)); }},
      {"a dab", [](ImageEditorTab& e) { Dab(e, 5, 6); }},
      {"a dab at the edge", [](ImageEditorTab& e) { Dab(e, 38, 29); }},
      {"a stroke",
       [](ImageEditorTab& e) {
         e.ImagePoleMouseDown(10, 10);
         e.ImagePoleMouseMove(14, 12, clBlack);
         e.ImagePoleMouseMove(30, 3, clBlack);
         e.ImagePoleMouseUp();
       }},
      {"+Zoom", [](ImageEditorTab& e) { e.ZoomViewIn(); }},
      {"a dab zoomed in", [](ImageEditorTab& e) { Dab(e, 20, 17); }},
      {"-Zoom three times",
       [](ImageEditorTab& e) {
         for (int i = 0; i < 3; ++i) e.ZoomViewOut();
       }},
      {"a dab zoomed out", [](ImageEditorTab& e) { Dab(e, 9, 9); }},
      {"a filter", [](ImageEditorTab& e) { e.MirrorLeftRight(); }},
      {"a picture with a colour table",
       [](ImageEditorTab& e) {
         e.SetPicture(
             Picture(17, 9, [](int x, int y) { return (x + y) % 2 ? clWhite : clBlack; }, 4, {clBlack, clWhite}));
       }},
      {"a dab on it", [](ImageEditorTab& e) { Dab(e, 3, 3); }},
      {"an undo", [](ImageEditorTab& e) { e.Undo(); }},
  };
  // Lives through all the changes, while `fresh` starts empty each time; an area that Refresh
  // failed to redraw stays stale here and differs.
  PictureRaster following;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.make(editor);
    following.Refresh(editor);
    PictureRaster fresh;
    fresh.Refresh(editor);
    // Compared first because the pixel vectors carry no shape: 40 by 30 and 30 by 40 have equally
    // many pixels.
    ASSERT_EQ(following.Width(), fresh.Width());
    ASSERT_EQ(following.Height(), fresh.Height());
    EXPECT_EQ(PixelsOf(following), PixelsOf(fresh));
    EXPECT_EQ(following.View(), editor.ImagePoleSize());
  }
}

TEST(PictureRaster, ADabRedrawsOnlyItsSquareAndShowsThePicturesPixels) {
  TextLines memo1;
  ImageEditorTab editor(memo1);
  editor.SetPicture(Picture(200, 100, Unique));
  PictureRaster raster;
  EXPECT_EQ(raster.Refresh(editor), (PixelRect{0, 0, 200, 100}));
  EXPECT_EQ(raster.Refresh(editor), PixelRect{});  // nothing changed since
  // Samples rows 0, 33, 66 and 99. TColor keeps red in its low byte and the raster in bits 16 to
  // 23, so the expected value is put together anew; the mask drops the raster's top byte.
  for (int y = 0; y < 100; y += 33)
    for (int x = 0; x < 200; x += 41)
      EXPECT_EQ(raster.At(x, y) & 0xFFFFFF,
                static_cast<std::uint32_t>((GetRValue(Unique(x, y)) << 16) | (GetGValue(Unique(x, y)) << 8) |
                                           GetBValue(Unique(x, y))));
  editor.EditM.Set(true);
  editor.TakeEditMode();
  editor.ChooseBrushColour(RGBToColor(0x12, 0x34, 0x56));
  editor.BrushS.Set("5");
  Dab(editor, 50, 40);
  // The pressed pixel is the top left corner of the 5 by 5 square, and right and bottom lie just
  // outside it: 50 + 5 = 55.
  EXPECT_EQ(raster.Refresh(editor), (PixelRect{50, 40, 55, 45}));
  EXPECT_EQ(raster.At(52, 42), 0xFF123456u);
  // Two dabs before one refresh: the rectangle holding both.
  Dab(editor, 10, 90);
  Dab(editor, 20, 95);
  // The squares span 10 to 15 by 90 to 95 and 20 to 25 by 95 to 100.
  EXPECT_EQ(raster.Refresh(editor), (PixelRect{10, 90, 25, 100}));
  // Zoomed, the drawn pixels of the square, with a pixel to spare on each side.
  editor.ZoomViewIn();
  // Takes up the redraw due to the zoom, so that the next rectangle holds the dab alone.
  raster.Refresh(editor);
  Dab(editor, 110, 55);  // over picture pixel (100, 50)
  const PixelRect drawn = raster.Refresh(editor);
  // In whole numbers 5 * 11 / 10 is 5, so at most 9 pixels are allowed.
  EXPECT_LE(drawn.right - drawn.left, 5 * 11 / 10 + 4);
  EXPECT_LE(drawn.bottom - drawn.top, 5 * 11 / 10 + 4);
  // An empty rectangle would pass the two limits above, so the pressed point must lie inside.
  EXPECT_TRUE(drawn.left <= 110 && 110 < drawn.right && drawn.top <= 55 && 55 < drawn.bottom);
}

}  // namespace
}  // namespace rzk
