/*
 * Drives the image editor tab through its public fields and methods, as the form's controls would,
 * and checks the picture, the view size and the texts that result. Pictures come either from BMP
 * or JPEG files written to a temporary directory or straight from SetPicture. Settings are put
 * into text and flag fields first, and the following action reads them. Mouse tests send view
 * coordinates, which the editor maps to picture pixels through the ratio of picture size to view
 * size. The decimal separator is shared by the whole process, so the fixture restores it after
 * each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../imaging/JpegFixture.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "form/ImageEditorTab.h"
#include "imaging/BmpCodec.h"
#include "imaging/Filters.h"
#include "imaging/ImageInfo.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

namespace fs = std::filesystem;

using ::rzk::testing::Picture;

// Red carries x, green y and blue their sum, each modulo 256. Up to 256 x 256 no two pixels share
// a colour, so a shifted, swapped or wrongly mapped coordinate shows up as a wrong colour.
TColor Unique(int x, int y) { return RGBToColor(x & 0xFF, y & 0xFF, (x + y) & 0xFF); }

// The order of the members matters: editor_ is constructed with memo1_ and writes its log there,
// so memo1_ must be declared first, which also makes it outlive the editor.
class ImageEditorTabTest : public ::testing::Test {
 protected:
  // Cases that set the separator get the old one back with the fixture.
  ~ImageEditorTabTest() override { SetDecimalSeparator(saved_separator_); }
  std::string Path(const std::string& name) const { return dir_.File(name); }
  std::string WriteBmp(const std::string& name, const Bitmap& picture) const {
    WriteBmpFile(Path(name), picture);
    return Path(name);
  }

  const char saved_separator_ = DecimalSeparator();
  const testing::TempDir dir_{"editor"};
  TextLines memo1_;
  ImageEditorTab editor_{memo1_};
};

TEST_F(ImageEditorTabTest, StartsEmptyWithTheFormDefaults) {
  EXPECT_EQ(editor_.PictureSize(), (Size{0, 0}));
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{249, 201}));
  EXPECT_FALSE(editor_.Stretch());
  EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), "");
  EXPECT_EQ(editor_.ListBox1.Count(), 0);
  // The default is composed with the separator in force when the editor is built, so the expected
  // text is composed the same way and not written as a fixed "1.1".
  EXPECT_EQ(editor_.SharpT.Get(), std::string("1") + DecimalSeparator() + "1");
  for (const BoolField* flag :
       {&editor_.EditMode, &editor_.Drawing, &editor_.PipetteOn, &editor_.PickCol1, &editor_.PickCol2}) {
    EXPECT_FALSE(flag->Get());
  }
}

TEST_F(ImageEditorTabTest, OpenSizesTheViewAndFillsTheInformationList) {
  const Bitmap picture = Picture(100, 50, Unique, 8, {clBlack, clWhite});
  const std::string path = WriteBmp("a.bmp", picture);
  // Zooming first gives the view a size of its own, so the test can tell that opening a file
  // resets it. Each step multiplies by 1.1 and rounds: 249 becomes 274 and then 301, 201 becomes
  // 221 and then 243.
  editor_.ZoomViewIn();
  editor_.ZoomViewIn();
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{301, 243}));
  editor_.OpenPicture(path);
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{100, 50}));
  EXPECT_TRUE(editor_.Stretch());  // still on, but the view is the picture's size: scale 1
  EXPECT_TRUE(editor_.PictureCopy() == picture);
  EXPECT_EQ(editor_.PictureCopy().BitsPerPixel(), 8);
  EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), path);
  // "Used" is the number of colour table entries, here black and white, not the number of colours
  // the 8 bits could address.
  const std::vector<std::string> expected = {"Filesize:    " + std::to_string(fs::file_size(path)), "Width:       100",
                                             "Height:      50", "BitCount:    8", "Used:        2"};
  EXPECT_EQ(editor_.ListBox1.Items(), expected);
}

TEST_F(ImageEditorTabTest, FailedOpenChangesNothing) {
  const std::string good = WriteBmp("good.bmp", Picture(10, 10, Unique));
  editor_.OpenPicture(good);
  // Moves the view off the picture's own size, 10 / 1.1 = 9.09 giving 9, so that a failed open
  // which reset the view would be noticed.
  editor_.ZoomViewOut();
  const auto items = editor_.ListBox1.Items();
  // This file has the BMP signature but no usable header, so it fails while being decoded. The
  // missing file fails earlier, when it is opened. Both must leave the picture, view, list and
  // file name of the last good open.
  const std::string bad = Path("bad.bmp");
  std::ofstream(bad) << "BM but nothing else";
  for (const std::string& path : {bad, Path("missing.bmp")}) {
    EXPECT_THROW(editor_.OpenPicture(path), Error);
    EXPECT_EQ(editor_.ImagePoleSize(), (Size{9, 9}));
    EXPECT_EQ(editor_.ListBox1.Items(), items);
    EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), good);
    EXPECT_EQ(editor_.PictureSize(), (Size{10, 10}));
  }
}

TEST_F(ImageEditorTabTest, ReloadReadsTheFileAgainAndKeepsTheView) {
  // Nothing has been opened yet, so the stored file name is empty and the reload fails on its
  // extension. EXPECT_THROW checks only the type, so the inner catch compares the message and
  // rethrows.
  EXPECT_THROW(
      {
        try {
          editor_.ReloadPicture();
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "Unknown picture file extension (.)");
          throw;
        }
      },
      Error);
  const Bitmap picture = Picture(8, 6, Unique);
  editor_.OpenPicture(WriteBmp("a.bmp", picture));
  // Three marks are set before the reload: a mirrored picture, a zoomed view and a replaced list.
  // Only the picture may go back to the file's state. The view keeps 9 x 7, from 8.8 and 6.6
  // rounded.
  editor_.MirrorLeftRight();
  editor_.ZoomViewIn();
  editor_.ListBox1.SetItems({"kept"});
  editor_.ReloadPicture();
  EXPECT_TRUE(editor_.PictureCopy() == picture);
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{9, 7}));
  EXPECT_EQ(editor_.ListBox1.Items(), std::vector<std::string>{"kept"});
}

TEST_F(ImageEditorTabTest, ImportWritesTheBmpBesideTheJpegAndOpensIt) {
  const std::string jpeg = Path("photo.jpeg");
  std::ofstream(jpeg, std::ios::binary) << testing::EncodeJpeg(8, 8,
                                                               [](int, int) { return RGBToColor(128, 128, 128); });
  editor_.ImportJpeg(jpeg);
  // The extension is cut off and "fromJPEG.bmp" is appended to the rest of the name. From then on
  // this BMP is the open file, not the JPEG.
  const std::string bmp = Path("photofromJPEG.bmp");
  EXPECT_TRUE(FileExists(bmp));
  EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), bmp);
  EXPECT_EQ(editor_.PictureSize(), (Size{8, 8}));
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{8, 8}));
  EXPECT_EQ(editor_.ListBox1.Item(3), "BitCount:    24");
  // JPEG is lossy, so the grey is compared with a tolerance of 2 and not for equality.
  EXPECT_NEAR(GetGValue(editor_.PictureCopy().Pixel(3, 3)), 128, 2);
  // A later reload reads that BMP.
  editor_.MirrorLeftRight();
  editor_.ReloadPicture();
  EXPECT_TRUE(editor_.PictureCopy() == ReadBmpFile(bmp));

  // A JPEG that does not decode writes nothing and changes nothing.
  std::ofstream(Path("broken.jpg")) << "\xFF\xD8 not really";
  EXPECT_THROW(editor_.ImportJpeg(Path("broken.jpg")), Error);
  // The BMP must not be left behind when decoding fails, and the earlier import stays the open
  // file.
  EXPECT_FALSE(FileExists(Path("brokenfromJPEG.bmp")));
  EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), bmp);
}

TEST_F(ImageEditorTabTest, SaveWritesTheCurrentLayout) {
  const Bitmap picture = Picture(5, 4, Unique, 4, {clBlack, clWhite, RGBToColor(255, 0, 0)});
  editor_.OpenPicture(WriteBmp("a.bmp", picture));
  // A picture that has not been edited is written with its own 4 bits and colour table. After the
  // mirror the same call writes 24 bits, because saving takes the layout the picture has at that
  // moment.
  editor_.SavePictureAs(Path("b.bmp"));
  EXPECT_TRUE(ReadBmpFile(Path("b.bmp")) == picture);
  editor_.MirrorLeftRight();  // converts to 24 bits
  editor_.SavePictureAs(Path("b.bmp"));
  EXPECT_EQ(ReadBmpFile(Path("b.bmp")).BitsPerPixel(), 24);
  // Saving does not change the name of the open file, so a reload would still read a.bmp and not
  // the saved copy.
  EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), Path("a.bmp"));

  // ".BMP" is added only when the last path component has no extension. The dot in "d.ir" belongs
  // to a directory and does not count, and a foreign extension such as ".png" is left alone.
  const std::pair<const char*, const char*> names[] = {
      {"out", "out.BMP"}, {"out.bmp", "out.bmp"}, {"d.ir/out", "d.ir/out.BMP"}, {"x.png", "x.png"}};
  for (const auto& [typed, saved] : names) EXPECT_EQ(ImageEditorTab::SaveDialogFileName(typed), saved);
}

TEST_F(ImageEditorTabTest, ResizeConvertsTheTextsFirst) {
  editor_.SetPicture(Picture(100, 100, Unique));
  struct Case {
    const char* xb;
    const char* yb;
    const char* message;
  };
  // The rows fix the order of the checks: Yb is converted, then Xb, and only then is the size
  // judged. "0" converts, so it gets as far as the size check. No refusal may change the picture.
  const Case cases[] = {
      {"200", "", "'' не является правильным целым числом"},
      {"abc", "x", "'x' не является правильным целым числом"},  // Yb is converted first
      {"abc", "50", "'abc' не является правильным целым числом"},
      {"0", "50", "Invalid picture size (0 x 50)"},
  };
  for (const Case& c : cases) {
    editor_.Xb.Set(c.xb);
    editor_.Yb.Set(c.yb);
    try {
      editor_.ResizePicture();
      ADD_FAILURE() << c.message;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(editor_.PictureSize(), (Size{100, 100}));
  }
  editor_.Xb.Set("200");
  editor_.Yb.Set("50");
  EXPECT_TRUE(editor_.ResizePicture());
  EXPECT_EQ(editor_.PictureSize(), (Size{200, 50}));
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{100, 100}));
  // The resize copies source pixels without blending. Column 199 of 200 maps to 199 * 100 / 200 =
  // 99.5, cut to 99, and row 49 of 50 maps to 49 * 100 / 50 = 98.
  EXPECT_EQ(editor_.PictureCopy().Pixel(199, 49), Unique(99, 98));
}

TEST_F(ImageEditorTabTest, ReduceKeepsTheViewAndCanBeCancelled) {
  editor_.SetPicture(Picture(10, 7, Unique));
  const Bitmap before = editor_.PictureCopy();
  // A callback that returns false cancels the reduction, and the picture must then be exactly the
  // one from before.
  EXPECT_FALSE(editor_.ReduceToQuarter([](int) { return false; }));
  EXPECT_TRUE(editor_.PictureCopy() == before);
  int last = -1;
  EXPECT_TRUE(editor_.ReduceToQuarter([&](int percent) {
    // Busy is read from inside the callback, so it must be callable while the reduction is
    // reporting progress, and it must be false again after the call returns.
    EXPECT_TRUE(editor_.Busy());
    last = percent;
    return true;
  }));
  EXPECT_EQ(last, 100);
  EXPECT_FALSE(editor_.Busy());
  // Each side is divided by 4 and rounded: 7 / 4 = 1.75 gives 2, and 10 / 4 = 2.5 gives 2 as well,
  // so a half is not rounded up here. The view keeps the old size until ResetView.
  EXPECT_EQ(editor_.PictureSize(), (Size{2, 2}));
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{10, 7}));
  editor_.ResetView();
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{2, 2}));
}

TEST_F(ImageEditorTabTest, TakeFromColoursKeepsTheEditorLayout) {
  const std::vector<TColor> table = {clBlack, clWhite};
  // The open picture has 1 bit and a table of two colours, and this layout must survive the copy.
  // The incoming colours are therefore mapped to the table: (9, 9, 9) becomes black and (250, 240,
  // 230) becomes white.
  editor_.OpenPicture(WriteBmp("a.bmp", Picture(4, 4, Unique, 1, table)));
  editor_.ZoomViewIn();
  const Bitmap colours =
      Picture(3, 2, [](int x, int) { return x == 1 ? RGBToColor(250, 240, 230) : RGBToColor(9, 9, 9); });
  editor_.TakeFromColours(colours);
  const Bitmap taken = editor_.PictureCopy();
  EXPECT_EQ(taken.BitsPerPixel(), 1);
  EXPECT_EQ(taken.ColorTable(), table);
  EXPECT_EQ(taken.Pixel(0, 0), clBlack);
  EXPECT_EQ(taken.Pixel(1, 1), clWhite);
  // The view takes the size of the new picture, while the stretch switched on by the earlier zoom
  // stays on.
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{3, 2}));
  EXPECT_TRUE(editor_.Stretch());
  EXPECT_EQ(editor_.OpenPictureDialog1FileName.Get(), Path("a.bmp"));
  // "Перезагрузить" afterwards reads the last opened file, not the copied picture.
  editor_.ReloadPicture();
  EXPECT_EQ(editor_.PictureSize(), (Size{4, 4}));
}

TEST_F(ImageEditorTabTest, GreyScaleFollowsTheViewRectangle) {
  const TColor red = RGBToColor(255, 0, 0);
  editor_.SetPicture(Picture(100, 100, [&](int, int) { return red; }));
  // 100 / 1.1 = 90.9 rounds to 91. The filter uses the view size directly as a count of picture
  // pixels from the top left corner, without scaling, so columns and rows 0 to 90 turn grey and
  // the rest stays red.
  editor_.ZoomViewOut();  // view 91 x 91
  editor_.GreyScale();
  Bitmap b = editor_.PictureCopy();
  EXPECT_EQ(b.Pixel(90, 90), GrayOf(red));
  EXPECT_EQ(b.Pixel(91, 0), red);
  EXPECT_EQ(b.Pixel(0, 91), red);
  // 91 * 1.1 = 100.1 rounds to 100, so the second pass reaches the last row and column.
  editor_.ZoomViewIn();  // 100 x 100 again
  editor_.GreyScale();
  b = editor_.PictureCopy();
  EXPECT_EQ(b.Pixel(99, 99), GrayOf(red));
}

TEST_F(ImageEditorTabTest, TintUsesTheDialogColourLastConfirmed) {
  const TColor grey = RGBToColor(100, 100, 100);
  editor_.SetPicture(Picture(2, 2, [&](int, int) { return grey; }));
  editor_.ApplyTint();  // nothing confirmed yet: black
  EXPECT_EQ(editor_.PictureCopy().Pixel(1, 1), clBlack);
  editor_.SetPicture(Picture(2, 2, [&](int, int) { return grey; }));
  editor_.ChooseTintColour(RGBToColor(100, 0, 0));
  // ColIt goes on showing the red tint, yet ApplyTint takes the dialog's colour. The grey pixel
  // therefore comes out pure green and not red.
  editor_.ChooseReplacedColour(RGBToColor(0, 100, 0));  // "Выбор Ц1" changes the dialog's colour too
  EXPECT_EQ(editor_.ColIt.Get(), RGBToColor(100, 0, 0));
  editor_.ApplyTint();
  EXPECT_EQ(editor_.PictureCopy().Pixel(0, 0), RGBToColor(0, 255, 0));
}

TEST_F(ImageEditorTabTest, FilterParametersComeFromTheirControls) {
  // Red rises by 20 per column, so the mean of a block tells its width. For pixel 5 a width of 4
  // gives columns 4 to 7, (80 + 100 + 120 + 140) / 4 = 110. Width 1 leaves its own 100. "5000" is
  // held to a limit that still spans all ten columns, with a mean of 90.
  const Bitmap flat = Picture(10, 2, [](int x, int) { return RGBToColor(x * 20, 0, 0); });
  // Pixelation: width from MosH, height from MosW; a text that is no integer counts as 1, others are held to
  // the spin box limits.
  struct Mosaic {
    const char* mos_h;
    const char* mos_w;
    TColor pixel_5_0;
  };
  const Mosaic mosaics[] = {{"4", "1", RGBToColor(110, 0, 0)},
                            {"x", "1", RGBToColor(100, 0, 0)},
                            {"0", "5", RGBToColor(100, 0, 0)},
                            {"5000", "1", RGBToColor(90, 0, 0)}};
  for (const Mosaic& m : mosaics) {
    editor_.SetPicture(flat);
    editor_.MosH.Set(m.mos_h);
    editor_.MosW.Set(m.mos_w);
    editor_.Pixelate();
    EXPECT_EQ(editor_.PictureCopy().Pixel(5, 0), m.pixel_5_0) << m.mos_h << " " << m.mos_w;
  }

  // Sharpen and clean-up refuse a text that does not convert before anything changes.
  editor_.SetPicture(Picture(4, 4, Unique, 8, {clBlack, clWhite}));
  const Bitmap before = editor_.PictureCopy();
  editor_.SharpT.Set("abc");
  EXPECT_THROW(editor_.Sharpen(), ConvertError);
  // "6" is a valid number but outside the range for alpha, so it fails after the conversion.
  // SharpenReadsAlphaWithTheLocaleSeparator shows that 5.9 is still accepted.
  editor_.SharpT.Set("6");
  EXPECT_THROW(editor_.Sharpen(), Error);
  editor_.CleanG.Set("1,5");
  EXPECT_THROW(editor_.CleanUp(), ConvertError);
  EXPECT_TRUE(editor_.PictureCopy() == before);
}

TEST_F(ImageEditorTabTest, SharpenReadsAlphaWithTheLocaleSeparator) {
  for (char separator : {',', '.'}) {
    // The separator has to be set before the editor is built, because the constructor writes the
    // default SharpT with it. The fixture's editor_ already exists by then, hence a local one for
    // each separator.
    SetDecimalSeparator(separator);
    TextLines memo;
    ImageEditorTab editor(memo);
    editor.SetPicture(Picture(5, 5, [](int, int) { return RGBToColor(90, 90, 90); }));
    editor.Sharpen();  // the default "1,1" (or "1.1") leaves a flat picture as it is
    EXPECT_EQ(editor.PictureCopy().Pixel(2, 2), RGBToColor(90, 90, 90));
    editor.SharpT.Set(std::string("5") + separator + "9");
    EXPECT_NO_THROW(editor.Sharpen());
  }
}

TEST_F(ImageEditorTabTest, ReplaceUsesTheSlotsAsShown) {
  const TColor a = RGBToColor(1, 2, 3), b = RGBToColor(4, 5, 6);
  editor_.SetPicture(Picture(3, 1, [&](int x, int) { return x == 2 ? clWhite : a; }));
  // The form with two arguments fills both slots and then replaces, so it ends in the same state
  // as choosing the two colours by hand.
  editor_.ReplaceColour(a, b);
  Bitmap picture = editor_.PictureCopy();
  EXPECT_EQ(picture.Pixel(0, 0), b);
  EXPECT_EQ(picture.Pixel(2, 0), clWhite);
  // The slots show the choice as after "Выбор Ц1" and "Выбор Ц2"; the dialog keeps the last colour.
  EXPECT_EQ(editor_.ChCol1.Get(), a);
  EXPECT_EQ(editor_.ChCol2.Get(), b);
  EXPECT_EQ(editor_.ColorDialog1Color.Get(), b);
  // A slot never chosen shows the edit box's white: that is what is matched or written.
  TextLines memo;
  ImageEditorTab fresh(memo);
  fresh.SetPicture(Picture(3, 1, [&](int x, int) { return x == 2 ? clWhite : a; }));
  // Only the replacement is chosen. The slot for the colour to match still shows white, so the
  // white pixel is replaced and those of colour a stay.
  fresh.ChooseReplacementColour(b);
  fresh.ReplaceColour();
  EXPECT_EQ(fresh.PictureCopy().Pixel(2, 0), b);
  EXPECT_EQ(fresh.PictureCopy().Pixel(0, 0), a);
}

TEST_F(ImageEditorTabTest, InformationListShowsTheStoredFields) {
  // Fields as stored, not measured; fields the file does not reach read as 0.
  std::string header(30, '\0');
  header[0] = 'B', header[1] = 'M', header[2] = 0x10, header[3] = 0x27;  // 10000
  header[22] = static_cast<char>(0xFF), header[23] = static_cast<char>(0xFF);
  header[24] = static_cast<char>(0xFF), header[25] = static_cast<char>(0xFF);  // height -1
  header[28] = 24;
  const std::vector<std::string> expected = {"Filesize:    10000", "Width:       0", "Height:      -1",
                                             "BitCount:    24", "Used:        0"};
  EXPECT_EQ(ImageInfoLines(header), expected);
  std::ofstream(Path("short.bin"), std::ios::binary) << header;
  EXPECT_EQ(ReadImageInfo(Path("short.bin")), expected);
  // Even an empty header gives the complete list, filled with zeros. Only a file that cannot be
  // read is an error.
  EXPECT_EQ(ImageInfoLines("").back(), "Used:        0");
  EXPECT_THROW(ReadImageInfo(Path("missing.bmp")), Error);
}

// ---- Pixel editing ----

TEST_F(ImageEditorTabTest, EditModeIsLogged) {
  editor_.EditM.Set(true);
  // Setting EditM is only the control's side. TakeEditMode carries it over into EditMode and logs
  // one line for the mode taken.
  editor_.TakeEditMode();
  EXPECT_TRUE(editor_.EditMode.Get());
  editor_.EditM.Set(false);
  editor_.TakeEditMode();
  EXPECT_FALSE(editor_.EditMode.Get());
  EXPECT_EQ(memo1_.Lines(), (std::vector<std::string>{"режим редактирования", "режим просмотра"}));
}

TEST_F(ImageEditorTabTest, FitGivesTheViewThePicturesProportionsWithinTheRoom) {
  struct Case {
    Size picture, room, view;
  };
  // The smaller of the two ratios decides, and the other side is cut to a whole number. 30 x 90 is
  // enlarged by 497 / 90, giving 165.67 and so 165. 4000 x 3000 is reduced by 561 / 4000, giving
  // 420.75 and so 420. 5000 x 2 would get a height of 0.04, which is held to 1.
  for (const Case& c : {Case{{400, 200}, {100, 100}, {100, 50}}, Case{{30, 90}, {561, 497}, {165, 497}},
                        Case{{4000, 3000}, {561, 497}, {561, 420}}, Case{{5000, 2}, {100, 100}, {100, 1}}}) {
    TextLines memo;
    ImageEditorTab editor(memo);
    editor.SetPicture(Bitmap(c.picture.width, c.picture.height));
    editor.FitView(c.room);
    EXPECT_EQ(editor.ImagePoleSize(), c.view) << c.picture.width << " x " << c.picture.height;
    EXPECT_TRUE(editor.Stretch());
  }
  // Nothing to fit, or no room to fit it in: the view stays.
  editor_.FitView({100, 100});
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{249, 201}));
  editor_.SetPicture(Bitmap(40, 30));
  editor_.FitView({0, 100});
  EXPECT_EQ(editor_.ImagePoleSize(), (Size{40, 30}));
  // A fit that is refused must not switch stretching on either.
  EXPECT_FALSE(editor_.Stretch());
}

TEST_F(ImageEditorTabTest, BrushPaintsASquareFromTheMappedPixel) {
  const TColor brush = RGBToColor(200, 10, 10);
  struct Case {
    const char* name;
    Size picture;
    int zooms;
    int x, y;
    const char* size;
    int left, top, right, bottom;  // the painted pixels, inclusive; right < left for none
  };
  // The brush square starts at the mapped pixel and grows to the right and down. After one zoom
  // the view is 275 x 220, so the click at 110, 55 maps to 110 * 250 / 275 = 100 and 55 * 200 /
  // 220 = 50. Whatever lies outside the picture is cut off, and a size of 0 or a text that is no
  // number paints nothing.
  const Case cases[] = {
      {"scale 1", {40, 30}, 0, 10, 20, "3", 10, 20, 12, 22},
      {"after +Zoom", {250, 200}, 1, 110, 55, "2", 100, 50, 101, 51},
      {"cut at the edge", {40, 30}, 0, 38, 29, "4", 38, 29, 39, 29},
      {"size 0", {40, 30}, 0, 5, 5, "0", 0, 0, -1, -1},
      {"size not a number", {40, 30}, 0, 5, 5, "big", 0, 0, -1, -1},
      {"huge brush", {40, 30}, 0, 39, 0, "2000000000", 39, 0, 39, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLines memo;
    ImageEditorTab editor(memo);
    // The brush colour is in the table, so it can be stored exactly and painting can keep the 8
    // bits, unlike the mirror, which converts to 24.
    editor.SetPicture(
        Picture(c.picture.width, c.picture.height, [](int, int) { return clBlack; }, 8, {clBlack, brush, clWhite}));
    for (int i = 0; i < c.zooms; ++i) editor.ZoomViewIn();
    editor.ChooseBrushColour(brush);
    editor.BrushS.Set(c.size);
    editor.EditM.Set(true);
    editor.TakeEditMode();
    editor.ImagePoleMouseDown(c.x, c.y);
    // The button state is tracked apart from the painting, so Drawing is set even in the cases
    // where the brush covers no pixel.
    EXPECT_TRUE(editor.Drawing.Get());
    editor.ImagePoleMouseUp();
    EXPECT_FALSE(editor.Drawing.Get());
    const Bitmap b = editor.PictureCopy();
    EXPECT_EQ(b.BitsPerPixel(), 8);
    for (int y = 0; y < b.Height(); ++y) {
      for (int x = 0; x < b.Width(); ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(b.Pixel(x, y), inside ? brush : clBlack) << x << "," << y;
      }
    }
  }
}

TEST_F(ImageEditorTabTest, PaintingFollowsTheMouseOnlyWhileAButtonIsDown) {
  editor_.SetPicture(Picture(20, 20, [](int, int) { return clBlack; }));
  editor_.ChooseBrushColour(clWhite);
  editor_.ImagePoleMouseDown(1, 1);  // viewing mode: nothing
  editor_.ImagePoleMouseMove(2, 2, clBlack);
  editor_.EditM.Set(true);
  editor_.TakeEditMode();
  editor_.ImagePoleMouseMove(3, 3, clBlack);  // no button down
  editor_.ImagePoleMouseDown(5, 5);
  editor_.ImagePoleMouseMove(9, 5, clBlack);  // no line between 5 and 9
  editor_.ImagePoleMouseUp();
  editor_.ImagePoleMouseMove(12, 12, clBlack);
  const Bitmap b = editor_.PictureCopy();
  // The points 1, 2, 3 and 12 were tried on the diagonal, and 6 to 8 lie in row 5 between the two
  // dabs. That 6, 5 stays black also shows that the default brush is one pixel wide.
  for (int x : {1, 2, 3, 6, 7, 8, 12}) EXPECT_EQ(b.Pixel(x, x == 6 || x == 7 || x == 8 ? 5 : x), clBlack) << x;
  EXPECT_EQ(b.Pixel(5, 5), clWhite);
  EXPECT_EQ(b.Pixel(9, 5), clWhite);
}

// With "Сплошной мазок" the square stands centred on the pixel under the cursor, and a stroke is the square
// swept from dab to dab: a fast mouse that reports few points leaves no gap.
TEST_F(ImageEditorTabTest, AJoinedStrokeIsCentredAndSweptWithoutGaps) {
  struct Case {
    const char* name;
    const char* size;
    std::vector<std::pair<int, int>> points;  // mouse down at the first, moves to the rest
  };
  // SetPicture gives the view the picture's size, so these points are picture pixels. The last
  // case leaves the picture, with a column beyond 39 and a negative row, and the part of the
  // stroke inside must still be painted.
  const Case cases[] = {
      {"one dab, odd side", "3", {{10, 10}}},
      {"one dab, even side", "4", {{10, 10}}},
      {"along X", "3", {{5, 10}, {30, 10}}},
      {"diagonal", "2", {{3, 3}, {25, 17}}},
      {"steep, back and left", "5", {{30, 28}, {22, 2}}},
      {"a single pixel brush", "1", {{2, 20}, {37, 5}, {4, 6}}},
      {"past the edge", "3", {{35, 5}, {60, -9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLines memo;
    ImageEditorTab editor(memo);
    editor.SetPicture(Picture(40, 30, [](int, int) { return clBlack; }));
    editor.ChooseBrushColour(clWhite);
    editor.BrushS.Set(c.size);
    editor.BrushJoined.Set(true);
    editor.EditM.Set(true);
    editor.TakeEditMode();
    editor.ImagePoleMouseDown(c.points.front().first, c.points.front().second);
    for (std::size_t i = 1; i < c.points.size(); ++i)
      editor.ImagePoleMouseMove(c.points[i].first, c.points[i].second, clBlack);
    editor.ImagePoleMouseUp();
    const Bitmap b = editor.PictureCopy();
    const int size = std::stoi(c.size);
    const double half = size / 2.0;
    // The swept square, by its centre: a pixel is painted when some point of the segments between the points
    // holds the pixel's centre within the square about it. Sampled finely enough that a pixel a step inside
    // the square's edge is found; a pixel that lies right on the edge is not judged.
    for (int y = 0; y < b.Height(); ++y) {
      for (int x = 0; x < b.Width(); ++x) {
        double nearest = 1e9;  // the Chebyshev distance from the pixel to the path of the cursor's pixel
        // At least one segment is always walked. A single dab has no second point, so both ends
        // are taken from the same one and the segment has no length.
        for (std::size_t i = 0; i + 1 < std::max<std::size_t>(c.points.size(), 2); ++i) {
          const auto a = c.points[i], e = c.points[std::min(i + 1, c.points.size() - 1)];
          for (int t = 0; t <= 1000; ++t) {
            const double px = a.first + (e.first - a.first) * t / 1000.0;
            const double py = a.second + (e.second - a.second) * t / 1000.0;
            // The square of an even side reaches one pixel further to the left and above.
            const double cx = px - (size % 2 == 0 ? 0.5 : 0), cy = py - (size % 2 == 0 ? 0.5 : 0);
            nearest = std::min(nearest, std::max(std::abs(x - cx), std::abs(y - cy)));
          }
        }
        // For size 3, half is 1.5: pixels up to 0.5 from the path must be painted, and those 2.5
        // or more away must not be. The band between them is left open, because the rounding at
        // the slanted edge is the editor's own matter.
        if (nearest <= half - 1) {
          ASSERT_EQ(b.Pixel(x, y), clWhite) << "a gap at " << x << "," << y;
        } else if (nearest >= half + 1) {
          ASSERT_EQ(b.Pixel(x, y), clBlack) << "painted off the stroke at " << x << "," << y;
        }
      }
    }
    if (c.points.size() == 1) {  // a dab exactly: size x size about the cursor
      // Integer division puts the odd square evenly about the cursor: size 3 at 10 covers 9 to 11.
      // Size 4 covers 8 to 11, one pixel more to the left and above.
      const int left = c.points[0].first - size / 2, top = c.points[0].second - size / 2;
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
          const bool inside = x >= left && x < left + size && y >= top && y < top + size;
          ASSERT_EQ(b.Pixel(x, y), inside ? clWhite : clBlack) << x << "," << y;
        }
    }
    // The whole stroke is one step of the history.
    EXPECT_TRUE(editor.Undo());
    // Only the pixels are compared with the black picture from before the stroke.
    EXPECT_EQ(testing::PixelsOf(editor.PictureCopy()),
              testing::PixelsOf(Picture(40, 30, [](int, int) { return clBlack; })));
  }
}

TEST_F(ImageEditorTabTest, PicksTakeThePictureColourAndLogTheScale) {
  for (char separator : {',', '.'}) {
    SetDecimalSeparator(separator);
    TextLines memo;
    ImageEditorTab editor(memo);
    editor.SetPicture(Picture(250, 200, Unique));
    editor.ZoomViewIn();  // 275 x 220
    editor.ArmPickColour1();
    editor.ArmPickColour1();  // arming twice is arming once
    // While a pick is armed, a move shows the screen colour passed in. The click then replaces it
    // with the picture's own pixel, at 110 * 250 / 275 = 100 and 55 * 200 / 220 = 50, and disarms
    // the pick.
    editor.ImagePoleMouseMove(110, 55, RGBToColor(1, 1, 1));
    EXPECT_EQ(editor.ChCol1.Get(), RGBToColor(1, 1, 1));  // live preview of the screen
    editor.ImagePoleMouseDown(110, 55);
    EXPECT_EQ(editor.ChCol1.Get(), Unique(100, 50));
    EXPECT_FALSE(editor.PickCol1.Get());
    // The logged scale is view width over picture width, 275 / 250 = 1.1, written with the current
    // separator.
    EXPECT_EQ(memo.Lines(), std::vector<std::string>{std::string("1") + separator + "1"});
    editor.ImagePoleMouseDown(0, 0);  // disarmed: nothing more
    EXPECT_EQ(editor.ChCol1.Get(), Unique(100, 50));
    EXPECT_EQ(memo.Count(), 1u);
  }
}

TEST_F(ImageEditorTabTest, BothPicksArmedTheMoveDisarmsColourOne) {
  editor_.SetPicture(Picture(30, 30, Unique));
  editor_.ArmPickColour1();
  editor_.ArmPickColour2();
  // With both picks armed, this move ends the pick of colour 1, which keeps the previewed screen
  // colour. The click is then left to colour 2 alone, which takes the picture's pixel.
  editor_.ImagePoleMouseMove(4, 6, RGBToColor(7, 7, 7));
  EXPECT_FALSE(editor_.PickCol1.Get());
  EXPECT_EQ(editor_.ChCol1.Get(), RGBToColor(7, 7, 7));
  editor_.ImagePoleMouseDown(4, 6);
  EXPECT_EQ(editor_.ChCol2.Get(), Unique(4, 6));
  EXPECT_EQ(editor_.ChCol1.Get(), RGBToColor(7, 7, 7));
  EXPECT_FALSE(editor_.PickCol2.Get());
  EXPECT_EQ(memo1_.Count(), 0u);  // only the pick of colour 1 logs the scale
}

TEST_F(ImageEditorTabTest, PipetteTakesTheColourAfterThePaint) {
  editor_.SetPicture(Picture(30, 30, Unique));
  editor_.EditM.Set(true);
  editor_.TakeEditMode();
  editor_.ArmPipette();
  // This colour differs from Unique(10, 10), so the order inside the click can be seen: taking the
  // pixel before painting would have left 10, 10, 20 in ColEdit.
  const TColor screen = RGBToColor(50, 60, 70);
  editor_.ImagePoleMouseMove(10, 10, screen);
  EXPECT_EQ(editor_.ColEdit.Get(), screen);
  editor_.ImagePoleMouseDown(10, 10);
  // The click painted with the previewed colour first, then took the pixel: the same colour.
  EXPECT_EQ(editor_.PictureCopy().Pixel(10, 10), screen);
  EXPECT_EQ(editor_.ColEdit.Get(), screen);
  EXPECT_FALSE(editor_.PipetteOn.Get());
  // Outside edit mode the pipette takes the picture's own colour.
  editor_.EditM.Set(false);
  editor_.TakeEditMode();
  editor_.ArmPipette();
  editor_.ImagePoleMouseDown(3, 4);
  EXPECT_EQ(editor_.ColEdit.Get(), Unique(3, 4));
}

TEST_F(ImageEditorTabTest, ClicksOnAnEmptyPictureDoNothing) {
  editor_.ArmPickColour1();
  editor_.EditM.Set(true);
  editor_.TakeEditMode();
  editor_.ImagePoleMouseDown(10, 10);
  // There is no pixel to take, so the pick stays armed for a later click, the slot keeps its
  // default and no scale is logged.
  EXPECT_TRUE(editor_.PickCol1.Get());
  EXPECT_EQ(editor_.ChCol1.Get(), clWindow);
  EXPECT_EQ(memo1_.Count(), 1u);  // only the mode line
}

TEST_F(ImageEditorTabTest, ViewReadsWhileAReductionRunsOnAWorker) {
  editor_.SetPicture(Picture(64, 64, Unique));
  std::thread worker([&] { editor_.ReduceToQuarter([](int) { return true; }); });
  for (int i = 0; i < 100; ++i) {
    // The reader may see the picture from before or the finished one, 64 or 16 wide, but no state
    // in between. Which of the two it gets depends on timing, so both are accepted.
    editor_.WithPicture([](const Bitmap& b) { EXPECT_TRUE(b.Width() == 64 || b.Width() == 16); });
    (void)editor_.ImagePoleSize();
  }
  // The join must come before the size check, since only then is the reduction sure to be
  // complete. A std::thread destroyed while still joinable would end the program.
  worker.join();
  EXPECT_EQ(editor_.PictureSize(), (Size{16, 16}));
}

}  // namespace
}  // namespace rzk
