/*
 * Drives the image editor panel through its widgets and checks the outcome both on the view and in
 * the ImageEditorTab behind it. Each test builds its own EditorFixture, looks widgets up by object
 * name and clicks them. File and colour dialogs and the error box are replaced by callbacks, so no
 * modal window blocks a test. What reaches the widgets through the event loop is awaited with
 * WaitFor, while the model is read directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "app/panels/ImageEditorPanel.h"
#include "base/TextLines.h"
#include "imaging/BmpCodec.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

// The member order matters: the editor is built on memo1 and the panel on the editor, so the panel
// is destroyed before the objects it was given.
struct EditorFixture {
  TextLines memo1;
  ImageEditorTab editor{memo1};
  // The panel's callback hands out a copy of this picture; TakeFromColours recognises it by its 3
  // by 2 size.
  Bitmap colours_picture{3, 2};
  ImageEditorPanel panel{editor, [this] { return colours_picture; }};
  std::vector<QString> errors;

  EditorFixture() {
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
  }
  template <class T>
  T* Find(const char* name) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // the failure names the missing widget.
    T* widget = panel.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
};

TEST(ImageEditorPanelTest, OpenZoomAndInformationList) {
  EditorFixture f;
  const testing::TempDir folder("editor-panel");
  const std::string path = folder.File("a.bmp");
  WriteBmpFile(path, Bitmap(100, 50));
  f.panel.SetFileDialog([&](QWidget*, ImageEditorPanel::FileKind kind) -> std::optional<QString> {
    EXPECT_EQ(kind, ImageEditorPanel::FileKind::kOpenBmp);
    return QString::fromStdString(path);
  });
  f.Click("BitBtn2");
  QWidget* view = f.Find<QWidget>("ImagePole");
  EXPECT_TRUE(WaitFor([&] { return view->width() == 100 && view->height() == 50; }));
  EXPECT_TRUE(WaitFor([&] { return f.Find<QListWidget>("ListBox1")->count() == 5; }));
  // One zoom step enlarges the view by a tenth: 100 by 50 becomes 110 by 55.
  f.Click("BitBtn11");
  EXPECT_TRUE(WaitFor([&] { return view->width() == 110 && view->height() == 55; }));
  f.Click("BitBtn6");  // reload keeps the view
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(f.editor.ImagePoleSize(), (Size{110, 55}));
  // A cancelled dialog does nothing.
  f.panel.SetFileDialog([](QWidget*, ImageEditorPanel::FileKind) { return std::optional<QString>(); });
  // The file name kept from the first opening shows that an empty answer leaves the model alone.
  f.Click("BitBtn2");
  EXPECT_EQ(f.editor.OpenPictureDialog1FileName.Get(), path);
}

// A picture far larger than its scroll box opens at its own size; "Вписать" shows it whole, in proportion,
// with no scroll bar.
TEST(ImageEditorPanelTest, FitShowsALargePictureWholeInItsBox) {
  EditorFixture f;
  // The panel has to be shown: the viewport gets its real size from the layout, and the scroll
  // bars of a hidden window would count as not visible anyway.
  f.panel.show();
  f.editor.SetPicture(Bitmap(3000, 1000));
  auto* scroll = f.Find<QScrollArea>("ScrollBox1");
  QWidget* view = f.Find<QWidget>("ImagePole");
  EXPECT_TRUE(WaitFor([&] { return view->width() == 3000; }));
  f.Click("FitPictureView");
  EXPECT_TRUE(WaitFor([&] { return view->width() < 3000; }));
  // Lets pending layout events settle before the viewport is measured.
  QApplication::processEvents();
  const QSize room = scroll->viewport()->size();
  EXPECT_LE(view->width(), room.width());
  EXPECT_LE(view->height(), room.height());
  EXPECT_GE(view->width(), room.width() - 1);  // as wide as the box: the picture is three times wider than high
  // The height is a whole number of pixels, and one pixel of it counts three times here: a width
  // of 500 goes with a height of 166 or 167, giving 498 or 501.
  EXPECT_NEAR(view->width(), 3 * view->height(), 3);
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

TEST(ImageEditorPanelTest, ErrorsAreShown) {
  EditorFixture f;
  // No picture was opened, so the reload has an empty file name and the message an empty
  // extension.
  f.Click("BitBtn6");
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0], "Unknown picture file extension (.)");
}

TEST(ImageEditorPanelTest, EditModeAndBrushOnTheView) {
  EditorFixture f;
  f.editor.SetPicture(Bitmap(40, 30));
  f.panel.SetColorDialog([](QWidget*, TColor) { return std::optional<TColor>(clWhite); });
  f.Click("Button3");
  EXPECT_EQ(f.editor.ColEdit.Get(), clWhite);
  QTest::mouseClick(f.Find<QCheckBox>("EditM"), Qt::LeftButton);
  EXPECT_TRUE(f.editor.EditMode.Get());
  EXPECT_EQ(f.memo1.Last(), "режим редактирования");
  QWidget* view = f.Find<QWidget>("ImagePole");
  // The click below is given in view coordinates, which match picture pixels once the view has the
  // picture's own width.
  ASSERT_TRUE(WaitFor([&] { return view->width() == 40; }));
  QTest::mouseClick(view, Qt::RightButton, {}, QPoint(10, 20));
  const Bitmap b = f.editor.PictureCopy();
  EXPECT_EQ(b.Pixel(10, 20), clWhite);
  // The neighbour stays black, so the brush painted a single pixel to that side.
  EXPECT_EQ(b.Pixel(11, 20), clBlack);
}

TEST(ImageEditorPanelTest, ReductionRunsOnAWorkerAndEnds) {
  EditorFixture f;
  f.editor.SetPicture(Bitmap(400, 300));
  f.Click("BitBtn15");
  EXPECT_TRUE(WaitFor([&] { return !f.panel.PassRunning(); }));
  // Both sides shrink to a quarter: 400 by 300 becomes 100 by 75.
  EXPECT_EQ(f.editor.PictureSize(), (Size{100, 75}));
  EXPECT_TRUE(f.Find<QPushButton>("BitBtn15")->isEnabled());
  f.Find<QLineEdit>("Xb")->setText("x");
  f.Click("BitBtn16");
  EXPECT_TRUE(WaitFor([&] { return !f.panel.PassRunning() && !f.errors.empty(); }));
  EXPECT_EQ(f.errors.back(), "'' не является правильным целым числом");
}

TEST(ImageEditorPanelTest, TakeFromColours) {
  EditorFixture f;
  f.Click("BitBtn26");
  EXPECT_EQ(f.editor.PictureSize(), (Size{3, 2}));
  EXPECT_EQ(f.editor.ImagePoleSize(), (Size{3, 2}));
}

}  // namespace
}  // namespace rzk::app
