/*
 * Checks the text made from a project document down to its bytes, and then the saving of that text
 * to disk. The cases build a document in memory and pass it to ProjectFileText; expected lines are
 * kept in UTF-8 and converted to Windows-1251 just before the comparison. SmallProject and
 * kSmallProjectLines are two halves of one fixture, so a change to an element, attribute or order
 * in one needs the same change in the other. The saving case holds WriteProjectFile to whatever
 * ProjectFileText gives for the same document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Mosaic.h"
#include "base/CodePage1251.h"
#include "base/Error.h"
#include "base/FileIO.h"
#include "project/ProjectFileWriter.h"

namespace rzk {
namespace {

// CR LF goes between lines and not after the last, because the expected file ends right at its
// closing tag: {"a", "b"} gives a, CR, LF, b.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// A small project as generation makes it: texts as typed, an empty portal palette, one 2 x 3 matrix.
ProjectDocument SmallProject() {
  ProjectDocument doc("mosaic");
  const auto root = doc.Root();
  doc.SetAttribute(doc.AppendChild(root, "fileinfo"), "filename", "C:\\Мои & рисунки\\pic.bmp");
  const auto size = doc.AppendChild(root, "MatrixSize");
  doc.SetAttribute(size, "xsize", "2");
  doc.SetAttribute(size, "ysize", "3");
  const auto elem = doc.AppendChild(root, "ElemSize");
  doc.SetAttribute(elem, "exsize", "2,5");
  doc.SetAttribute(elem, "eysize", " 10");
  doc.SetAttribute(elem, "ezsize", "5");
  doc.SetAttribute(elem, "dsize", "0,5");
  const auto num = doc.AppendChild(root, "MatrixNum");
  doc.SetAttribute(num, "Allcol", "1");
  doc.SetAttribute(num, "Xcol", "2");
  doc.SetAttribute(num, "Ycol", "3");
  doc.AppendChild(root, "PortalsPallete");
  const auto maps = doc.AppendChild(root, "MapPallete");
  const auto map = doc.AppendChild(maps, "map");
  doc.SetAttribute(map, "PN", " 1");
  doc.SetIntAttribute(map, "RR", 255);
  doc.SetIntAttribute(map, "RG", 0);
  doc.SetIntAttribute(map, "RB", 0);
  const auto matrix = doc.AppendChild(doc.AppendChild(root, "MatrixPole"), "Matrix");
  doc.SetIntAttribute(matrix, "number", 1);
  for (int i = 0; i < 2; ++i) {
    const auto row = doc.AppendChild(matrix, "rowx");
    for (int j = 0; j < 3; ++j) {
      const auto colx = doc.AppendChild(row, "colx");
      doc.SetIntAttribute(colx, "Y", 3 * i);
      doc.SetIntAttribute(colx, "X", 3 * j);
      doc.SetAttribute(colx, "NP", " 1");
    }
  }
  return doc;
}

// Raw strings cannot hold a \t escape, so the indent is a literal of its own that the compiler
// joins to the tag after it. A comma after the tabs would split one line into two.
const std::vector<std::string> kSmallProjectLines = {
    R"(<?xml version="1.0" encoding="windows-1251"?>)",
    R"(<mosaic>)",
    "\t"
    R"(<fileinfo filename="C:\Мои &amp; рисунки\pic.bmp"/>)",
    "\t"
    R"(<MatrixSize xsize="2" ysize="3"/>)",
    "\t"
    R"(<ElemSize exsize="2,5" eysize=" 10" ezsize="5" dsize="0,5"/>)",
    "\t"
    R"(<MatrixNum Allcol="1" Xcol="2" Ycol="3"/>)",
    "\t"
    R"(<PortalsPallete/>)",
    "\t"
    R"(<MapPallete>)",
    "\t\t"
    R"(<map PN=" 1" RR="255" RG="0" RB="0"/>)",
    "\t"
    R"(</MapPallete>)",
    "\t"
    R"(<MatrixPole>)",
    "\t\t"
    R"(<Matrix number="1">)",
    "\t\t\t"
    R"(<rowx>)",
    "\t\t\t\t"
    R"(<colx Y="0" X="0" NP=" 1"/>)",
    "\t\t\t\t"
    R"(<colx Y="0" X="3" NP=" 1"/>)",
    "\t\t\t\t"
    R"(<colx Y="0" X="6" NP=" 1"/>)",
    "\t\t\t"
    R"(</rowx>)",
    "\t\t\t"
    R"(<rowx>)",
    "\t\t\t\t"
    R"(<colx Y="3" X="0" NP=" 1"/>)",
    "\t\t\t\t"
    R"(<colx Y="3" X="3" NP=" 1"/>)",
    "\t\t\t\t"
    R"(<colx Y="3" X="6" NP=" 1"/>)",
    "\t\t\t"
    R"(</rowx>)",
    "\t\t"
    R"(</Matrix>)",
    "\t"
    R"(</MatrixPole>)",
    R"(</mosaic>)",
};

TEST(ProjectFileWriter, WritesTheExactLayoutInWindows1251) {
  const std::string text = ProjectFileText(SmallProject());
  EXPECT_EQ(text, Utf8ToCp1251(Lines(kSmallProjectLines)));
  // The Cyrillic of the path is single-byte Windows-1251: "Мои" is CC EE E8.
  EXPECT_NE(text.find("C:\\\xCC\xEE\xE8 &amp; "), std::string::npos);
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(text.substr(text.size() - 9), "</mosaic>");
}

TEST(ProjectFileWriter, MatrixOfTwoRowsOfThreeTakesTwelveLines) {
  const std::string text = ProjectFileText(SmallProject());
  // The blank after Matrix keeps the search from stopping at MatrixSize, MatrixNum or MatrixPole,
  // which come earlier.
  const std::size_t start = text.find("<Matrix ");
  const std::size_t end = text.find("</Matrix>");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string block = text.substr(start, end - start);
  // The block stops just before the closing tag, so it holds 11 line ends: one for Matrix, then an
  // opening, three colx and a closing for each of two rows, 1 + 2 * 5. The closing tag's own line
  // makes 12.
  EXPECT_EQ(std::count(block.begin(), block.end(), '\n') + 1, 12);
}

TEST(ProjectFileWriter, EscapesTheMarkupCharactersAndTheBlanksThatReadingFolds) {
  struct Case {
    std::string value;
    std::string written;  // bytes between the quotes
  };
  // An ampersand is escaped even where the value looks escaped already. The last value is split
  // into two literals because \xFF followed directly by b would be read as one longer hex escape.
  const std::vector<Case> cases = {
      {"a\"b", "a&quot;b"},
      {"a&b", "a&amp;b"},
      {"<x>", "&lt;x&gt;"},
      {"a\tb\r\nc", "a&#9;b&#13;&#10;c"},  // a reader turns these into blanks when they are written plain
      {"it's", "it's"},
      {"Жёлтый", "\xC6\xB8\xEB\xF2\xFB\xE9"},
      {"€ №", "\x88 \xB9"},
      {"&amp;", "&amp;amp;"},
      {"", ""},
      {"中", "&#20013;"},  // outside the code page: a character reference, nothing lost
      {"a\xFF"
       "b",
       "a&#65533;b"},  // not UTF-8
  };
  for (const Case& c : cases) {
    ProjectDocument doc("r");
    doc.SetAttribute(doc.Root(), "v", c.value);
    EXPECT_EQ(ProjectFileText(doc), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r v=\"" + c.written + "\"/>")
        << c.value;
  }
}

TEST(ProjectFileWriter, AttributesKeepTheOrderInWhichTheyWereFirstSet) {
  ProjectDocument doc("r");
  doc.SetAttribute(doc.Root(), "b", "1");
  doc.SetAttribute(doc.Root(), "a", "2");
  // Setting b again replaces its value in place; were it removed and appended, a would come out
  // first.
  doc.SetIntAttribute(doc.Root(), "b", -3);
  EXPECT_EQ(ProjectFileText(doc), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r b=\"-3\" a=\"2\"/>");
}

TEST(ProjectFileWriter, SavesThroughATemporaryFileAndReportsFailures) {
  testing::TempFile file("writer.rzk", "old contents");
  WriteProjectFile(SmallProject(), file.path());
  EXPECT_EQ(ReadWholeFile(file.path()), ProjectFileText(SmallProject()));

  // The path hangs off a file name in a fresh folder, so its parent folder cannot exist; the write
  // must throw and leave no file.
  const std::string nowhere = file.path() + ".missing-folder/project.rzk";
  EXPECT_THROW(WriteProjectFile(SmallProject(), nowhere), Error);
  EXPECT_FALSE(FileExists(nowhere));
}

}  // namespace
}  // namespace rzk
