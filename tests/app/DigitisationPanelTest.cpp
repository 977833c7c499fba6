#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>

#include "TaskGate.h"
#include "app/panels/DigitisationPanel.h"
#include "app/panels/ZoomImageView.h"
#include "base/FileIO.h"
#include "form/ColoursTab.h"
#include "form/PaletteTab.h"
#include "machine/MotionSettings.h"
#include "profile/PortalTable.h"
#include "support/QtWaitFor.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);

using ::rzk::testing::TaskGate;
using ::rzk::testing::WaitFor;

struct DigitisationFixture {
  MotionSettings settings;
  ColoursTab colours;
  PortalTable portals;
  PaletteTab mapping{colours, portals};
  DigitisationTab tab{settings, colours, mapping, portals};
  DigitisationPanel panel{tab};
  std::vector<QString> errors;
  std::vector<QString> infos;
  const testing::TempDir folder{"digitisation-panel"};
  std::string path = folder.File("two.rzk");

  // A picture two wide and one high, red then green, on portals " 1" and "2".
  DigitisationFixture() {
    portals.AddPortal();
    portals.SetPortalColor(1, R);
    portals.SetPortalColor(2, G);
    Bitmap picture(2, 1);
    picture.SetPixel(0, 0, R);
    picture.SetPixel(1, 0, G);
    colours.OpenPicture(picture, "two.bmp");
    colours.ExtractPalette();
    mapping.TakePaletteFromColours();
    mapping.AssignPortal(0, ListEntry(0));
    mapping.AssignPortal(1, ListEntry(1));
    panel.SetFileDialog([this](QWidget*) { return std::optional<QString>(QString::fromStdString(path)); });
    panel.SetErrorReporter([this](QWidget*, const QString& message) { errors.push_back(message); });
    panel.SetInfoReporter([this](QWidget*, const QString& message) { infos.push_back(message); });
  }
  template <class W>
  W* Find(const char* name) {
    W* widget = panel.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Type(const char* name, const char* text) {
    QLineEdit* edit = Find<QLineEdit>(name);
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  // Clicks once the button is on (a count that has just ended frees the buttons through the event loop), then
  // waits for the generation or the count it started to end.
  void Click(const char* name) {
    QPushButton* button = Find<QPushButton>(name);
    ASSERT_TRUE(WaitFor([button] { return button->isEnabled(); })) << name;
    const std::uint64_t counts_ended = tab.Counting.Ended.Get();
    const bool counting = std::string(name) == "BitBtn30";
    button->click();
    ASSERT_TRUE(WaitFor([this] { return !panel.GenerationRunning(); }));
    if (counting) {
      ASSERT_TRUE(WaitFor([&] { return tab.Counting.Ended.Get() > counts_ended; }));
    }
    QTest::qWait(50);  // the bindings refresh through the event loop
  }
};

TEST(DigitisationPanelTest, HasTheControlsOfTheTab) {
  DigitisationFixture f;
  const std::pair<const char*, const char*> buttons[] = {{"BitBtn28", "Получить данные для оцифровки"},
                                                         {"BitBtn29", ">Расчитать размер матрицы >"},
                                                         {"BitBtn30", "Расчитать количества матриц мозаики"},
                                                         {"BitBtn31", "Выбрать "},
                                                         {"BitBtn32", "Генерация проекта"}};
  for (const auto& [name, caption] : buttons) {
    auto* button = f.Find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
  }
  for (const char* name :
       {"MPX", "MPY", "Mdx", "MDy", "MDz", "MDd", "MXc", "MYc", "Pxw", "Pyh", "MatrCol", "MMx", "MMy", "MatPath"})
    f.Find<QLineEdit>(name);
  f.Find<QPlainTextEdit>("Memo2");
  f.Find<QProgressBar>("ProgressBar1");
  f.Find<QProgressBar>("ProgressBar2");
}

TEST(DigitisationPanelTest, CalculatesChoosesAFileAndGeneratesOffTheUiThread) {
  DigitisationFixture f;
  f.settings.XSize.Set("22");
  f.settings.YSize.Set("11");
  f.Click("BitBtn28");
  EXPECT_TRUE(WaitFor([&] { return f.Find<QLineEdit>("Pxw")->text() == "2"; }));
  f.Type("Mdx", "10");
  f.Type("MDy", "10");
  f.Type("MDz", "5");
  f.Type("MDd", "1");
  f.Click("BitBtn29");
  EXPECT_EQ(f.tab.MXc.Get(), "2");
  EXPECT_EQ(f.tab.MYc.Get(), "1");
  f.Click("BitBtn30");
  EXPECT_EQ(f.tab.MatrCol.Get(), "4");
  auto* memo = f.Find<QPlainTextEdit>("Memo2");
  EXPECT_TRUE(WaitFor([&] { return memo->toPlainText().contains(QString::fromUtf8("Мозаики палитра № 2 - 1 шт")); }));

  f.Click("BitBtn31");
  EXPECT_TRUE(WaitFor([&] { return f.Find<QLineEdit>("MatPath")->text() == QString::fromStdString(f.path); }));
  f.Click("BitBtn32");
  ASSERT_TRUE(f.errors.empty()) << f.errors.front().toStdString();
  ASSERT_EQ(f.infos.size(), 1u);
  EXPECT_EQ(f.infos.front(), QString::fromUtf8("Проект сгенерирован и сохранен"));
  EXPECT_TRUE(FileExists(f.path));
  EXPECT_TRUE(f.Find<QPushButton>("BitBtn32")->isEnabled());
  auto* bar2 = f.Find<QProgressBar>("ProgressBar2");
  EXPECT_TRUE(WaitFor([&] { return bar2->maximum() == 4 && bar2->value() == 4; }));  // full at the end
}

TEST(DigitisationPanelTest, ErrorsAreShownAndAFailedGenerationWritesNothing) {
  DigitisationFixture f;
  f.Type("MPX", "abc");
  f.Click("BitBtn29");
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors.back(), QString::fromUtf8("'abc' не является правильным числом с плавающей точкой"));

  f.Click("BitBtn31");
  f.Type("MXc", "0");
  f.Click("BitBtn32");
  ASSERT_EQ(f.errors.size(), 2u);
  EXPECT_TRUE(f.infos.empty());
  EXPECT_FALSE(FileExists(f.path));
  EXPECT_TRUE(f.Find<QPushButton>("BitBtn32")->isEnabled());
}

// A green and red picture's palette loaded over the red and green rows: the tab says the portals were chosen
// for other colours, and generation shows that instead of writing a project of swapped tiles.
TEST(DigitisationPanelTest, SaysWhenPortalsWereChosenForOtherColoursAndDoesNotGenerate) {
  DigitisationFixture f;
  f.panel.show();
  f.tab.TakeFieldAndPictureSize();
  for (auto [field, text] : {std::pair{&f.tab.MXc, "2"},
                             {&f.tab.MYc, "1"},
                             {&f.tab.Mdx, "10"},
                             {&f.tab.MDy, "10"},
                             {&f.tab.MDz, "5"},
                             {&f.tab.MDd, "1"},
                             {&f.tab.MatrCol, "4"}})
    field->Set(text);
  f.Click("BitBtn31");
  auto* notice = f.Find<QLabel>("AssignedForOtherColourNotice");
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden(); }));

  Bitmap swapped(2, 1);
  swapped.SetPixel(0, 0, G);
  swapped.SetPixel(1, 0, R);
  f.colours.OpenPicture(swapped, "swapped.bmp");
  f.colours.ExtractPalette();
  f.mapping.TakePaletteFromColours();
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  EXPECT_TRUE(notice->text().contains(QString::fromUtf8("(строки 1, 2)"))) << notice->text().toStdString();
  f.Click("BitBtn32");
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_TRUE(f.errors[0].contains(QString::fromUtf8("Порталы назначены для других цветов")))
      << f.errors[0].toStdString();
  EXPECT_TRUE(f.infos.empty());
  EXPECT_FALSE(FileExists(f.path));

  f.mapping.AssignPortal(0, ListEntry(1));
  f.mapping.AssignPortal(1, ListEntry(0));
  ASSERT_TRUE(WaitFor([&] { return notice->isHidden(); }));
  f.Click("BitBtn32");
  EXPECT_EQ(f.errors.size(), 1u);
  ASSERT_EQ(f.infos.size(), 1u);
  EXPECT_TRUE(FileExists(f.path));
}

// A field beyond the travel: the matrix size warns and offers one that fits, which one click puts in.
TEST(DigitisationPanelTest, OffersAMatrixSizeThatFitsTheTravel) {
  DigitisationFixture f;
  f.panel.show();
  f.settings.XSize.Set("600");
  f.settings.YSize.Set("400");
  for (const int portal : {1, 2}) f.portals.Rows.SetCell(PortalTable::kXCol, portal, "900");  // beyond the travel
  for (auto [name, text] : {std::pair{"MPX", "800"}, {"MPY", "500"}, {"Mdx", "10"}, {"MDy", "10"}, {"MDd", "1"}})
    f.Type(name, text);
  auto* take = f.Find<QPushButton>("TakeFittingMatrixSize");
  ASSERT_TRUE(WaitFor([&] { return take->isHidden(); }));
  f.Click("BitBtn29");
  EXPECT_EQ(f.tab.MXc.Get(), "73");
  ASSERT_TRUE(WaitFor([&] { return take->isVisible(); }));
  EXPECT_EQ(take->text(), QString::fromUtf8("Взять размер, который помещается"));
  take->click();
  EXPECT_TRUE(f.errors.empty());

  EXPECT_TRUE(WaitFor([&] {
    return f.Find<QLineEdit>("MXc")->text() == "55" && f.Find<QLineEdit>("MYc")->text() == "36" && take->isHidden();
  }));
}

// The count runs on its worker: the window shows its progress and "Прервать" and keeps the calculations off,
// and a cancel writes nothing.
TEST(DigitisationPanelTest, TheMatrixCountShowsItsProgressAndACancelWritesNothing) {
  DigitisationFixture f;
  f.panel.show();
  Bitmap picture(1, 4);
  for (int y = 0; y < 4; ++y) picture.SetPixel(0, y, y % 2 ? R : G);
  f.colours.OpenPicture(picture, "four.bmp");
  f.colours.ExtractPalette();
  f.mapping.TakePaletteFromColours();
  for (const auto& [field, text] : {std::pair{&f.tab.Pxw, "1"},
                                    {&f.tab.Pyh, "4"},
                                    {&f.tab.MXc, "1"},
                                    {&f.tab.MYc, "2"},
                                    {&f.tab.Mdx, "10"},
                                    {&f.tab.MDy, "10"},
                                    {&f.tab.MDd, "1"}})
    field->Set(text);
  const std::string matr_col = f.tab.MatrCol.Get();
  auto* count = f.Find<QPushButton>("BitBtn30");
  auto* cancel = f.Find<QPushButton>("CountCancel");
  auto* bar = f.Find<QProgressBar>("CountProgress");
  EXPECT_EQ(cancel->text(), "Прервать");
  EXPECT_TRUE(cancel->isHidden());

  TaskGate gate(f.tab.Counting);
  count->click();
  ASSERT_TRUE(WaitFor([&] { return gate.Held(); }));
  ASSERT_TRUE(WaitFor([&] { return cancel->isVisible() && bar->isVisible() && bar->value() == 25; }));
  EXPECT_FALSE(count->isEnabled());
  EXPECT_FALSE(f.Find<QPushButton>("BitBtn29")->isEnabled());
  cancel->click();
  gate.Open();
  ASSERT_TRUE(WaitFor([&] { return !f.tab.Counting.Running.Get() && cancel->isHidden() && count->isEnabled(); }));
  EXPECT_EQ(f.tab.Counting.LastEnd(), BackgroundTask::End::kCancelled);
  EXPECT_EQ(f.tab.MatrCol.Get(), matr_col);
  EXPECT_EQ(f.tab.Memo2.Count(), 0u);
  EXPECT_TRUE(f.errors.empty());

  // Pressed again and left alone, it writes its lines.
  f.Click("BitBtn30");
  EXPECT_EQ(f.tab.MatrCol.Get(), "6");
  EXPECT_EQ(f.tab.Memo2.Count(), 3u);
}

// "Ориентация на столе": the preview shows the picture as it will lie seen from the front, and follows the
// buttons and the origin corner. The fixture's picture is red then green along X.
TEST(DigitisationPanelTest, ThePreviewShowsHowThePictureWillLieAndFollowsTheButtons) {
  DigitisationFixture f;
  f.panel.show();
  auto* preview = f.Find<QLabel>("TablePreview");
  auto* text = f.Find<QLabel>("PictureOrientationText");
  // The colours of the preview's elements from left to right and top to bottom, one per element square.
  const auto shown = [&](int across, int down) {
    const QImage image = preview->pixmap().toImage();
    std::vector<TColor> colours;
    for (int y = 0; y < down; ++y)
      for (int x = 0; x < across; ++x) {
        const QRgb rgb =
            image.pixel(image.width() * (2 * x + 1) / (2 * across), image.height() * (2 * y + 1) / (2 * down));
        colours.push_back(RGBToColor(qRed(rgb), qGreen(rgb), qBlue(rgb)));
      }
    return colours;
  };
  const auto wait_for = [&](int width, int height, const std::vector<TColor>& colours) {
    return WaitFor([&] {
      const QImage image = preview->pixmap().toImage();
      return !image.isNull() && image.width() * height == image.height() * width && shown(width, height) == colours;
    });
  };
  EXPECT_TRUE(wait_for(2, 1, {R, G}));
  EXPECT_EQ(text->text(), "без поворота");
  QTest::mouseClick(f.Find<QPushButton>("TurnPicture"), Qt::LeftButton);
  // Turned clockwise the red end is on top; the zero at the front left puts the picture's top row at the front.
  EXPECT_TRUE(wait_for(1, 2, {G, R}));
  EXPECT_EQ(text->text(), "поворот 90° по часовой");
  f.settings.OriginCorner.Set("BackLeft");
  EXPECT_TRUE(wait_for(1, 2, {R, G}));
  EXPECT_EQ(f.Find<QLabel>("TablePreviewNotice")->text(), "Вид на стол спереди, начало координат сзади слева");
  QTest::mouseClick(f.Find<QPushButton>("MirrorPictureLeftRight"), Qt::LeftButton);
  QTest::mouseClick(f.Find<QPushButton>("UprightPicture"), Qt::LeftButton);
  EXPECT_TRUE(wait_for(2, 1, {R, G}));
  QTest::mouseClick(f.Find<QPushButton>("MirrorPictureTopBottom"), Qt::LeftButton);
  QTest::mouseClick(f.Find<QPushButton>("MirrorPictureLeftRight"), Qt::LeftButton);
  EXPECT_TRUE(wait_for(2, 1, {G, R}));
  QTest::mouseClick(f.Find<QPushButton>("PictureAsItIs"), Qt::LeftButton);
  EXPECT_TRUE(wait_for(2, 1, {R, G}));
  EXPECT_TRUE(f.errors.empty());
}

// "Предпросмотр мозаики" shows the mosaic generation would make now, and follows the layout while it is open.
TEST(DigitisationPanelTest, TheMosaicPreviewWindowShowsTheMosaicAndFollowsTheLayout) {
  DigitisationFixture f;
  for (const auto& [field, text] : std::vector<std::pair<TextField*, const char*>>{{&f.tab.MXc, "2"},
                                                                                   {&f.tab.MYc, "1"},
                                                                                   {&f.tab.Pxw, "2"},
                                                                                   {&f.tab.Pyh, "1"},
                                                                                   {&f.tab.Mdx, "10"},
                                                                                   {&f.tab.MDy, "10"},
                                                                                   {&f.tab.MDd, "1"}})
    field->Set(text);
  f.panel.show();
  auto* window = f.Find<QWidget>("MosaicPreview");
  auto* image = f.Find<ZoomImageView>("MosaicPreviewImage");
  auto* status = f.Find<QLabel>("MosaicPreviewStatus");
  ASSERT_TRUE(window && image && status);
  EXPECT_FALSE(window->isVisible());
  QTest::mouseClick(f.Find<QPushButton>("MosaicPreviewButton"), Qt::LeftButton);
  EXPECT_TRUE(window->isVisible());

  // The pixmap is the preview's image, pixel for pixel.
  const auto shown_is_now = [&] {
    std::string why;
    const auto expected = f.tab.MosaicPreviewNow(DigitisationPanel::kMosaicPreviewElements, why);
    const QImage shown = image->Image();
    if (!expected || shown.width() != expected->Image().Width() || shown.height() != expected->Image().Height())
      return false;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const TColor c = expected->Image().Pixel(x, y);
        if (QColor(shown.pixel(x, y)) != QColor(GetRValue(c), GetGValue(c), GetBValue(c))) return false;
      }
    return true;
  };
  EXPECT_TRUE(WaitFor(shown_is_now));
  const int before = image->Image().width();
  // 2 x 2 matrices of 2 x 1 elements, each of the two portals of the fixture's palette giving four.
  EXPECT_NE(status->text().indexOf("8 элементов"), -1) << status->text().toStdString();
  std::string why;
  const auto now = f.tab.MosaicPreviewNow(DigitisationPanel::kMosaicPreviewElements, why);
  ASSERT_TRUE(now);
  QStringList per_portal;
  for (const auto& [portal, count] : now->TilesPerPortal())
    per_portal << QString("портал %1: %2").arg(portal).arg(count);
  EXPECT_NE(status->text().indexOf(per_portal.join(", ")), -1) << status->text().toStdString();
  // Each matrix framed over the image where its tiles are.
  ASSERT_EQ(image->Outlines().size(), now->MatrixAreas().size());
  for (std::size_t k = 0; k < now->MatrixAreas().size(); ++k) {
    const PixelRect& area = now->MatrixAreas()[k];
    EXPECT_EQ(image->Outlines()[k], QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
  }

  // Fitted at first: whole in the view, touching two opposite edges; the wheel zooms about the cursor, "1:1"
  // shows a pixel as a pixel and "Вписать" fits again.
  const auto drawn = [&] {
    const ViewPoint a = image->Zoom().ToView({0, 0});
    const ViewPoint b = image->Zoom().ToView({double(image->Image().width()), double(image->Image().height())});
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y));
  };
  const QRectF fitted = drawn();
  EXPECT_TRUE(QRectF(image->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(fitted));
  EXPECT_TRUE(std::abs(fitted.width() - image->width()) < 1 || std::abs(fitted.height() - image->height()) < 1)
      << fitted.width() << " x " << fitted.height() << " in " << image->width() << " x " << image->height();
  const QPointF at(image->width() / 3.0, image->height() / 2.0);
  QWheelEvent wheel(at, image->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(image, &wheel);
  EXPECT_NEAR(drawn().width(), fitted.width() * ViewZoom::kWheelStep * ViewZoom::kWheelStep, 1e-6);
  QTest::mouseClick(f.Find<QPushButton>("MosaicPreviewOneToOne"), Qt::LeftButton);
  EXPECT_NEAR(drawn().width(), image->Image().width(), 1e-6);
  QTest::mouseClick(f.Find<QPushButton>("MosaicPreviewFit"), Qt::LeftButton);
  EXPECT_EQ(drawn(), fitted);

  // A wider seam makes the mosaic wider; the window follows by itself.
  f.tab.MDd.Set("5");
  EXPECT_TRUE(WaitFor([&] { return image->Image().width() != before && shown_is_now(); }));

  // What generation refuses, the window says instead of a mosaic.
  f.tab.Mdx.Set("0");
  EXPECT_TRUE(WaitFor([&] { return image->Image().isNull() && status->text().contains("Размер элемента по X"); }))
      << status->text().toStdString();
}

// The count says what lies outside the picture under the list, and "Только матрицы с картинкой" counts only the
// matrices that hold some of it.
TEST(DigitisationPanelTest, TheCountShowsThePaddingAndTheCheckBoxLeavesOutMatricesOfNothingElse) {
  DigitisationFixture f;
  f.panel.show();
  for (const auto& [field, text] : {std::pair{&f.tab.Pxw, "2"},
                                    {&f.tab.Pyh, "1"},
                                    {&f.tab.MXc, "2"},
                                    {&f.tab.MYc, "1"},
                                    {&f.tab.Mdx, "10"},
                                    {&f.tab.MDy, "10"},
                                    {&f.tab.MDd, "1"}})
    field->Set(text);
  auto* notice = f.Find<QLabel>("PaddingNotice");
  auto* cover = f.Find<QCheckBox>("CoverPictureOnly");
  EXPECT_EQ(cover->text(), "Только матрицы с картинкой");
  EXPECT_FALSE(cover->isChecked());
  f.Find<QPushButton>("BitBtn30")->click();
  ASSERT_TRUE(WaitFor([&] { return notice->text().startsWith("Элементов вне картинки: 6 из 8"); }));
  EXPECT_EQ(f.tab.MatrCol.Get(), "4");

  QTest::mouseClick(cover, Qt::LeftButton);
  EXPECT_TRUE(f.tab.CoverPictureOnly.Get());
  // The notice comes before the count has ended and given its button back; a click on it before then is lost.
  ASSERT_TRUE(WaitFor([&] { return f.Find<QPushButton>("BitBtn30")->isEnabled(); }));
  f.Find<QPushButton>("BitBtn30")->click();
  ASSERT_TRUE(WaitFor([&] { return notice->text().isEmpty() && f.tab.MatrCol.Get() == "1"; }));
  EXPECT_TRUE(f.errors.empty());
}

}  // namespace
}  // namespace rzk::app
