// "Выбрать " and "Генерация проекта" on the digitisation tab: what lands in the file, where, and what a
// failure leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "DigitisationRig.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "form/ColoursTab.h"
#include "form/DigitisationTab.h"
#include "project/ProjectFileReader.h"

namespace rzk {
namespace {

using ::rzk::testing::DigitisationRig;
using ::rzk::testing::PictureFromRows;
using ::rzk::testing::TempDir;

constexpr TColor R = RGBToColor(255, 0, 0);
constexpr TColor G = RGBToColor(0, 255, 0);

// A picture two wide and one high, red then green, each colour on its own portal.
struct TwoTileJob : DigitisationRig {
  // The order matters: palette rows can only be given portals once SetPortals has made the portals
  // and LoadPicture has filled the palette, and the size is taken last because it is read from the
  // open picture. The layout is one matrix of 2 x 1 elements, 10 mm wide with a 1 mm seam, so
  // coordinates advance by 11.
  TwoTileJob() {
    SetPortals({R, G});
    LoadPicture(PictureFromRows({{R, G}}));
    // Entries count from 0 while portals count from 1: red in palette row 0 gets the portal
    // numbered " 1", green in row 1 the portal "2".
    Assign({0, 1});
    SetLayout("2", "1");
    tab.TakeFieldAndPictureSize();  // Pxw, Pyh
  }
};

// The expected text pins details that a reader of the XML would not notice. Matrices are numbered
// along Y before X: number 2 starts at X 0, Y 11 and number 3 at X 22, Y 0. The leading space of
// portal " 1" survives in the map and in NP, but not in the portal list. Lines end in CR LF, and
// nothing follows the closing tag.
TEST(DigitisationGenerationTest, WritesTheWholeProjectByteForByte) {
  TempDir folder("bytes");
  TwoTileJob job;
  job.tab.ChooseProjectFile(folder.File("two.rzk"));
  job.tab.GenerateProjectFile();

  // NX = NY = 2: matrices 2 to 4 lie beyond the picture and keep portal "2", the colour matched last.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<mosaic>\r\n"
      "\t<fileinfo filename=\"C:\\pictures\\tiles.bmp\"/>\r\n"
      "\t<MatrixSize xsize=\"2\" ysize=\"1\"/>\r\n"
      "\t<ElemSize exsize=\"10\" eysize=\"10\" ezsize=\"5\" dsize=\"1\"/>\r\n"
      "\t<MatrixNum Allcol=\"1\" Xcol=\"2\" Ycol=\"1\"/>\r\n"
      "\t<PortalsPallete>\r\n"
      "\t\t<portal PN=\"1\" PR=\"255\" PG=\"0\" PB=\"0\" PI=\"p1\"/>\r\n"
      "\t\t<portal PN=\"2\" PR=\"0\" PG=\"255\" PB=\"0\" PI=\"p2\"/>\r\n"
      "\t</PortalsPallete>\r\n"
      "\t<MapPallete>\r\n"
      "\t\t<map PN=\" 1\" RR=\"255\" RG=\"0\" RB=\"0\"/>\r\n"
      "\t\t<map PN=\"2\" RR=\"0\" RG=\"255\" RB=\"0\"/>\r\n"
      "\t</MapPallete>\r\n"
      "\t<MatrixPole>\r\n"
      "\t\t<Matrix number=\"1\">\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"0\" X=\"0\" NP=\" 1\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"0\" X=\"11\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t</Matrix>\r\n"
      "\t\t<Matrix number=\"2\">\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"11\" X=\"0\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"11\" X=\"11\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t</Matrix>\r\n"
      "\t\t<Matrix number=\"3\">\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"0\" X=\"22\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"0\" X=\"33\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t</Matrix>\r\n"
      "\t\t<Matrix number=\"4\">\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"11\" X=\"22\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t\t<rowx>\r\n\t\t\t\t<colx Y=\"11\" X=\"33\" NP=\"2\"/>\r\n\t\t\t</rowx>\r\n"
      "\t\t</Matrix>\r\n"
      "\t</MatrixPole>\r\n"
      "</mosaic>";
  EXPECT_EQ(ReadWholeFile(folder.File("two.rzk")), expected);
  // The flag must be down again after a success too, since a raised flag makes the next generation
  // refuse to start.
  EXPECT_FALSE(job.tab.Generating.Get());
}

// Choosing a file fills MatPath, but the target is remembered apart from it. Text typed into
// MatPath afterwards therefore neither redirects the save nor creates a second file.
TEST(DigitisationGenerationTest, SavesWhereTheDialogSaidNotWhereMatPathSays) {
  TempDir folder("matpath");
  TwoTileJob job;
  job.tab.ChooseProjectFile(folder.File("chosen.rzk"));
  EXPECT_EQ(job.tab.MatPath.Get(), folder.File("chosen.rzk"));
  job.tab.MatPath.Set(folder.File("typed.rzk"));
  job.tab.GenerateProjectFile();
  EXPECT_TRUE(FileExists(folder.File("chosen.rzk")));
  EXPECT_FALSE(FileExists(folder.File("typed.rzk")));
}

TEST(DigitisationGenerationTest, AFailedGenerationLeavesTheOldFileAsItWas) {
  struct Case {
    const char* name;
    void (*spoil)(DigitisationRig&, const std::string& folder_file);
  };
  const Case cases[] = {
      {"MXc no number", [](DigitisationRig& rig, const std::string&) { rig.tab.MXc.Set("zwei"); }},
      {"MYc 0", [](DigitisationRig& rig, const std::string&) { rig.tab.MYc.Set("0"); }},
      {"seam no number", [](DigitisationRig& rig, const std::string&) { rig.tab.MDd.Set("1 мм"); }},
      {"portal number no number",
       [](DigitisationRig& rig, const std::string&) { rig.portals.Rows.SetCell(0, 2, "два"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder("failed");
    const std::string path = folder.File("old.rzk");
    WriteFileAtomically(path, "old project");
    TwoTileJob job;
    job.tab.ChooseProjectFile(path);
    c.spoil(job, path);
    EXPECT_THROW(job.tab.GenerateProjectFile(), Error);
    EXPECT_EQ(ReadWholeFile(path), "old project");
    EXPECT_FALSE(job.tab.Generating.Get());
  }
}

// Each block builds its own job, so that a refusal has one cause and no state carries over from
// the block before.
TEST(DigitisationGenerationTest, RefusesWithoutAFileAnEmptyPaletteOrAFolderThatIsNotThere) {
  {
    TwoTileJob job;
    try {
      job.tab.GenerateProjectFile();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Не выбран файл проекта: нажмите \"Выбрать \"");
    }
  }
  {
    TempDir folder("nopalette");
    DigitisationRig rig;  // Pall has its one empty row, MosaicPalette nothing
    // Opening the picture without ExtractPalette and TakePaletteFromColours is what leaves the
    // palette empty. The sizes are typed in by hand below, so a blank size field is not what
    // raises the error.
    rig.colours.OpenPicture(PictureFromRows({{R, G}}), "a.bmp");
    rig.SetLayout("2", "1");
    rig.tab.Pxw.Set("2");
    rig.tab.Pyh.Set("1");
    rig.tab.ChooseProjectFile(folder.File("p.rzk"));
    EXPECT_THROW(rig.tab.GenerateProjectFile(), Error);
    EXPECT_FALSE(FileExists(folder.File("p.rzk")));
  }
  {
    TempDir folder("nofolder");
    TwoTileJob job;
    // Nothing creates the folder "missing", and the save must report that instead of making it.
    job.tab.ChooseProjectFile(folder.File("missing/p.rzk"));
    EXPECT_THROW(job.tab.GenerateProjectFile(), Error);
    EXPECT_FALSE(FileExists(folder.File("missing/p.rzk")));
  }
}

// A palette taken before the picture changed, or a colour without a portal, would make a project whose tiles
// are not the picture's: generation refuses and writes nothing, and the tabs say the palette is stale.
TEST(DigitisationGenerationTest, RefusesAStalePaletteAndAColourWithoutAPortal) {
  constexpr TColor B = RGBToColor(0, 0, 255);
  struct Case {
    const char* name;
    void (*spoil)(TwoTileJob&);
    const char* message;  // part of it
    bool stale;
  };
  const Case cases[] = {
      {"a reduction changed the picture after the palette was taken",
       [](TwoTileJob& job) {
         // Passing the revision read just now makes the replacement count as based on the current
         // picture, so it is accepted. The palette still holds red and green while the picture now
         // has red and blue. A failed ASSERT here would leave only the lambda, not the test.
         ASSERT_TRUE(job.colours.ReplacePicture(PictureFromRows({{R, B}}), job.colours.ImageFireRevision.Get()));
       },
       "палитра устарела: картинка изменилась", true},
      {"the palette was loaded from a stale one",
       [](TwoTileJob& job) {
         // Opening a picture does not extract its palette, so the colours tab still holds the one
         // of the first picture. Taking it into the mapping again copies the old colours and cures
         // nothing.
         job.colours.OpenPicture(PictureFromRows({{B, R}}), "other.bmp");
         job.mapping.TakePaletteFromColours();
       },
       "палитра устарела: картинка изменилась", true},
      {"a colour has no portal", [](TwoTileJob& job) { job.mapping.Pall.SetCell(1, 1, " "); },
       "цвету (0, 255, 0) пикселя 1, 0 не назначен портал", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder("stale");
    TwoTileJob job;
    job.tab.ChooseProjectFile(folder.File("stale.rzk"));
    // Checked before the spoiling, so that a stale result afterwards is known to come from the
    // case itself.
    EXPECT_FALSE(job.mapping.MosaicPaletteStale());
    c.spoil(job);
    EXPECT_EQ(job.mapping.MosaicPaletteStale(), c.stale);
    // The notice on the colours tab follows the change at once, before generation is tried. The
    // case of the unassigned portal leaves it empty: there the palette still belongs to the
    // picture.
    EXPECT_EQ(job.colours.PaletteNotice.Get(), c.stale ? kStalePaletteNotice : "");
    try {
      job.tab.GenerateProjectFile();
      ADD_FAILURE() << "generated";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("stale.rzk")));
  }
  // Taking the palette anew makes it the picture's again.
  TempDir folder("fresh");
  // The way back has an order: extracting the palette clears the notice, taking it into the
  // mapping ends the staleness there, and the portals are assigned again before generating.
  TwoTileJob job;
  job.tab.ChooseProjectFile(folder.File("fresh.rzk"));
  ASSERT_TRUE(job.colours.ReplacePicture(PictureFromRows({{G, R}}), job.colours.ImageFireRevision.Get()));
  job.colours.ExtractPalette();
  EXPECT_EQ(job.colours.PaletteNotice.Get(), "");
  job.mapping.TakePaletteFromColours();
  job.Assign({0, 1});
  EXPECT_FALSE(job.mapping.MosaicPaletteStale());
  job.tab.GenerateProjectFile();
  EXPECT_TRUE(std::filesystem::exists(folder.File("fresh.rzk")));
}

// Portals assigned for one picture, then another picture's palette taken on "Цвета" and loaded: the rows keep
// their portal texts, but a project from them would lay the sky black and the grass red. Generation and the
// preview refuse until every such row is assigned again or confirmed.
TEST(DigitisationGenerationTest, RefusesPortalsChosenForTheColoursOfAnotherPicture) {
  constexpr TColor B = RGBToColor(0, 0, 255);
  TempDir folder("other-picture");
  TwoTileJob job;
  job.SetPortals({R, G, B});
  const std::string path = folder.File("sky.rzk");
  job.tab.ChooseProjectFile(path);
  job.colours.OpenPicture(PictureFromRows({{B, R}}), "C:\\pictures\\sky.bmp");
  job.colours.ExtractPalette();
  job.mapping.TakePaletteFromColours();
  ASSERT_EQ(job.mapping.MosaicPalette(), (std::vector<TColor>{B, R}));
  ASSERT_FALSE(job.tab.PaletteStale()) << "the palette is this picture's";
  EXPECT_EQ(job.mapping.PalettePortalMap(0), " 1");
  EXPECT_EQ(job.mapping.PalettePortalMap(1), "2");
  EXPECT_THAT(job.tab.AssignedForOtherColourNotice(), ::testing::HasSubstr("(строки 1, 2)"));

  const auto refused = [&](const char* when) {
    SCOPED_TRACE(when);
    try {
      job.tab.GenerateProjectFile();
      ADD_FAILURE() << "generated";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr("Порталы назначены для других цветов"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string why;
    EXPECT_FALSE(job.tab.MosaicPreviewNow(1000, why).has_value());
    EXPECT_THAT(why, ::testing::HasSubstr("Порталы назначены для других цветов"));
  };
  refused("both rows hold other colours");
  job.mapping.AssignPortal(0, ListEntry(2));  // the sky gets the blue portal
  EXPECT_THAT(job.tab.AssignedForOtherColourNotice(), ::testing::HasSubstr("(строки 2)"));
  refused("the red row still has the green portal");

  // The operator keeps portal 2 for red, knowingly: the project is made as the rows say.
  job.mapping.ConfirmAssignments();
  EXPECT_EQ(job.tab.AssignedForOtherColourNotice(), "");
  job.tab.GenerateProjectFile();
  const std::string project = ReadWholeFile(path);
  EXPECT_THAT(project, ::testing::HasSubstr("<map PN=\"3\" RR=\"0\" RG=\"0\" RB=\"255\"/>"));
  EXPECT_THAT(project, ::testing::HasSubstr("<map PN=\"2\" RR=\"255\" RG=\"0\" RB=\"0\"/>"));
}

// A generation that ends shows both bars full; one that is refused leaves them as they stood.
TEST(DigitisationGenerationTest, ProgressBarsAreFullAtTheEndAndKeptWhenRefused) {
  TempDir folder("progress");
  TwoTileJob job;  // 2 wide at 2: NX = 2, ProgressBar1 up to round(2 / 2) + 1 = 2, rows 0 to 3
  job.tab.ChooseProjectFile(folder.File("p.rzk"));
  job.tab.GenerateProjectFile();
  EXPECT_EQ(job.tab.ProgressBar1.Min.Get(), 0);
  EXPECT_EQ(job.tab.ProgressBar1.Max.Get(), 2);
  EXPECT_EQ(job.tab.ProgressBar1.Position.Get(), 2);
  EXPECT_EQ(job.tab.ProgressBar2.Min.Get(), 0);
  EXPECT_EQ(job.tab.ProgressBar2.Max.Get(), 4);
  EXPECT_EQ(job.tab.ProgressBar2.Position.Get(), 4);

  // A refused generation leaves them as they are, here part way.
  job.tab.ProgressBar1.Position.Set(1);
  job.tab.ProgressBar2.Position.Set(3);
  job.tab.MXc.Set("x");
  EXPECT_THROW(job.tab.GenerateProjectFile(), Error);
  EXPECT_EQ(job.tab.ProgressBar1.Position.Get(), 1);
  EXPECT_EQ(job.tab.ProgressBar2.Position.Get(), 3);
}

// Generation is split in two: TakeGenerationInput reads the fields into a value, and
// GenerateAndSave works from that value alone, so it can run on another thread while the operator
// goes on typing.
TEST(DigitisationGenerationTest, OnAWorkerTheInputIsTakenBeforeAndOneGenerationRunsAtATime) {
  TempDir folder("worker");
  TwoTileJob job;
  job.tab.ChooseProjectFile(folder.File("w.rzk"));
  const GenerationInput input = job.tab.TakeGenerationInput();
  job.tab.MXc.Set("not read any more");  // typed while the worker runs

  // Atomic, because the notifications can arrive on the worker's thread.
  std::atomic<int> redraws{0};
  const int id = job.tab.ProgressBar2.Position.Subscribe([&] { redraws.fetch_add(1); });
  std::thread worker([&] { job.tab.GenerateAndSave(input); });
  // The loop keeps reading the bar and the flag while the worker writes them, which is what a data
  // race would need to show itself. The file's appearance ends the loop, but only the join below
  // means that the worker has finished.
  while (!FileExists(folder.File("w.rzk"))) {
    (void)job.tab.ProgressBar2.Position.Get();  // the window reading the bar meanwhile
    (void)job.tab.Generating.Get();
    std::this_thread::yield();
  }
  worker.join();
  // Unsubscribed after the join, when the worker can no longer notify, and before `redraws`, which
  // the callback holds by reference, goes out of scope.
  job.tab.ProgressBar2.Position.Unsubscribe(id);
  EXPECT_GT(redraws.load(), 0);
  const ProjectDocument doc = ReadProjectFile(folder.File("w.rzk"));
  // The matrix width is the 2 of the input taken earlier, although MXc has held unreadable text
  // since before the worker started.
  EXPECT_EQ(doc.Attribute(doc.FindChild(doc.Root(), "MatrixSize"), "xsize"), "2");

  job.tab.Generating.Set(true);  // as if another generation were running
  try {
    job.tab.GenerateAndSave(input);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Генерация проекта уже идёт");
  }
  // The refused call must leave the flag up, because it belongs to the generation that is running;
  // lowering it would let a third one start beside it.
  EXPECT_TRUE(job.tab.Generating.Get());
}

}  // namespace
}  // namespace rzk

namespace rzk {
namespace {

// The preview of "Оцифровка" is the project generation would write now, or says why there is none.
TEST(DigitisationMosaicPreview, IsTheProjectOfNowOrSaysWhyNot) {
  TwoTileJob job;
  std::string why;
  const std::optional<MosaicPreview> preview = job.tab.MosaicPreviewNow(100, why);
  ASSERT_TRUE(preview) << why;
  EXPECT_EQ(preview->ElementCount(), 8u);  // 2 x 2 matrices of 2 x 1
  EXPECT_EQ(preview->Image().Pixel(preview->PictureArea().left, preview->PictureArea().top), R);

  // The limit is one below the 8 elements just counted, so this is the nearest refusal to a
  // preview that fits.
  EXPECT_FALSE(job.tab.MosaicPreviewNow(7, why));
  EXPECT_EQ(why, "Мозаика из 8 элементов: предпросмотр показывает не больше 7");

  job.tab.MDy.Set("-1");
  EXPECT_FALSE(job.tab.MosaicPreviewNow(100, why));
  EXPECT_NE(why.find("Размер элемента по Y"), std::string::npos) << why;

  // Each fault is repaired before the next is made, so that every reason is the only one there is
  // to report.
  job.tab.MDy.Set("10");
  job.mapping.Pall.SetCell(1, 1, " ");
  EXPECT_FALSE(job.tab.MosaicPreviewNow(100, why));
  EXPECT_NE(why.find("не назначен портал"), std::string::npos) << why;

  job.mapping.Pall.SetCell(1, 1, "2");
  ASSERT_TRUE(job.tab.MosaicPreviewNow(100, why)) << why;
  // Both pixels are red, a colour that still has its portal, and yet the preview is refused:
  // staleness goes by the picture having changed, not by whether the old palette happens to cover
  // it.
  ASSERT_TRUE(job.colours.ReplacePicture(PictureFromRows({{R, R}}), job.colours.ImageFireRevision.Get()));
  EXPECT_FALSE(job.tab.MosaicPreviewNow(100, why));
  EXPECT_NE(why.find(kStalePaletteNotice), std::string::npos) << why;
}

}  // namespace
}  // namespace rzk
