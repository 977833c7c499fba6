/*
 * Checks undo and redo at three levels: the bounded history by itself, the picture editor, and the
 * colours tab together with the palette and reduction tabs that depend on its picture. A step
 * holds the state before a change, and the current state is handed in on undo or redo so that the
 * opposite direction can return to it. States kept for undo and for redo count against one byte
 * limit; the oldest undo steps go first to keep it, and the tabs note the loss in the memo. The
 * longer tests run a table of operations, store a snapshot after each, then walk back and forward
 * comparing with the snapshots. The rows of such a table depend on their order, since each starts
 * from what the one before it left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../imaging/JpegFixture.h"
#include "base/Error.h"
#include "form/ColoursTab.h"
#include "form/ImageEditorTab.h"
#include "form/PaletteTab.h"
#include "form/ReductionTab.h"
#include "form/UndoHistory.h"
#include "imaging/BmpCodec.h"
#include "profile/PortalTable.h"
#include "support/Pictures.h"
#include "support/SeparatorScope.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

using ::rzk::testing::Decimal;
using ::rzk::testing::Picture;
using ::rzk::testing::PixelsOf;

// ---- The history alone ----

struct Sized {
  // Tells the states apart, so a test can name exactly which one came back.
  int id = 0;
  // Ten bytes unless a test says otherwise, which keeps sums easy: three default states make 30.
  std::size_t bytes = 10;
  // The history measures a state through this call, so a test sets the size freely without
  // allocating anything.
  std::size_t Bytes() const { return bytes; }
};

// Undoes until the history has nothing left and returns the ids in the order they came back,
// newest first. The history is changed by this: every state passed through ends up on the redo
// side.
std::vector<int> UndoAll(UndoHistory<Sized>& history, int current) {
  std::vector<int> ids;
  while (auto state = history.Undo(Sized{current})) {
    // The state just given back is the current one for the next undo. Passing the old id again
    // would fill the redo side with the wrong states.
    current = state->id;
    ids.push_back(current);
  }
  return ids;
}

TEST(UndoHistory, UndoAndRedoWalkTheStepsAndANewChangeForgetsTheRedoSteps) {
  UndoHistory<Sized> history;
  // Record takes the state before a change, so ids 1 to 3 are stored while 4 exists only as the
  // current picture.
  for (int id = 1; id <= 3; ++id) history.Record(Sized{id});  // the picture is 4 now
  EXPECT_EQ(history.Undo(Sized{4})->id, 3);
  EXPECT_EQ(history.Undo(Sized{3})->id, 2);
  EXPECT_EQ(history.Redo(Sized{2})->id, 3);
  EXPECT_EQ(history.RedoCount(), 1u);
  // After the redo the undo side holds 1 and 2 and the redo side holds 4. Recording 3 makes the
  // undo side 1, 2, 3 and discards 4, which no longer follows from the current picture.
  history.Record(Sized{3});  // a change from 3 to 5
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Redo(Sized{5}), std::nullopt);
  EXPECT_EQ(UndoAll(history, 5), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(history.RedoCount(), 3u);
  // The undo side is empty now, but 5, 3 and 2 wait for redo at 10 bytes each, and they count as
  // well.
  EXPECT_EQ(history.Bytes(), 30u);
}

TEST(UndoHistory, TheOldestStepsGoFirstAndTheBoundAlwaysHolds) {
  UndoHistory<Sized> history(100);
  std::vector<std::size_t> dropped;
  for (int id = 1; id <= 6; ++id) {
    // Three states of 30 bytes make 90 and fit. The fourth would make 120, so one goes, and the
    // same happens for the fifth and sixth, leaving 4, 5 and 6.
    dropped.push_back(history.Record(Sized{id, 30}));
    EXPECT_LE(history.Bytes(), 100u);
  }
  EXPECT_EQ(dropped, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1}));
  // Undoing keeps the state undone for redo, which must fit too: the oldest undo step makes room.
  std::size_t gone = 0;
  // State 6 leaves the undo side as 7 enters the redo side, both 30 bytes, so the sum stays at 90
  // and nothing has to go.
  EXPECT_EQ(history.Undo(Sized{7, 30}, &gone)->id, 6);
  EXPECT_EQ(gone, 0u);
  // The state handed in may differ in size from the one given back. Here 4 on the undo side, 7 and
  // the 50 bytes of 6 on the redo side would make 110; dropping 4 brings it to 80.
  EXPECT_EQ(history.Undo(Sized{6, 50}, &gone)->id, 5);
  EXPECT_EQ(gone, 1u);  // 4 went
  EXPECT_LE(history.Bytes(), 100u);
  EXPECT_EQ(history.UndoCount(), 0u);
  // Making room took an undo step and no redo step, so both undone states can still be reached.
  EXPECT_EQ(history.Redo(Sized{5, 30})->id, 6);
  EXPECT_EQ(history.Redo(Sized{6, 30})->id, 7);
  EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistory, AStateLargerThanTheBoundIsNotKeptAndTheStepsBeforeItGoToo) {
  UndoHistory<Sized> history(100);
  history.Record(Sized{1});
  history.Record(Sized{2});
  // The count covers the two earlier steps and the oversized state itself. Had 1 and 2 stayed, the
  // next undo would jump over the state that could not be kept and give back a picture from two
  // changes earlier.
  EXPECT_EQ(history.Record(Sized{3, 101}), 3u);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Bytes(), 0u);
  // A small step after it is kept again.
  history.Record(Sized{4});
  EXPECT_EQ(UndoAll(history, 5), (std::vector<int>{4}));
}

// ---- The editor's picture ----

TColor Unique(int x, int y) { return RGBToColor((x * 13) & 0xFF, (y * 29) & 0xFF, (x * y + 7) & 0xFF); }

// What an undo gives back on the editor.
struct EditorState {
  Bitmap picture;
  Size view;
  std::string file_name;
  std::vector<std::string> info;
  // The defaulted comparison takes in every field, so a field added here is checked by the tests
  // without further work, provided StateOf fills it.
  friend bool operator==(const EditorState&, const EditorState&) = default;
};

// Takes the picture as a copy, so later operations on the editor cannot alter a snapshot already
// stored.
EditorState StateOf(const ImageEditorTab& editor) {
  return {editor.PictureCopy(), editor.ImagePoleSize(), editor.OpenPictureDialog1FileName.Get(),
          editor.ListBox1.Items()};
}

// One row of the operations table; the name appears in the trace of a failed check, both when the
// row is run and when it is undone or redone.
struct Operation {
  const char* name;
  std::function<void(ImageEditorTab&)> run;
};

// A stroke of a `size` brush through the view positions, in edit mode.
void Stroke(ImageEditorTab& editor, int size, const std::vector<std::pair<int, int>>& points) {
  // Setting the field is not enough: TakeEditMode has to follow for the editor to act on it, here
  // and again when the mode is switched off.
  editor.EditM.Set(true);
  editor.TakeEditMode();
  editor.ChooseBrushColour(RGBToColor(0, 0, 255));
  editor.BrushS.Set(std::to_string(size));
  editor.ImagePoleMouseDown(points.front().first, points.front().second);
  for (const auto& [x, y] : points) editor.ImagePoleMouseMove(x, y, clBlack);
  // Releasing the button ends the stroke, which makes the whole run of moves a single undo step.
  editor.ImagePoleMouseUp();
  editor.EditM.Set(false);
  editor.TakeEditMode();
}

// Gives each test a fresh editor with an empty history. The memo is declared before the editor
// because members are built in that order and the editor is constructed from it.
class EditorUndoTest : public ::testing::Test {
 protected:
  // Writes the picture into the test's own directory and returns the path, ready to be opened.
  std::string Bmp(const std::string& name, const Bitmap& picture) const {
    WriteBmpFile(dir_.File(name), picture);
    return dir_.File(name);
  }

  const testing::TempDir dir_{"undo"};
  TextLines memo1_;
  ImageEditorTab editor_{memo1_};
};

TEST_F(EditorUndoTest, EveryChangeOfThePictureIsOneStepUndoneAndRedoneExactly) {
  const testing::SeparatorScope separator(',');
  // No pixel uses the third palette colour, so it survives an undo only if the colour table itself
  // is kept and not rebuilt from the pixels.
  const std::string file8 =
      Bmp("eight.bmp", Picture(9, 7, [](int x, int y) { return (x + y) % 3 == 0 ? clBlack : clWhite; }, 8,
                               {clBlack, clWhite, RGBToColor(10, 200, 30)}));
  const std::string jpeg = dir_.File("photo.jpg");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before the import row reads it.
  std::ofstream(jpeg, std::ios::binary) << testing::EncodeJpeg(
      8, 8, [](int x, int y) { return RGBToColor(x * 30, y * 30, 128); });
  const std::vector<Operation> operations = {
      {"a picture put in", [](ImageEditorTab& e) { e.SetPicture(Picture(16, 12, Unique)); }},
      {"Применить",
       [](ImageEditorTab& e) {
         e.ChooseTintColour(RGBToColor(200, 100, 50));
         e.ApplyTint();
       }},
      {"По вертикали", [](ImageEditorTab& e) { e.MirrorLeftRight(); }},
      {"По горизонтали", [](ImageEditorTab& e) { e.MirrorTopBottom(); }},
      {"Мозаика1",
       [](ImageEditorTab& e) {
         e.MosH.Set("2");
         e.MosW.Set("3");
         e.Pixelate();
       }},
      {"Резкость",
       [](ImageEditorTab& e) {
         e.SharpT.Set(Decimal("2,5"));
         e.Sharpen();
       }},
      {"Оттенки серого", [](ImageEditorTab& e) { e.GreyScale(); }},
      {"Заменить", [](ImageEditorTab& e) { e.ReplaceColour(e.PictureCopy().Pixel(3, 3), RGBToColor(255, 0, 0)); }},
      {"Отчистка",
       [](ImageEditorTab& e) {
         e.CleanG.Set("4");
         e.CleanUp();
       }},
      {"a brush stroke",
       [](ImageEditorTab& e) {
         Stroke(e, 3, {{1, 1}, {6, 4}, {10, 8}});
       }},
      {"Изменить размер",
       [](ImageEditorTab& e) {
         e.Xb.Set("21");
         e.Yb.Set("10");
         // A failed ASSERT leaves only this lambda, not the test. The loop below would go on, and
         // its own checks for a changed state and the step count then report the row too.
         ASSERT_TRUE(e.ResizePicture());
       }},
      {"-4", [](ImageEditorTab& e) { ASSERT_TRUE(e.ReduceToQuarter()); }},
      {"Открыть файл", [&](ImageEditorTab& e) { e.OpenPicture(file8); }},
      {"a stroke on 8 bits",
       [](ImageEditorTab& e) {
         // The brush paints blue, which is not among the three palette colours of the 8-bit file.
         Stroke(e, 2, {{1, 1}, {4, 5}});
       }},
      {"По вертикали on 8 bits", [](ImageEditorTab& e) { e.MirrorLeftRight(); }},
      {"Перезагрузить", [](ImageEditorTab& e) { e.ReloadPicture(); }},
      {"Импорт JPEG", [&](ImageEditorTab& e) { e.ImportJpeg(jpeg); }},
      {"Взять из Цветов", [](ImageEditorTab& e) { e.TakeFromColours(Picture(5, 4, Unique)); }},
      {"a 4-bit picture put in",
       [](ImageEditorTab& e) {
         // At 4 bits two pixels share a byte, and a width of 13 leaves the last byte of a row half
         // used. A stroke's rectangle can therefore begin or end in the middle of a byte, which
         // undo must restore without touching the neighbour.
         e.SetPicture(Picture(13, 6, [](int x, int y) { return (x * y) % 3 ? clBlack : clWhite; }, 4,
                              {clBlack, clWhite, RGBToColor(0, 0, 255)}));
       }},
      {"a stroke on 4 bits over the edge",
       [](ImageEditorTab& e) {
         Stroke(e, 4, {{3, 1}, {11, 4}});
       }},
      {"a stroke then at once a filter",
       [](ImageEditorTab& e) {
         // The Stroke helper is not used because it would release the button and leave edit mode
         // before the filter could interrupt.
         e.EditM.Set(true);
         e.TakeEditMode();
         e.ImagePoleMouseDown(0, 0);  // the button is still down when the filter comes
         e.MirrorTopBottom();
         // The filter has already ended the stroke, so this late release must add no step; the
         // total checked after the loop would be one too high otherwise.
         e.ImagePoleMouseUp();
       }},
  };

  // states[0] is the untouched editor and states[i + 1] the result of operation i, so undoing
  // operation i must give states[i].
  std::vector<EditorState> states = {StateOf(editor_)};
  for (const Operation& operation : operations) {
    SCOPED_TRACE(operation.name);
    operation.run(editor_);
    states.push_back(StateOf(editor_));
    // An operation without effect would let the undo and redo checks pass while proving nothing.
    EXPECT_FALSE(states.back() == states[states.size() - 2]) << "the operation changed nothing";
    // The last row is two steps: the stroke, ended by the filter, and the filter.
    if (&operation != &operations.back()) {
      // The snapshots include the starting state, so one less than their number is the number of
      // operations run so far, each worth exactly one step.
      EXPECT_EQ(editor_.UndoCount(), states.size() - 1);
    }
  }
  ASSERT_EQ(editor_.UndoCount(), operations.size() + 1);
  // The stroke before the filter: undoing the filter gives the stroke's picture, then the stroke's undo the one
  // before the row.
  ASSERT_TRUE(editor_.Undo());
  // No snapshot exists for the moment between stroke and filter, so the picture is taken here and
  // compared again when the stroke is redone.
  const Bitmap stroked = editor_.PictureCopy();
  EXPECT_FALSE(stroked == states.back().picture);
  ASSERT_TRUE(editor_.Undo());
  EXPECT_TRUE(StateOf(editor_) == states[states.size() - 2]);
  ASSERT_TRUE(editor_.Redo());
  EXPECT_TRUE(editor_.PictureCopy() == stroked);
  ASSERT_TRUE(editor_.Redo());
  EXPECT_TRUE(StateOf(editor_) == states.back());

  // Two undos take back the last row, so the loop can start at the row before it and treat each
  // remaining row as one step.
  ASSERT_TRUE(editor_.Undo());
  ASSERT_TRUE(editor_.Undo());
  // The decrement happens in the condition, so the body first sees operations.size() - 2 and last
  // sees 0. Writing i >= 0 instead would never end, as the index is unsigned.
  for (std::size_t i = operations.size() - 1; i-- > 0;) {
    SCOPED_TRACE(std::string("undo of ") + operations[i].name);
    ASSERT_TRUE(editor_.Undo());
    EXPECT_TRUE(StateOf(editor_) == states[i]);
  }
  EXPECT_FALSE(editor_.Undo());
  EXPECT_TRUE(StateOf(editor_) == states[0]);
  for (std::size_t i = 0; i + 1 < operations.size(); ++i) {
    SCOPED_TRACE(std::string("redo of ") + operations[i].name);
    ASSERT_TRUE(editor_.Redo());
    EXPECT_TRUE(StateOf(editor_) == states[i + 1]);
  }
  ASSERT_TRUE(editor_.Redo());
  ASSERT_TRUE(editor_.Redo());
  EXPECT_TRUE(StateOf(editor_) == states.back());
  EXPECT_FALSE(editor_.Redo());
  const std::vector<std::string> memo = memo1_.Lines();
  // The exact walk above relies on no step having been dropped, and the absence of the memo's
  // notice confirms that.
  EXPECT_EQ(std::find(memo.begin(), memo.end(), kUndoStepsDroppedText), memo.end());
}

TEST_F(EditorUndoTest, WhatChangesNothingLeavesNoStep) {
  editor_.MirrorLeftRight();  // no picture yet
  editor_.SetPicture(Picture(8, 8, Unique));
  EXPECT_THROW(
      {
        editor_.SharpT.Set("6");
        editor_.Sharpen();
      },
      Error);
  EXPECT_THROW(
      {
        editor_.Xb.Set("много");
        editor_.Yb.Set("4");
        editor_.ResizePicture();
      },
      Error);
  EXPECT_THROW(editor_.OpenPicture("/nonexistent/a.bmp"), Error);
  editor_.Xb.Set("30");
  // A callback returning false cancels the resize, which is reported by a false result and not by
  // an exception.
  EXPECT_FALSE(editor_.ResizePicture([](int) { return false; }));  // cancelled
  editor_.ZoomViewIn();                                            // the view only
  // The single step is the SetPicture call. The mirror on an empty editor, the three failures, the
  // cancelled resize and the zoom added none.
  EXPECT_EQ(editor_.UndoCount(), 1u);
  ASSERT_TRUE(editor_.Undo());
  EXPECT_TRUE(editor_.PictureCopy().Empty());
}

// A stroke on a large picture keeps only the rectangle it painted, so many strokes fit within the bound.
TEST_F(EditorUndoTest, AStrokeKeepsOnlyTheRectangleItPainted) {
  editor_.SetPicture(Picture(800, 600, Unique));
  // Subtracted below so that only the bytes of the stroke's own step are measured.
  const std::size_t picture_step = editor_.UndoBytes();  // the empty picture before
  const Bitmap before = editor_.PictureCopy();
  // The positions span x 100 to 160 and y 90 to 110, which is 61 x 21; a brush of 5 adds two
  // pixels on each side and gives 65 x 25.
  Stroke(editor_, 5, {{100, 100}, {130, 110}, {160, 90}});  // 65 x 25 pixels painted over
  EXPECT_EQ(editor_.UndoCount(), 2u);
  // The upper bound is 5452 bytes: one pixel more each way, 4 bytes for each row and 200 over. The
  // full 800 x 600 picture at 3 bytes a pixel would need 1440000.
  EXPECT_LT(editor_.UndoBytes() - picture_step, 66u * 26u * 3u + 26u * 4u + 200u);
  // At least 65 x 25 x 3 = 4875 bytes are needed to restore what was painted over; less would mean
  // that part of the rectangle was lost.
  EXPECT_GT(editor_.UndoBytes() - picture_step, 65u * 25u * 3u);
  const Bitmap after = editor_.PictureCopy();
  ASSERT_TRUE(editor_.Undo());
  EXPECT_TRUE(editor_.PictureCopy() == before);
  ASSERT_TRUE(editor_.Redo());
  EXPECT_TRUE(editor_.PictureCopy() == after);
}

TEST_F(EditorUndoTest, TheOldestStepsGoWhenTheBoundIsReachedAndMemo1SaysSo) {
  const Bitmap picture = Picture(40, 30, Unique);
  // The product is formed before the division, so the half is kept; 7 / 2 on its own would round
  // down to 3. At 24 bits a row takes 120 bytes, a picture 3600 and the limit is 12600.
  const std::size_t limit = picture.Stride() * 30 * 7 / 2;  // three steps and a half
  editor_.SetUndoMemoryLimit(limit);
  std::vector<Bitmap> pictures = {editor_.PictureCopy()};
  editor_.SetPicture(picture);
  pictures.push_back(editor_.PictureCopy());
  for (int i = 0; i < 5; ++i) {
    // Replacing and mirroring take turns, so each picture differs from the one before it and a
    // step restored out of order would be noticed.
    if (i % 2) {
      editor_.MirrorTopBottom();
    } else {
      editor_.ReplaceColour(editor_.PictureCopy().Pixel(i, i), RGBToColor(i * 60, 0, 0));
    }
    pictures.push_back(editor_.PictureCopy());
    EXPECT_LE(editor_.UndoBytes(), limit);
  }
  EXPECT_EQ(memo1_.Lines().back(), kUndoStepsDroppedText);
  // Of the seven pictures stored, index 6 is current and 3, 4 and 5 fit as undo steps; the empty
  // one and the next two were dropped.
  EXPECT_EQ(editor_.UndoCount(), 3u);
  for (std::size_t back = 1; back <= 3; ++back) {
    ASSERT_TRUE(editor_.Undo());
    EXPECT_TRUE(editor_.PictureCopy() == pictures[pictures.size() - 1 - back]);
  }
  EXPECT_FALSE(editor_.Undo());
  EXPECT_TRUE(editor_.Redo());
  // The undos ended at index 3, so one redo leads to index 4, which is the size of 7 less 3.
  EXPECT_TRUE(editor_.PictureCopy() == pictures[pictures.size() - 3]);
}

// ---- The colours tab ----

const TColor kRed = RGBToColor(255, 0, 0);
// Not among the portal colours that ColoursRig sets, so reducing a picture to the tiles has to
// replace it.
const TColor kGreen = RGBToColor(0, 200, 0);
const TColor kBlue = RGBToColor(0, 0, 255);
const TColor kNavy = RGBToColor(0, 0, 128);

// What an undo gives back on the colours tab.
struct ColoursState {
  // Held as plain colours with the bit depth beside them, so pictures are compared by what they
  // show and by their format.
  std::vector<TColor> pixels;
  int bits = 0;
  int view_width = 0;
  int view_height = 0;
  std::string file_name;
  std::vector<TColor> palette;
  bool stale = false;
  std::string notice;
  std::string count_text;
  int grid_rows = 0;
  bool glue_mode = false;
  int glue_source = 0;
  friend bool operator==(const ColoursState&, const ColoursState&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColoursState. Without it a failed EXPECT_EQ would print the struct as raw bytes.
void PrintTo(const ColoursState& s, std::ostream* os) {
  *os << "bits " << s.bits << " view " << s.view_width << "x" << s.view_height << " file " << s.file_name << " palette";
  // Switching back to decimal after each colour matters, because the stream keeps hex and the
  // counts printed later would come out in it.
  for (TColor c : s.palette) *os << " " << std::hex << c << std::dec;
  *os << " stale " << s.stale << " notice '" << s.notice << "' count '" << s.count_text << "' rows " << s.grid_rows
      << " glue " << s.glue_mode << " from " << s.glue_source << " pixels";
  for (TColor c : s.pixels) *os << " " << std::hex << c << std::dec;
}

ColoursState StateOf(const ColoursTab& tab) {
  return {PixelsOf(*tab.ImageFire()), tab.ImageFire()->BitsPerPixel(),  tab.ImageFireWidth(),
          tab.ImageFireHeight(),      tab.OpenFireDialogFileName.Get(), tab.ImagePalette(),
          tab.PaletteStale(),         tab.PaletteNotice.Get(),          tab.Label46.Get(),
          tab.PalGrid.RowCount(),     tab.GlueWithMode.Get(),           tab.GlueSourceRow()};
}

// The order of the members is binding: memo1 precedes the tabs built from it, and colours and
// portals precede reduction. The constructor body runs after all of them, so reduction is built
// before the portals are given their colours.
struct ColoursRig {
  ColoursRig() {
    portals.AddPortal();
    portals.AddPortal();
    portals.PortalColors.Set({kRed, kBlue, kNavy});
  }
  TextLines memo1;
  ColoursTab colours{memo1};
  PortalTable portals;
  ReductionTab reduction{colours, portals};
  ImageEditorTab editor{memo1};
};

// Row 0 starts with red, row 1 with blue, and the pattern repeats every five pixels. In a 10 x 6
// picture each of the five colours therefore covers 12 pixels, and two of them lie close to red
// and navy.
TColor Stripes(int x, int y) {
  const TColor colours[] = {kRed, kGreen, kBlue, RGBToColor(250, 10, 5), RGBToColor(0, 0, 120)};
  return colours[(x + 2 * y) % 5];
}

TEST(ColoursUndoTest, PicturePaletteAndGlueModeComeBackExactlyStepByStep) {
  const testing::SeparatorScope separator('.');
  ColoursRig rig;
  rig.editor.SetPicture(Picture(7, 5, [](int x, int) { return x < 3 ? kGreen : kNavy; }, 8, {kGreen, kNavy}));
  rig.editor.ZoomViewIn();
  struct Row {
    const char* name;
    int steps;  // 0 for what changes no picture or palette
    std::function<void(ColoursRig&)> run;
  };
  const std::vector<Row> rows = {
      {"Открыть файл", 1, [](ColoursRig& r) { r.colours.OpenPicture(Picture(10, 6, Stripes), "stripes.bmp"); }},
      {"Получить палитру", 1, [](ColoursRig& r) { ASSERT_TRUE(r.colours.ExtractPalette()); }},
      {"Склеить с нижней", 1,
       [](ColoursRig& r) {
         // The second argument is the palette row, and the merge works on the selected one, so the
         // selection has to come first.
         r.colours.PalGrid.Select(0, 1);
         ASSERT_TRUE(r.colours.GlueWithBelow());
       }},
      {"Склеить с..", 0,
       [](ColoursRig& r) {
         r.colours.PalGrid.Select(0, 2);
         // Arming remembers the selected row as the source and changes the compared state, yet it
         // is no step of its own; the merge that follows is.
         r.colours.ArmGlueWith();
       }},
      {"the click that merges", 1,
       [](ColoursRig& r) {
         r.colours.PalGrid.Select(0, 0);
         ASSERT_TRUE(r.colours.GlueIntoClickedRow());
       }},
      {"Оптимизировать цвета", 1,
       [](ColoursRig& r) {
         r.colours.ColEx.Set("7000");  // pulls the two reds together
         ASSERT_TRUE(r.colours.OptimiseColours());
       }},
      {"Открыть файл again", 1, [](ColoursRig& r) { r.colours.OpenPicture(Picture(10, 6, Stripes), "again.bmp"); }},
      {"Получить палитру again", 1, [](ColoursRig& r) { ASSERT_TRUE(r.colours.ExtractPalette()); }},
      {"Склеить с.. armed", 0,
       [](ColoursRig& r) {
         r.colours.PalGrid.Select(0, 1);
         r.colours.ArmGlueWith();
       }},
      {"Уменьшить до цветов плиток", 1, [](ColoursRig& r) { ASSERT_TRUE(r.reduction.ReducePictureToTiles()); }},
      {"Взять из редактора", 1, [](ColoursRig& r) { r.colours.TakeFromEditor(r.editor); }},
      {"Получить палитру of the editor's picture", 1, [](ColoursRig& r) { ASSERT_TRUE(r.colours.ExtractPalette()); }},
  };

  // states[r] is the state before row r.
  std::vector<ColoursState> states = {StateOf(rig.colours)};
  // Rows that recorded a step, here all but the two that arm the mode: ten of twelve.
  std::vector<std::size_t> step_rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r].name);
    rows[r].run(rig);
    states.push_back(StateOf(rig.colours));
    EXPECT_FALSE(states.back() == states[r]) << "the operation changed nothing";
    // Any value but 0 adds one step, so a row cannot announce two by a higher number.
    if (rows[r].steps) step_rows.push_back(r);
    EXPECT_EQ(rig.colours.UndoCount(), step_rows.size());
  }
  ASSERT_TRUE(states[10].glue_mode);  // armed before the reduction, and still armed after it
  ASSERT_TRUE(states[10].stale);      // the reduction leaves the palette behind the picture

  // An undo gives back the state before its step; a redo the state that undo replaced, which is the state
  // before the next step (a change that is no step, like arming, stays with the state before it).
  for (std::size_t k = step_rows.size(); k-- > 0;) {
    SCOPED_TRACE(std::string("undo of ") + rows[step_rows[k]].name);
    ASSERT_TRUE(rig.colours.Undo());
    // Undoing the clicked merge, row 4, must give states[4], in which the mode is still armed by
    // row 3.
    EXPECT_EQ(StateOf(rig.colours), states[step_rows[k]]);
  }
  EXPECT_FALSE(rig.colours.Undo());
  for (std::size_t k = 0; k < step_rows.size(); ++k) {
    SCOPED_TRACE(std::string("redo of ") + rows[step_rows[k]].name);
    ASSERT_TRUE(rig.colours.Redo());
    // Redoing row 2 gives states[4] and not states[3], because the mode was armed by the time row
    // 4 was recorded. The last step has no successor, so the final snapshot is used.
    EXPECT_EQ(StateOf(rig.colours), k + 1 < step_rows.size() ? states[step_rows[k + 1]] : states.back());
  }
  EXPECT_FALSE(rig.colours.Redo());
}

TEST(ColoursUndoTest, AnUndoneMergeCanBeClickedAgainAndAReductionStartedBeforeAnUndoIsRefused) {
  ColoursRig rig;
  rig.colours.OpenPicture(Picture(10, 6, Stripes), "stripes.bmp");
  ASSERT_TRUE(rig.colours.ExtractPalette());
  rig.colours.PalGrid.Select(0, 3);
  rig.colours.ArmGlueWith();
  rig.colours.PalGrid.Select(0, 0);
  ASSERT_TRUE(rig.colours.GlueIntoClickedRow());
  // Kept to show that merging again after the undo gives the same result in every compared field.
  const ColoursState merged = StateOf(rig.colours);
  ASSERT_TRUE(rig.colours.Undo());
  EXPECT_TRUE(rig.colours.GlueWithMode.Get());
  EXPECT_EQ(rig.colours.GlueSourceRow(), 3);
  // The mode is back, so the same click merges again as it did.
  rig.colours.PalGrid.Select(0, 0);
  ASSERT_TRUE(rig.colours.GlueIntoClickedRow());
  EXPECT_TRUE(StateOf(rig.colours) == merged);
  // The repeated merge is a new change, so the undone one must no longer be offered for redo.
  EXPECT_EQ(rig.colours.RedoCount(), 0u);
}

// What the palette tab took and what the reduction counted belong to a picture of the colours tab: an undo that
// brings that picture back makes them current again, one that takes it away makes them stale, and a redo
// follows.
TEST(ColoursUndoTest, ThePaletteTakenAndTheTilesCountedFollowTheirPictureThroughUndoAndRedo) {
  ColoursRig rig;
  PaletteTab mapping(rig.colours, rig.portals);
  rig.colours.OpenPicture(Picture(10, 6, Stripes), "stripes.bmp");
  ASSERT_TRUE(rig.colours.ExtractPalette());
  mapping.TakePaletteFromColours();
  struct Row {
    const char* name;
    std::function<void()> run;
    // The first tells whether the palette taken by the mapping has fallen behind the colours tab,
    // the second whether the reduction's report still belongs to the current picture.
    bool palette_stale, report_fits;  // after the step
  };
  // Before any reduction the report counts as fitting. Undoing the reduction makes the palette
  // current and the report unfit at once, since they belong to different pictures; undoing the
  // later opening returns to the reduced picture, where it is the other way round.
  const std::vector<Row> rows = {
      {"the palette taken", [] {}, false, true},
      {"Склеить с нижней",
       [&] {
         rig.colours.PalGrid.Select(0, 1);
         ASSERT_TRUE(rig.colours.GlueWithBelow());
       },
       true, true},
      {"undo of the merge", [&] { ASSERT_TRUE(rig.colours.Undo()); }, false, true},
      {"redo of the merge", [&] { ASSERT_TRUE(rig.colours.Redo()); }, true, true},
      {"undo again", [&] { ASSERT_TRUE(rig.colours.Undo()); }, false, true},
      {"Уменьшить до цветов плиток", [&] { ASSERT_TRUE(rig.reduction.ReducePictureToTiles()); }, true, true},
      {"undo of the reduction", [&] { ASSERT_TRUE(rig.colours.Undo()); }, false, false},
      {"redo of the reduction", [&] { ASSERT_TRUE(rig.colours.Redo()); }, true, true},
      {"another picture", [&] { rig.colours.OpenPicture(Picture(4, 4, Stripes), "other.bmp"); }, true, false},
      {"undo of the other picture", [&] { ASSERT_TRUE(rig.colours.Undo()); }, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.run();
    EXPECT_EQ(mapping.MosaicPaletteStale(), row.palette_stale);
    EXPECT_EQ(rig.reduction.ReportFitsPicture(), row.report_fits);
  }
  EXPECT_FALSE(rig.reduction.ReduceReport.Lines().empty());  // kept for a redo, only marked
}

TEST(ColoursUndoTest, TheOldestStepsGoWhenTheBoundIsReachedAndMemo1SaysSo) {
  ColoursRig rig;
  const Bitmap picture = Picture(20, 20, Stripes);
  // Room for two full pictures and 100 bytes for what is stored with them. At 24 bits a picture
  // takes 60 x 20 = 1200 bytes, so the limit is 2500 and a third never fits.
  const std::size_t limit = 2 * picture.Stride() * 20 + 100;
  rig.colours.SetUndoMemoryLimit(limit);
  for (int i = 0; i < 4; ++i) {
    rig.colours.OpenPicture(picture, "p" + std::to_string(i) + ".bmp");
    EXPECT_LE(rig.colours.UndoBytes(), limit);
  }
  // Four openings record the empty start, p0, p1 and p2, while p3 is current. Only the last two
  // records remain, so the undos lead to p2 and p1 and then stop.
  EXPECT_EQ(rig.colours.UndoCount(), 2u);
  EXPECT_EQ(rig.memo1.Lines().back(), kUndoStepsDroppedText);
  ASSERT_TRUE(rig.colours.Undo());
  EXPECT_EQ(rig.colours.OpenFireDialogFileName.Get(), "p2.bmp");
  ASSERT_TRUE(rig.colours.Undo());
  EXPECT_EQ(rig.colours.OpenFireDialogFileName.Get(), "p1.bmp");
  EXPECT_FALSE(rig.colours.Undo());
}

}  // namespace
}  // namespace rzk
