/*
 * Checks the way back from a stored project: LoadProjectDocument takes header texts, portals and
 * matrices out of a parsed document, and ProjectTab.OpenProject shows the result in the tab. Most
 * inputs start as a MosaicSpec with a few fields changed, which MakeMosaic turns into a document
 * and MosaicText into file text. The fixture keeps two differing project files, so that a second
 * open can be told apart from what the first one left. Refused opens are checked for leaving the
 * earlier project in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Error.h"
#include "form/ProjectTab.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectLoading.h"
#include "support/Mosaic.h"

namespace rzk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Uses the project writer, so the text these tests parse or damage has the form the program itself
// writes.
std::string MosaicText(const testing::MosaicSpec& spec) { return ProjectFileText(testing::MakeMosaic(spec)); }

TEST(ProjectLoading, TakesHeaderPortalsAndMatrices) {
  testing::MosaicSpec spec;
  spec.exsize = "2,5";
  spec.eysize = " 3";
  // Blanks around portal numbers and colour parts must not disturb the integers: "7 " is read as 7
  // and " 3 " as 3.
  spec.portals = {{" 1", "255", "0", "0", "a"}, {"7 ", " 1", "2 ", " 3 ", "b"}};
  spec.matrices = {{{"1"}}, {{"2"}}, {{"1"}}};
  const auto project = LoadProjectDocument(testing::MakeMosaic(spec), "t.rzk");
  EXPECT_EQ(project->filename, "C:\\pic.bmp");
  EXPECT_EQ(project->xsize, "2");
  EXPECT_EQ(project->ysize, "3");
  EXPECT_EQ(project->exsize, "2,5");
  // Header sizes stay as text with their blank, unlike the portal values below, which are parsed.
  EXPECT_EQ(project->eysize, " 3");
  EXPECT_EQ(project->ezsize, "5");
  EXPECT_EQ(project->dsize, "1");
  EXPECT_THAT(project->portal_numbers, ElementsAre(1, 7));
  EXPECT_THAT(project->portal_colors, ElementsAre(RGBToColor(255, 0, 0), RGBToColor(1, 2, 3)));
  EXPECT_THAT(project->matrix_numbers, ElementsAre("1", "2", "3"));
}

TEST(ProjectLoading, MissingAttributesReadAsEmptyOrZero) {
  // The root and entry names differ from the usual ones and the sections come in another order, so
  // the loader must depend on neither.
  const auto project =
      LoadProjectDocument(ParseProjectText("<m><MatrixPole><q/></MatrixPole><ElemSize/><MatrixSize/><fileinfo/>"
                                           "<PortalsPallete><any PN=\"4\"/></PortalsPallete></m>",
                                           "t.rzk"),
                          "t.rzk");
  EXPECT_EQ(project->filename, "");
  EXPECT_EQ(project->xsize, "");
  EXPECT_THAT(project->portal_numbers, ElementsAre(4));
  // Colour attributes that are absent count as 0 and give black, whereas an attribute that is
  // present but empty is refused.
  EXPECT_THAT(project->portal_colors, ElementsAre(RGBToColor(0, 0, 0)));
  EXPECT_THAT(project->matrix_numbers, ElementsAre(""));
}

TEST(ProjectLoading, RefusesAProjectWithAMissingSectionOrABadInteger) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> message_parts;
  };
  std::vector<Case> cases;
  for (const char* section : {"fileinfo", "MatrixSize", "ElemSize", "MatrixPole", "PortalsPallete"}) {
    std::string text = MosaicText({});
    // "<fileinfo" becomes "<Notfileinfo", and the closing tag is changed with it so that the text
    // still parses. A section without a closing tag just skips that step.
    for (const std::string& tag : {std::string("<") + section, std::string("</") + section}) {  // renamed away
      const std::size_t at = text.find(tag);
      if (at != std::string::npos)
        text.replace(at, tag.size(), tag.substr(0, tag.size() - std::strlen(section)) + "Not" + section);
    }
    cases.push_back({section, text, {"t.rzk", "нет раздела", section}});
  }
  for (const char* attribute : {"PN", "PR", "PG", "PB"}) {
    testing::MosaicSpec spec;
    // The second portal is spoiled because the message counts entries from 1 and has to say 2.
    testing::PortalRow& second = spec.portals[1];
    (std::string(attribute) == "PN"   ? second.PN
     : std::string(attribute) == "PR" ? second.PR
     : std::string(attribute) == "PG" ? second.PG
                                      : second.PB) = "1x";
    cases.push_back({attribute,
                     MosaicText(spec),
                     {"элемент 2 раздела PortalsPallete", std::string("атрибут ") + attribute,
                      "'1x' не является правильным целым числом"}});
  }
  // An empty text is not the same as an absent attribute: it counts as a bad integer, and the
  // message shows it as ''.
  testing::MosaicSpec empty_number;
  empty_number.portals[0].PR = "";
  cases.push_back({"empty integer", MosaicText(empty_number), {"элемент 1", "атрибут PR", "''"}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The name goes to both calls, since an error from parsing or from loading may have to tell
      // which file it concerns.
      LoadProjectDocument(ParseProjectText(c.text, "t.rzk"), "t.rzk");
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      for (const std::string& part : c.message_parts) EXPECT_THAT(e.what(), HasSubstr(part));
    }
  }
}

TEST(ProjectLoading, IgnoresWhatItNeverReads) {
  testing::MosaicSpec spec;
  spec.maps = {{"no number", "x", "y", "z"}};
  std::string text = MosaicText(spec);
  // The searched text is 10 characters long, so exactly the attribute is replaced. Neither Allcol
  // nor the map palette is parsed on loading, so nonsense there is no reason to refuse.
  text.replace(text.find("Allcol=\"1\""), 10, "Allcol=\"?\"");
  const auto project = LoadProjectDocument(ParseProjectText(text, "t.rzk"), "t.rzk");
  EXPECT_EQ(project->matrices.size(), 1u);
}

// GoogleTest builds a new fixture object for each test, so both files and the tab start afresh and
// nothing carries over.
class ProjectTabOpen : public ::testing::Test {
 protected:
  // The lambda is called on the spot, because a member initialiser needs one expression and the
  // spec takes several statements.
  testing::TempFile first_{"first.rzk", MosaicText([] {
                             testing::MosaicSpec spec;
                             spec.filename = "C:\\first.bmp";
                             spec.matrices = {{{"1", "2"}}, {{"2", "2"}}};
                             return spec;
                           }())};
  // Sizes, portals and matrix count differ from the first file, so a value left over from the
  // other project would be noticed.
  testing::TempFile second_{"second.rzk", MosaicText([] {
                              testing::MosaicSpec spec;
                              spec.filename = "D:\\second & more.bmp";
                              spec.xsize = "4";
                              spec.exsize = "7";
                              spec.portals = {{"3", "1", "1", "1", "c"}};
                              spec.matrices = {{{"3"}}, {{"3"}}, {{"3"}}};
                              return spec;
                            }())};
  // Declared before tab_, which is built from it: members are initialised in the order of their
  // declaration.
  MotionSettings axes;
  ProjectTab tab_{axes};
};

TEST_F(ProjectTabOpen, OpenFillsTheTabAndEveryOpenAddsAMemoLine) {
  tab_.OpenProject(first_.path());
  EXPECT_THAT(tab_.MatrixList.Items(), ElementsAre("Матрица номер: 1", "Матрица номер: 2"));
  // Opening a project selects no matrix; the user has to pick one.
  EXPECT_EQ(tab_.MatrixList.ItemIndex(), -1);
  EXPECT_EQ(tab_.KXS.Get(), "2");
  EXPECT_EQ(tab_.KYS.Get(), "3");
  EXPECT_EQ(tab_.EX.Get(), "10");
  EXPECT_EQ(tab_.EZ.Get(), "5");
  EXPECT_THAT(tab_.ProjectPortalNumbers(), ElementsAre(1, 2));

  tab_.OpenProject(second_.path());
  // The memo grows by one line per open below its title, while the matrix list and the size fields
  // are replaced.
  EXPECT_THAT(tab_.Memo3.Lines(), ElementsAre("Информация о проекте", "Файл изображения: C:\\first.bmp",
                                              "Файл изображения: D:\\second & more.bmp"));
  EXPECT_EQ(tab_.MatrixList.Count(), 3);
  EXPECT_EQ(tab_.KXS.Get(), "4");
  EXPECT_EQ(tab_.EX.Get(), "7");
  EXPECT_THAT(tab_.ProjectPortalNumbers(), ElementsAre(3));
}

TEST_F(ProjectTabOpen, OpeningLeavesTheMatrixChoiceOfThePreviousProject) {
  tab_.OpenProject(first_.path());
  tab_.MatrixList.SetItemIndex(0);
  tab_.ChooseMatrix();
  tab_.WorkAllMatrixPortals();
  // Moves off the start position, so that a reset by the next open would show.
  tab_.Work.ElementIndex.Set(1);

  tab_.OpenProject(second_.path());
  // The second project knows just portal 3, so 1 and 2 here still come from the matrix chosen
  // earlier. The work elements and their index stay as well.
  EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("1", "2"));
  EXPECT_THAT(tab_.XMLSP.Items(), ElementsAre("1", "2"));
  EXPECT_EQ(tab_.Work.ElementCount(), 2u);
  EXPECT_EQ(tab_.Work.ElementIndex.Get(), 1);
}

TEST_F(ProjectTabOpen, AFailedOpenChangesNothing) {
  tab_.OpenProject(first_.path());
  tab_.MatrixList.SetItemIndex(1);
  tab_.ChooseMatrix();
  tab_.Work.ElementIndex.Set(1);
  // Kept to compare with after each failed open: the tab must still hold this project and not a
  // reloaded one.
  const auto project = tab_.Project();

  std::string broken = MosaicText({});
  // Still well-formed XML with its sections in place, so this one fails late, when the portal
  // colours are converted.
  broken.replace(broken.find("PR=\"0\""), 6, "PR=\"z\"");
  const std::vector<std::pair<const char*, std::string>> bad_files = {
      {"not xml", "<mosaic><fileinfo></mosaic>"},
      {"section missing", "<mosaic><fileinfo filename=\"x\"/></mosaic>"},
      {"bad integer", broken},
  };
  testing::TempFile missing("missing.rzk");
  std::vector<std::string> paths = {missing.path()};
  // The pointers keep the files in existence until the loop below has tried their paths.
  std::vector<std::unique_ptr<testing::TempFile>> files;
  for (const auto& [name, text] : bad_files) {
    files.push_back(std::make_unique<testing::TempFile>(std::string(name) + ".rzk", text));
    paths.push_back(files.back()->path());
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_THROW(tab_.OpenProject(path), Error);
    EXPECT_EQ(tab_.Project(), project);
    EXPECT_THAT(tab_.MatrixList.Items(), ElementsAre("Матрица номер: 1", "Матрица номер: 2"));
    EXPECT_EQ(tab_.MatrixList.ItemIndex(), 1);
    EXPECT_EQ(tab_.Memo3.Count(), 2u);
    EXPECT_EQ(tab_.KXS.Get(), "2");
    EXPECT_EQ(tab_.Work.ElementIndex.Get(), 1);
    // The second matrix holds portal 2 twice, yet the list names it once.
    EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("2"));
  }
  // The previous project is still fully usable.
  tab_.MatrixList.SetItemIndex(0);
  tab_.ChooseMatrix();
  EXPECT_THAT(tab_.XMLP.Items(), ElementsAre("1", "2"));
}

TEST_F(ProjectTabOpen, OpenIsRefusedWhileARunIsActive) {
  tab_.OpenProject(first_.path());
  // The flag alone blocks opening, so no real run has to be started here.
  tab_.Work.RunActive.Set(true);
  try {
    tab_.OpenProject(second_.path());
    ADD_FAILURE() << "opened during a run";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("Стоп"));
  }
  EXPECT_EQ(tab_.MatrixList.Count(), 2);
  EXPECT_EQ(tab_.Memo3.Count(), 2u);
  // With the flag cleared the same file opens, which shows that the refusal came from the run and
  // not from the project.
  tab_.Work.RunActive.Set(false);
  tab_.OpenProject(second_.path());
  EXPECT_EQ(tab_.MatrixList.Count(), 3);
}

}  // namespace
}  // namespace rzk
