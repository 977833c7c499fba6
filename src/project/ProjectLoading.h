#pragma once
// Project loading: reads a project file and checks everything that the project tab takes from it, before
// anything of the previously open project is touched. A file that fails here leaves the open project, its
// matrix list and its work state as they were.
//
// What loading takes (the rest of the file is kept in `document` but never read):
//   first child named fileinfo       filename
//   first child named MatrixSize     xsize, ysize
//   first child named ElemSize       exsize, eysize, ezsize, dsize
//   first child named PortalsPallete each child, whatever its name: PN, PR, PG, PB as integers (missing: 0)
//   first child named MatrixPole     each child is a matrix, whatever its name: number (text)
// The sections are looked up among the children of the root element, whatever the root is called.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "project/ProjectDocument.h"

namespace rzk {

struct LoadedProject {
  explicit LoadedProject(ProjectDocument doc) : document(std::move(doc)) {}

  ProjectDocument document;  // the opened project (ProjectDocument of the tab)
  std::string source;        // its file, for messages
  std::string filename;      // the picture the project was made from
  std::string xsize, ysize;  // texts, as in the file
  std::string exsize, eysize, ezsize, dsize;
  std::vector<int> portal_numbers;                // ProjectPortalNumbers: PN of each portal, in file order
  std::vector<TColor> portal_colors;              // ProjectPortalColors: RGB(PR, PG, PB) of each portal
  std::vector<ProjectDocument::NodeId> matrices;  // the children of MatrixPole, in file order
  std::vector<std::string> matrix_numbers;        // their `number` texts
};

// Throws Error that says what is wrong and where ("Файл проекта "a.rzk": нет раздела MatrixPole",
// "... элемент 2 раздела PortalsPallete, атрибут PR: 'x' не является правильным целым числом"), or the reader's
// error for a file that cannot be read or is no XML. Thread-safe.
std::shared_ptr<const LoadedProject> LoadProject(const std::string& path);
// The same checks on a document already in memory; `source` names it in messages.
std::shared_ptr<const LoadedProject> LoadProjectDocument(ProjectDocument document, const std::string& source);

// The decimal of one ElemSize attribute of the text `text` (exsize, eysize, ezsize or dsize, as loaded), read
// with either separator. Throws ConvertError "Файл проекта "<source>", элемент ElemSize, атрибут <name>:
// <conversion error>".
double ReadElemSize(const LoadedProject& project, std::string_view attribute, const std::string& text);

// An integer attribute as loading and the matrix choice read it: missing gives 0; present, the text must be an
// integer, blanks around it allowed. Throws Error "<where>, атрибут <name>: <conversion error>".
int ReadIntAttribute(const ProjectDocument& document, ProjectDocument::NodeId node, std::string_view name,
                     const std::string& where);
// Throws the Error of ReadIntAttribute for an attribute whose text is no integer.
[[noreturn]] void ThrowBadIntAttribute(const ProjectDocument& document, ProjectDocument::NodeId node,
                                       std::string_view name, const std::string& where);
// The same without the message: nullopt when the text is no integer.
std::optional<int> TryReadIntAttribute(const ProjectDocument& document, ProjectDocument::NodeId node,
                                       std::string_view name);

}  // namespace rzk
