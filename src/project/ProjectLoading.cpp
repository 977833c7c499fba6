/*
 * Turns a parsed project document into a LoadedProject, or throws an Error that names the file and
 * the place at fault. LoadProject reads the file and hands the document to LoadProjectDocument,
 * which finds the five sections first and then copies out sizes, portals and matrices. The integer
 * readers rest on TryReadIntAttribute, while the ElemSize texts are turned into numbers later, by
 * ReadElemSize.
 */
#include "project/ProjectLoading.h"

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectSchema.h"

namespace rzk {

std::optional<int> TryReadIntAttribute(const ProjectDocument& document, ProjectDocument::NodeId node,
                                       std::string_view name) {
  // A missing attribute and a bad one stay apart: missing gives 0, while nullopt means that a text
  // was there and did not convert.
  const auto text = document.FindAttribute(node, name);
  if (!text) return 0;
  // Trailing spaces and tabs are cut before the conversion, so "12 \t" is read as "12".
  std::string_view digits = *text;
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
  int value = 0;
  if (!TryStrToInt(digits, value)) return std::nullopt;
  return value;
}

// Loading keeps the ElemSize texts unconverted, so a malformed size does not stop a project from
// opening; the error comes from here, when the number is asked for.
double ReadElemSize(const LoadedProject& project, std::string_view attribute, const std::string& text) {
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw ConvertError(Tr("Файл проекта \"%1\", элемент %2, атрибут %3: %4",
                          {project.source, schema::elem_size::kName, attribute, NotFloatMessage(text)}));
  return value;
}

void ThrowBadIntAttribute(const ProjectDocument& document, ProjectDocument::NodeId node, std::string_view name,
                          const std::string& where) {
  throw Error(Tr("%1, атрибут %2: %3", {where, name, NotIntegerMessage(document.Attribute(node, name))}));
}

int ReadIntAttribute(const ProjectDocument& document, ProjectDocument::NodeId node, std::string_view name,
                     const std::string& where) {
  // An empty result means that the attribute exists, so the throw below has a text to quote. That
  // call does not return, which is why no value follows it.
  if (const auto value = TryReadIntAttribute(document, node, name)) return *value;
  ThrowBadIntAttribute(document, node, name, where);
}

std::shared_ptr<const LoadedProject> LoadProjectDocument(ProjectDocument document, const std::string& source) {
  auto project = std::make_shared<LoadedProject>(std::move(document));
  project->source = source;
  // The parameter has been moved from by now, so all reading goes through the copy inside the
  // project, which the stored node ids belong to as well.
  const ProjectDocument& doc = project->document;
  const std::string in_file = Tr("Файл проекта \"%1\"", {source});
  auto section = [&](std::string_view name) {
    const ProjectDocument::NodeId node = doc.FindChild(doc.Root(), name);
    if (node == ProjectDocument::kNoNode) throw Error(Tr("%1: нет раздела %2", {in_file, name}));
    return node;
  };
  // All five sections are looked up before a value is taken, so a missing one is reported ahead of
  // a bad portal attribute.
  const auto fileinfo = section(schema::fileinfo::kName);
  const auto matrix_size = section(schema::matrix_size::kName);
  const auto elem_size = section(schema::elem_size::kName);
  const auto portals = section(schema::portals_pallete::kName);
  const auto matrix_pole = section(schema::matrix_pole::kName);

  project->filename = doc.Attribute(fileinfo, schema::fileinfo::kFilename);
  project->xsize = doc.Attribute(matrix_size, schema::matrix_size::kXsize);
  project->ysize = doc.Attribute(matrix_size, schema::matrix_size::kYsize);
  project->exsize = doc.Attribute(elem_size, schema::elem_size::kExsize);
  project->eysize = doc.Attribute(elem_size, schema::elem_size::kEysize);
  project->ezsize = doc.Attribute(elem_size, schema::elem_size::kEzsize);
  project->dsize = doc.Attribute(elem_size, schema::elem_size::kDsize);

  std::size_t index = 0;
  for (auto portal = doc.FirstChild(portals); portal != ProjectDocument::kNoNode; portal = doc.NextSibling(portal)) {
    // The number is raised before use, so messages count portals from 1.
    const std::string where = Tr("%1: элемент %2 раздела PortalsPallete", {in_file, std::to_string(++index)});
    // The four numbers are read before either list grows, which keeps portal_numbers and
    // portal_colors of equal length, with one index for one portal.
    const int number = ReadIntAttribute(doc, portal, schema::portal::kPN, where);
    const int red = ReadIntAttribute(doc, portal, schema::portal::kPR, where);
    const int green = ReadIntAttribute(doc, portal, schema::portal::kPG, where);
    const int blue = ReadIntAttribute(doc, portal, schema::portal::kPB, where);
    project->portal_numbers.push_back(number);
    project->portal_colors.push_back(RGBToColor(red, green, blue));
  }

  project->matrices.reserve(doc.ChildCount(matrix_pole));
  project->matrix_numbers.reserve(doc.ChildCount(matrix_pole));
  for (auto matrix = doc.FirstChild(matrix_pole); matrix != ProjectDocument::kNoNode;
       matrix = doc.NextSibling(matrix)) {
    // Both lists grow together: matrix_numbers[i] is the text of the node matrices[i].
    project->matrices.push_back(matrix);
    project->matrix_numbers.emplace_back(doc.Attribute(matrix, schema::matrix::kNumber));
  }
  return project;
}

std::shared_ptr<const LoadedProject> LoadProject(const std::string& path) {
  return LoadProjectDocument(ReadProjectFile(path), path);
}

}  // namespace rzk
