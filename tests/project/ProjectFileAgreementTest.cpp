// The project reader reads ordinary files piece by piece on its own and hands everything else to the XML
// library. Whatever way a text goes, the result must be the library's: the same elements and attribute texts
// (an attribute named twice keeps its first place and its last text), and a refusal wherever the library
// refuses, with the library's description of the fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "base/CodePage1251.h"
#include "base/Error.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

// Names, attributes and nesting in one text, each piece preceded by its length.
void Put(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

std::string Describe(const ProjectDocument& doc) {
  std::string out;
  struct Frame {
    ProjectDocument::NodeId node;
    bool opened;
  };
  std::vector<Frame> todo{{doc.Root(), false}};
  while (!todo.empty()) {
    const Frame frame = todo.back();
    todo.pop_back();
    if (frame.opened) {
      out += '>';
      continue;
    }
    out += '<';
    Put(out, doc.Name(frame.node));
    doc.ForEachAttribute(frame.node, [&](std::string_view name, std::string_view value) {
      Put(out, name);
      Put(out, value);
    });
    todo.push_back({frame.node, true});
    std::vector<ProjectDocument::NodeId> children;
    for (auto c = doc.FirstChild(frame.node); c != ProjectDocument::kNoNode; c = doc.NextSibling(c))
      children.push_back(c);
    for (auto c = children.rbegin(); c != children.rend(); ++c) todo.push_back({*c, false});
  }
  return out;
}

void DescribeLibraryElement(pugi::xml_node node, std::string& out) {
  out += '<';
  Put(out, node.name());
  std::vector<std::pair<std::string, std::string>> attributes;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    auto same = std::find_if(attributes.begin(), attributes.end(), [&](const auto& p) { return p.first == a.name(); });
    if (same == attributes.end())
      attributes.emplace_back(a.name(), a.value());
    else
      same->second = a.value();
  }
  for (const auto& [name, value] : attributes) {
    Put(out, name);
    Put(out, value);
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) DescribeLibraryElement(child, out);
  out += '>';
}

// What the library makes of a UTF-8 text: the description of its tree, or its fault after "!". Bytes that are
// no UTF-8 are refused before the library sees them.
std::string LibraryReading(std::string text) {
  if (!IsValidUtf8(text)) return "!текст не в кодировке UTF-8";
  pugi::xml_document parsed;
  const pugi::xml_parse_result result =
      parsed.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) return std::string("!") + result.description();
  if (!parsed.document_element()) return "!no element";
  std::string out;
  DescribeLibraryElement(parsed.document_element(), out);
  return out;
}

// What our reader makes of the bytes, in the same form; from memory and from a file, which must agree.
std::string OurReading(const std::string& bytes) {
  std::string from_memory;
  try {
    from_memory = Describe(ParseProjectText(bytes, "t.rzk"));
  } catch (const Error& e) {
    from_memory = std::string("!") + e.what();
  }
  const testing::TempDir dir;
  const std::string path = dir.Write("t.rzk", bytes);
  std::string from_file;
  try {
    from_file = Describe(ReadProjectFile(path));
  } catch (const Error& e) {
    from_file = std::string("!") + e.what();
    // The message names the file it read.
    const std::size_t name = from_file.find(path);
    if (name != std::string::npos) from_file.replace(name, path.size(), "t.rzk");
  }
  EXPECT_EQ(from_memory, from_file);
  return from_memory;
}

// Both readings agree on a UTF-8 text: the same tree, or both refuse and ours gives the library's reason.
void ExpectAgreement(const std::string& text) {
  const std::string library = LibraryReading(text);
  const std::string ours = OurReading(text);
  if (library[0] == '!') {
    ASSERT_EQ(ours[0], '!') << "accepted what the library refuses (" << library << "): " << ours;
    if (library != "!no element") {
      EXPECT_THAT(ours, ::testing::HasSubstr(library.substr(1)));
    }
  } else {
    EXPECT_EQ(ours, library);
  }
}

TEST(ProjectFileAgreement, EveryConstructTheReadersMeetGivesTheLibrarysTree) {
  const std::vector<std::string> texts = {
      // as our writer writes it, and the spellings of other writers
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<m>\r\n\t<a x=\"1\" y=\"2,5\"/>\r\n\t<b/>\r\n</m>",
      "<m x = '1'\t\ny=\"\"/>",
      "<m><a></a ><b></b\t></m>",
      "<m a=\"it's\" b='say \"hi\"'/>",
      "<m a=\"a<b>c\"/>",
      "<m:n p:q=\"1\" r-s.t_u=\"2\"/>",
      "<m \xD0\x81\xD0\xBB=\"\xD0\xBA\xD0\xB0\"/>",
      // blanks in values become spaces, one for a CR LF; references keep them
      "<m a=\"l1\r\nl2\tz\rq\nr \r\r\n\"/>",
      "<m a=\"&#9;&#10;&#13;&#x9;\"/>",
      // entities and character references
      "<m a=\"&lt;&gt;&amp;&quot;&apos;\"/>",
      "<m a=\"&#65;&#x41;&#X41;&#x4a;&#x4A;&#1025;&#x10FFFF;&#128512;\"/>",
      "<m a=\"&#000065;&#x0041;\"/>",
      "<m a=\"&#0;z\"/>",
      "<m a=\"&#xD800;z\"/>",
      "<m a=\"&#1114112;z\"/>",
      "<m a=\"&#99999999999;z\"/>",
      "<m a=\"&#;&#x;&#a;&\"/>",
      "<m a=\"&amp\"/>",
      "<m a=\"&unknown;&copy;\"/>",
      "<m a=\"a & b\"/>",
      // an attribute named twice
      "<m a=\"1\" b=\"2\" a=\"3\"/>",
      "<m><x a=\"1\" a=\"22\" a=\"\"/></m>",
      // comments, instructions, text, CDATA, DOCTYPE
      "<!-- c --><?xml version=\"1.0\"?><m/>",
      "<m><!-- -- --><?pi x?><?pi?>text &bad; more</m>",
      "<!-->a--><m/>",
      "<!--a--->--><m/>",
      "<m><!- x --></m>",
      "<m><!x></m>",
      "<m><![CDATA[<b>]]></m>",
      "<m><![CDATA[x</m>",
      "<!DOCTYPE m [<!ENTITY e \"x\">]><m/>",
      "<!DOCTYPE m <m/>",
      "<m><!DOCTYPE b></m>",
      "<?pi\"x\"?><m/>",
      "<? x?><m/>",
      "<?pi",
      "<m><?pi x</m>",
      // around the root
      "text<m/>",
      "<m/>text",
      "<m/><n/>",
      "<m/></n>",
      "<m/><!-- c -->\r\n<?pi x?>\n",
      "<m/><!--",
      "<m/>\n<!-- a -->x",
      "",
      "   ",
      "<!-- nothing -->",
      "</m>",
      // faults of tags
      "<m x=\"1\"y=\"2\"/>",
      "<m x/>",
      "<m x=1/>",
      "<m 1x=\"1\"/>",
      "<1m/>",
      "< m/>",
      "<m/ >",
      "<m x=\"1\" / >",
      "<m x=\"1'/>",
      "<m x=\"1\"",
      "<m",
      "<m><n></m>",
      "<m><n/>",
      "<m></M>",
      "<m></m></m>",
      "<m></m x>",
      "<m>< n/></m>",
      "<m>]]></m>",
      "<m>&#x20;</m>",
      "<m\xFF/>",
      // a zero byte ends the text for the library
      std::string("<m/>\0zz", 7),
      std::string("<m>\0</m>", 8),
      std::string("<m a=\"\0\"/>", 10),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    ExpectAgreement(text);
  }
}

TEST(ProjectFileAgreement, Windows1251TextGivesTheTreeOfItsUtf8) {
  const std::vector<std::string> utf8_bodies = {
      "<m a=\"Ёлка\" b=\"&#8364;\"><x PI=\"Жёлтый\"/></m>",
      "<m a=\"Ёлка\"><x></y></m>",
      "<m a=\"\xD0\x81\">" + std::string(300000, ' ') + "<x b=\"Ж\"/></m>",
  };
  for (const std::string& body : utf8_bodies) {
    SCOPED_TRACE(body.substr(0, 60));
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const std::string library = LibraryReading(declaration + body);
    const std::string ours = OurReading(declaration + Utf8ToCp1251(body));
    if (library[0] == '!') {
      EXPECT_THAT(ours, ::testing::HasSubstr(library.substr(1)));
    } else {
      EXPECT_EQ(ours, library);
    }
  }
}

// The reader takes the file in pieces of some hundred kilobytes: whatever falls on the border between two pieces
// (a character of several bytes, a CR LF in a value, an entity, a tag, the end of a comment) reads as it would
// anywhere else.
TEST(ProjectFileAgreement, WhatFallsOnTheBorderOfTwoPiecesReadsTheSame) {
  const std::vector<std::string> items = {
      "<x a=\"\xD0\x81\"/>",     "<x a=\"\xE4\xB8\xAD\"/>", "<x a=\"\xF0\x9F\x98\x80\"/>",
      "<x a=\"1\r\n2\"/>",       "<x a=\"&amp;&#1025;\"/>", "<x a='1' b=\"2\"></x>",
      "<!-- -- --><?pi z?><y/>", "<x\xD0\x81 a=\"1\"/>",    "<x a=\"" + std::string(70000, 'v') + "\"/>",
      "<x a=\"\xD0\"/>",  // a cut character: the library refuses it as no UTF-8
  };
  for (const std::size_t border : {std::size_t{1} << 16, std::size_t{1} << 17, std::size_t{1} << 18}) {
    for (const std::string& item : items) {
      if (item.size() * 2 > border) continue;
      for (std::size_t back = 1; back <= 8; ++back) {
        SCOPED_TRACE(::testing::PrintToString(item.substr(0, 30)) + " ending " + std::to_string(back) +
                     " bytes after " + std::to_string(border));
        // The comment fills the text up to where the item must start.
        const std::string head = "<m>\r\n<!--";
        const std::size_t fill = border + back - item.size() - head.size() - 3;
        const std::string text = head + std::string(fill, '.') + "-->" + item + "\r\n</m>";
        const std::string library = LibraryReading(text);
        const std::string ours = OurReading(text);
        if (library[0] == '!') {
          EXPECT_EQ(ours[0], '!');
        } else {
          EXPECT_EQ(ours, library);
        }
      }
    }
  }
}

// Single-byte faults all over a small project: each mutant reads as the library reads it.
TEST(ProjectFileAgreement, DamagedProjectsReadAsTheLibraryReadsThem) {
  const std::string project =
      "<?xml version=\"1.0\"?>\r\n<mosaic>\r\n\t<fileinfo filename=\"C:\\a &amp; b.bmp\"/>\r\n"
      "\t<PortalsPallete>\r\n\t\t<portal PN=\"1\" PR=\"200\" PI=\"\xD0\x81&#8364;\"/>\r\n\t</PortalsPallete>\r\n"
      "\t<!-- note -->\r\n\t<MatrixPole>\r\n\t\t<Matrix number='1'>\r\n\t\t\t<rowx>\r\n"
      "\t\t\t\t<colx Y=\"0\" X=\"0\" NP=\"1\"/>\r\n\t\t\t\t<colx Y=\"10,5\" X=\"0\" NP=\"2\"/>\r\n"
      "\t\t\t</rowx>\r\n\t\t</Matrix>\r\n\t</MatrixPole>\r\n</mosaic>";
  const std::string bytes = "<>\"'&#;/!?-=x:\r\n\t ]\xD0";
  std::mt19937 random(33);
  for (int round = 0; round < 1500; ++round) {
    std::string text = project;
    const std::size_t at = random() % text.size();
    const char byte = bytes[random() % bytes.size()];
    switch (random() % 3) {
      case 0:
        text[at] = byte;
        break;
      case 1:
        text.insert(at, 1, byte);
        break;
      default:
        text.erase(at, 1);
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    ExpectAgreement(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace rzk
