/*
 * Drives undo and redo through key presses in a shown window and checks the form's models after
 * each one. The first half mirrors a picture on one tab and steps that change back and forth; the
 * second moves to the next tab, gives it changes of its own and undoes one. The second half relies
 * on the editor state the first leaves behind, a mirrored picture with nothing to redo, so the two
 * cannot be swapped.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/MainWindow.h"
#include "form/FormModel.h"
#include "support/Pictures.h"
#include "support/QtWaitFor.h"

namespace rzk::app {
namespace {

using ::rzk::testing::Picture;
using ::rzk::testing::WaitFor;

// Gives each pixel of the 6 x 4 picture its own colour: x * 20 runs from 0 to 100 and y * 30 from
// 0 to 90, so a mirror along either axis shows.
TColor Gradient(int x, int y) { return RGBToColor(x * 20, y * 30, 99); }

void Press(QWidget* window, Qt::KeyboardModifiers modifiers, Qt::Key key) { QTest::keyClick(window, key, modifiers); }

TEST(UndoKeys, EachTabUndoesAndRedoesItsOwnChangesWithTheKeys) {
  FormModel form;
  TForm1 window(form);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTabWidget* tabs = window.PageControl1();
  tabs->setCurrentIndex(1);  // "Работа с изображениями"

  const Bitmap original = Picture(6, 4, Gradient);
  form.editor.SetPicture(original);
  auto* mirror = window.findChild<QPushButton*>("BitBtn3");
  ASSERT_NE(mirror, nullptr);
  QTest::mouseClick(mirror, Qt::LeftButton);
  const Bitmap mirrored = form.editor.PictureCopy();
  // If the click changed nothing, the undo check below would pass without any undo.
  ASSERT_FALSE(mirrored == original);

  // Takes the focus off the clicked button and away from text fields, which have a Ctrl+Z of their
  // own.
  tabs->setFocus();
  Press(&window, Qt::ControlModifier, Qt::Key_Z);
  EXPECT_TRUE(WaitFor([&] { return form.editor.PictureCopy() == original; }));
  Press(&window, Qt::ControlModifier, Qt::Key_Y);
  EXPECT_TRUE(WaitFor([&] { return form.editor.PictureCopy() == mirrored; }));
  Press(&window, Qt::ControlModifier, Qt::Key_Z);
  EXPECT_TRUE(WaitFor([&] { return form.editor.PictureCopy() == original; }));
  Press(&window, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
  EXPECT_TRUE(WaitFor([&] { return form.editor.PictureCopy() == mirrored; }));

  // On "Цвета" the same key undoes the colours tab's last step and leaves the editor alone.
  tabs->setCurrentIndex(2);
  form.colours.OpenPicture(Picture(3, 3, Gradient), "g.bmp");
  ASSERT_TRUE(form.colours.ExtractPalette());
  Press(&window, Qt::ControlModifier, Qt::Key_Z);
  // Opening the picture and extracting its palette are separate steps: one undo empties the
  // palette, while the file name stays.
  EXPECT_TRUE(WaitFor([&] { return form.colours.ImagePalette().empty(); }));
  EXPECT_EQ(form.colours.OpenFireDialogFileName.Get(), "g.bmp");
  EXPECT_TRUE(form.editor.PictureCopy() == mirrored);
  // The editor's last step was a redo, so a Ctrl+Z that strayed to it would leave 1 here.
  EXPECT_EQ(form.editor.RedoCount(), 0u);
  EXPECT_EQ(form.colours.RedoCount(), 1u);
}

}  // namespace
}  // namespace rzk::app
