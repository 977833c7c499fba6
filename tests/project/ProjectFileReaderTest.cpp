/*
 * Checks that project files survive the way from ProjectDocument through ProjectFileText to bytes
 * and back through ParseProjectText. The reader also has to take XML that other programs write, in
 * several encodings and spellings, and to say what is wrong and where when the text is unusable.
 * Nodes are compared by NodeId, which works because writer and reader number them in the same
 * order. Two tests use extreme nesting to keep reading and writing free of recursion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Mosaic.h"
#include "base/CodePage1251.h"
#include "base/Error.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"

namespace rzk {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> ChildNames(const ProjectDocument& doc, ProjectDocument::NodeId node) {
  std::vector<std::string> names;
  for (auto c = doc.FirstChild(node); c != ProjectDocument::kNoNode; c = doc.NextSibling(c))
    names.emplace_back(doc.Name(c));
  return names;
}

TEST(ProjectFileReader, ReadsBackWhatTheWriterWrote) {
  testing::MosaicSpec spec;
  // XML parsers turn a raw tab or line break in an attribute into a space, so these come back
  // intact only if the writer stores them as character references. The ampersand, quotes and angle
  // brackets need escaping as well.
  spec.filename = "C:\\Мои & \"рисунки\"\\<pic>\t\r\n.bmp";  // tab and line breaks: a Linux file name may hold them
  // The leading blank of " 3" must not be trimmed, and the name mixes Cyrillic with a character
  // that Windows-1251 lacks.
  spec.portals.push_back({" 3", "1", "2", "3", "Жёлтый 中"});
  const ProjectDocument written = testing::MakeMosaic(spec);
  const ProjectDocument read = ParseProjectText(ProjectFileText(written), "t.rzk");

  // This has to stop the test on failure, because the loop below uses the ids of one document to
  // look into the other.
  ASSERT_EQ(read.NodeCount(), written.NodeCount());
  EXPECT_EQ(read.Name(read.Root()), "mosaic");
  EXPECT_THAT(ChildNames(read, read.Root()), ::testing::ElementsAre("fileinfo", "MatrixSize", "ElemSize", "MatrixNum",
                                                                    "PortalsPallete", "MapPallete", "MatrixPole"));
  EXPECT_EQ(read.Attribute(read.FindChild(read.Root(), "fileinfo"), "filename"), spec.filename);
  const auto portals = read.FindChild(read.Root(), "PortalsPallete");
  EXPECT_EQ(read.Attribute(read.Child(portals, 2), "PN"), " 3");
  EXPECT_EQ(read.Attribute(read.Child(portals, 2), "PI"), "Жёлтый 中");
  // Every node and attribute arrives in order.
  for (ProjectDocument::NodeId id = 0; id < written.NodeCount(); ++id) {
    std::vector<std::string> a, b;
    // Joining name and value into one string lets a single comparison check names, values and
    // order together.
    written.ForEachAttribute(
        id, [&](std::string_view n, std::string_view v) { a.push_back(std::string(n) + "=" + std::string(v)); });
    read.ForEachAttribute(
        id, [&](std::string_view n, std::string_view v) { b.push_back(std::string(n) + "=" + std::string(v)); });
    EXPECT_EQ(a, b) << "node " << id;
  }
}

// The same small tree in several spellings that any XML writer might produce.
TEST(ProjectFileReader, AcceptsAnyWellFormedSpellingOfTheTree) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string root;
  };
  const std::string body_1251 = Utf8ToCp1251("<p a=\"Ёлка\">\n  <x n=' 1'></x>\n  <y/>\n</p>");
  // The spellings differ in quotes, declaration, encoding, blanks and empty-element form but must
  // give the same tree. Text, CDATA, comments and instructions leave no nodes behind. In the case
  // with references, &#1025; is Ё and &#x43B; is л, so numeric references are resolved in decimal
  // and in hexadecimal.
  const std::vector<Case> cases = {
      {"windows-1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + body_1251, "p"},
      {"encoding name in capitals", "<?xml version='1.0' encoding='WINDOWS-1251'?>" + body_1251, "p"},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p a=\"Ёлка\"><x n=\" 1\"/><y/></p>", "p"},
      {"no declaration", "<p a=\"Ёлка\"><x n=\" 1\"/><y/></p>", "p"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF<p a=\"Ёлка\"><x n=\" 1\"/><y/></p>", "p"},
      {"comments, text and instructions between elements",
       "<?xml version=\"1.0\"?><!-- made by hand --><?pi x?><p a=\"&#1025;&#x43B;ка\">text<x n=\" 1\"/>"
       "<![CDATA[raw]]><!-- c --><y></y>tail</p>",
       "p"},
      {"other root name and CR LF with spaces", "<project a=\"Ёлка\">\r\n    <x n=\" 1\"/>\r\n    <y/>\r\n</project>",
       "project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProjectDocument doc = ParseProjectText(c.bytes, "t.rzk");
    EXPECT_EQ(doc.Name(doc.Root()), c.root);
    EXPECT_EQ(doc.Attribute(doc.Root(), "a"), "Ёлка");
    EXPECT_THAT(ChildNames(doc, doc.Root()), ::testing::ElementsAre("x", "y"));
    EXPECT_EQ(doc.Attribute(doc.Child(doc.Root(), 0), "n"), " 1");
  }
}

TEST(ProjectFileReader, ElementsWithManyAttributesKeepEveryOneInOrder) {
  // Few attributes are scanned, many are indexed by name: both must give the same answers.
  for (const int count : {2, 8, 9, 100, 20000}) {
    SCOPED_TRACE(count);
    std::string bytes = "<p>";
    // Both elements use the same names with different values, i * 2 + element: a7 is 14 in the
    // first and 15 in the second. A lookup that strays into the other element's attributes is
    // caught by that.
    for (const int element : {0, 1}) {
      bytes += "<x";
      for (int i = 0; i < count; ++i)
        bytes += " a" + std::to_string(i) + "=\"" + std::to_string(i * 2 + element) + "\"";
      bytes += "/>";
    }
    bytes += "</p>";
    ProjectDocument doc = ParseProjectText(bytes, "t.rzk");
    for (const int element : {0, 1}) {
      const ProjectDocument::NodeId x = doc.Child(doc.Root(), static_cast<std::size_t>(element));
      for (const int i : {0, count / 2, count - 1})
        EXPECT_EQ(doc.Attribute(x, "a" + std::to_string(i)), std::to_string(i * 2 + element)) << i;
      // This is the first number not in use, so a search that runs past the end of the element
      // would show here.
      EXPECT_FALSE(doc.FindAttribute(x, "a" + std::to_string(count)));
      EXPECT_FALSE(doc.FindAttribute(x, "b"));
      int seen = 0;
      bool in_order = true;
      doc.ForEachAttribute(x, [&](std::string_view name, std::string_view) {
        // Names are checked against a running number, so a skipped, doubled or swapped attribute
        // clears the flag.
        in_order = in_order && name == "a" + std::to_string(seen);
        ++seen;
      });
      EXPECT_EQ(seen, count);
      EXPECT_TRUE(in_order);
    }
    // Setting an attribute again replaces its value where it stands; a new one goes to the end.
    const ProjectDocument::NodeId x = doc.Child(doc.Root(), 0);
    // Setting the last attribute before the first shows that neither change moves its neighbours
    // or spoils later lookups.
    doc.SetAttribute(x, "a" + std::to_string(count - 1), "new");
    doc.SetAttribute(x, "a0", "first");
    doc.SetAttribute(x, "z", "last");
    EXPECT_EQ(doc.Attribute(x, "a" + std::to_string(count - 1)), "new");
    EXPECT_EQ(doc.Attribute(x, "a0"), "first");
    EXPECT_EQ(doc.Attribute(x, "z"), "last");
    std::vector<std::string> names;
    doc.ForEachAttribute(x, [&](std::string_view name, std::string_view) { names.emplace_back(name); });
    // Of the three calls, only the one for "z" may add an attribute, hence count + 1.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(count) + 1);
    EXPECT_EQ(names.front(), "a0");
    EXPECT_EQ(names.back(), "z");
  }
}

TEST(ProjectFileReader, ReadsUtf16WithByteOrderMark) {
  const std::string utf8 = "<p a=\"Ёлка\"><x/></p>";
  // FF FE is the byte-order mark of little-endian UTF-16.
  std::string utf16 = "\xFF\xFE";
  // UTF-16LE of the text (all characters are in the Basic Multilingual Plane).
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned code = static_cast<unsigned char>(utf8[i]);
    // A byte from C0 up is taken as the start of a two-byte sequence: Ё is D0 81, which gives (10
    // << 6) | 01 = 401 in hex. This covers codes up to 7FF, so a character of three UTF-8 bytes in
    // the sample text would need another branch.
    if (code >= 0xC0) {
      code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      i += 2;
    } else {
      ++i;
    }
    // The low byte goes first: 401 is written as 01 04.
    utf16 += static_cast<char>(code & 0xFF);
    utf16 += static_cast<char>(code >> 8);
  }
  const ProjectDocument doc = ParseProjectText(utf16, "t.rzk");
  EXPECT_EQ(doc.Attribute(doc.Root(), "a"), "Ёлка");
  EXPECT_EQ(doc.ChildCount(doc.Root()), 1u);
}

TEST(ProjectFileReader, RefusesWhatIsNoProjectTextWithWhatAndWhere) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> message_parts;
  };
  const std::vector<Case> cases = {
      {"mismatched tags",
       "<?xml version=\"1.0\"?>\r\n<a>\r\n<b></c>\r\n</a>",
       {"t.rzk", "не является правильным XML", "строка 3"}},
      {"unclosed root", "<a><b/>", {"не является правильным XML"}},
      {"empty file", "", {"t.rzk"}},
      {"only a comment", "<!-- nothing -->", {"t.rzk"}},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><a/>", {"koi8-r", "не поддерживается"}},
      {"Windows-1251 bytes declared as UTF-8",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a v=\"" + Utf8ToCp1251("Ёлка") + "\"/>",
       {"UTF-8", "строка 2, позиция 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseProjectText(c.bytes, "t.rzk");
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      for (const std::string& part : c.message_parts) EXPECT_THAT(e.what(), HasSubstr(part));
    }
  }
}

TEST(ProjectFileReader, ReportsAFileThatCannotBeRead) {
  // Nothing is written to this path, so opening it has to fail.
  const testing::TempFile missing("no-such-project.rzk");
  EXPECT_THROW(ReadProjectFile(missing.path()), Error);
}

TEST(ProjectFileReader, DeepNestingNeedsNoDeepStack) {
  // With one call frame per level, this depth could exhaust the stack, so the reader has to keep
  // track of open elements itself. Destroying the document must manage the depth as well.
  constexpr int kDepth = 100000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<e>";
  for (int i = 0; i < kDepth; ++i) text += "</e>";
  const ProjectDocument doc = ParseProjectText(text, "deep.xml");
  // The first <e> is the root, so the node count equals the depth and kDepth - 1 steps down reach
  // the innermost element.
  ASSERT_EQ(doc.NodeCount(), static_cast<std::size_t>(kDepth));
  ProjectDocument::NodeId node = doc.Root();
  for (int level = 1; level < kDepth; ++level) node = doc.FirstChild(node);
  EXPECT_EQ(doc.ChildCount(node), 0u);
}

TEST(ProjectFileWriter, DeepNestingNeedsNoDeepStack) {
  // Smaller than in the reader test because indentation makes the text grow with the square of the
  // depth: 3000 levels already need about nine million tabs.
  constexpr std::size_t kDepth = 3000;
  ProjectDocument doc("e");
  ProjectDocument::NodeId node = doc.Root();
  for (std::size_t level = 1; level < kDepth; ++level) node = doc.AppendChild(node, "e");
  const std::string text = ProjectFileText(doc);
  // The innermost element is empty and closes itself behind kDepth - 1 tabs; the closing tag of
  // its parent follows with one tab less.
  EXPECT_NE(text.find("\r\n" + std::string(kDepth - 1, '\t') + "<e/>\r\n" + std::string(kDepth - 2, '\t') + "</e>"),
            std::string::npos);
  // The root's closing tag has no indent, and no line end follows it.
  EXPECT_EQ(text.substr(text.size() - 6), "\r\n</e>");
}

}  // namespace
}  // namespace rzk
