#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "project/ProjectDocument.h"

namespace rzk {
namespace {

// The document as plain lists: per node, its attributes in order, a second setting replacing the text in place.
using Attributes = std::vector<std::pair<std::string, std::string>>;

void SetInModel(Attributes& node, const std::string& name, const std::string& value) {
  for (auto& [n, v] : node) {
    if (n == name) {
      v = value;
      return;
    }
  }
  node.emplace_back(name, value);
}

Attributes Read(const ProjectDocument& doc, ProjectDocument::NodeId node) {
  Attributes out;
  doc.ForEachAttribute(node, [&](std::string_view n, std::string_view v) { out.emplace_back(n, v); });
  return out;
}

// Settings in any order across nodes move an element's attributes about (in place, at the end, anew after the
// others): whatever happens, every node keeps its attributes in the order first set, with the last texts.
TEST(ProjectDocument, AttributesSetInAnyOrderKeepTheirPlacesAndLastTexts) {
  std::mt19937 random(7);
  ProjectDocument doc("root");
  std::vector<ProjectDocument::NodeId> nodes{doc.Root()};
  std::vector<Attributes> model(1);
  const std::vector<std::size_t> lengths = {0, 1, 3, 5, 127, 128, 300, 20000, 300000};
  for (int step = 0; step < 3000; ++step) {
    const int what = static_cast<int>(random() % 10);
    if (what == 0 || nodes.size() < 3) {
      // A new element, with attributes given at once, some named twice.
      std::vector<std::string> texts;
      std::vector<ProjectDocument::AttributeText> given;
      const std::size_t count = random() % 12;
      texts.reserve(count * 2);
      for (std::size_t k = 0; k < count; ++k) {
        texts.push_back("a" + std::to_string(random() % 10));
        texts.push_back(std::string(lengths[random() % 6], static_cast<char>('a' + k)));
      }
      Attributes expected;
      for (std::size_t k = 0; k < count; ++k) {
        given.push_back({texts[2 * k], texts[2 * k + 1]});
        SetInModel(expected, texts[2 * k], texts[2 * k + 1]);
      }
      const auto parent = nodes[random() % nodes.size()];
      nodes.push_back(doc.AppendChild(parent, "e", given));
      model.push_back(expected);
      continue;
    }
    const std::size_t k = random() % nodes.size();
    const std::string name = "a" + std::to_string(random() % (what == 1 ? 40 : 10));
    const std::string value(lengths[random() % lengths.size()] + random() % 2, static_cast<char>('A' + step % 26));
    doc.SetAttribute(nodes[k], name, value);
    SetInModel(model[k], name, value);
    ASSERT_EQ(Read(doc, nodes[k]), model[k]) << "step " << step;
  }
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    ASSERT_EQ(Read(doc, nodes[k]), model[k]) << "node " << k;
    for (const auto& [name, value] : model[k]) EXPECT_EQ(doc.FindAttribute(nodes[k], name), value);
    EXPECT_FALSE(doc.FindAttribute(nodes[k], "a99"));
  }
}

// A text read stays readable while other attributes of its element and of others are set, however the
// element's attributes move meanwhile.
TEST(ProjectDocument, ATextReadStaysValidUntilItsAttributeIsSetAgain) {
  ProjectDocument doc("root");
  const auto first = doc.AppendChild(doc.Root(), "e");
  doc.SetAttribute(first, "kept", "the kept text");
  const std::string_view kept = doc.Attribute(first, "kept");
  const auto second = doc.AppendChild(doc.Root(), "e");
  for (int i = 0; i < 2000; ++i) {
    doc.SetAttribute(i % 2 ? first : second, "n" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'x'));
    doc.SetAttribute(second, "grow", std::string(static_cast<std::size_t>(i % 7), 'y'));
  }
  EXPECT_EQ(kept, "the kept text");
  EXPECT_EQ(doc.Attribute(first, "kept"), "the kept text");
  EXPECT_EQ(doc.Attribute(first, "n1999"), std::string(1999, 'x'));
}

}  // namespace
}  // namespace rzk
