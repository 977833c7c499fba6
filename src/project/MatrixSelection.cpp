/*
 * Walks one matrix section of a loaded project row by row and gathers in a single pass the portals
 * it uses, their colours and its work elements. Each element's NP is read as a number; its first
 * appearance adds a list item and a colour, and the element's row and column give its coordinates.
 * Everything goes into a local result, so a throw part way leaves the caller with no half-built
 * choice.
 */
#include "project/MatrixSelection.h"

#include <algorithm>
#include <unordered_set>

#include "base/Error.h"
#include "base/Messages.h"
#include "project/ProjectSchema.h"

namespace rzk {

int ProjectPortalNumber(const LoadedProject& project, int n) {
  const auto& numbers = project.portal_numbers;
  return std::find(numbers.begin(), numbers.end(), n) != numbers.end() ? n : 0;
}

std::string MatrixItem(const std::string& number) { return Tr("Матрица номер: %1", {number}); }

MatrixWork BuildMatrixWork(const LoadedProject& project, std::size_t index, double ex, double ey, double ed) {
  const ProjectDocument& doc = project.document;
  if (index >= project.matrices.size()) throw Error("List index out of bounds (" + std::to_string(index) + ")");
  const ProjectDocument::NodeId matrix = project.matrices[index];
  const std::string name =
      Tr("Файл проекта \"%1\", Матрица номер: %2", {project.source, project.matrix_numbers[index]});

  MatrixWork work;
  work.row_count = doc.ChildCount(matrix);
  const ProjectDocument::NodeId first_row = doc.FirstChild(matrix);
  // The first row sets the length for the whole matrix. A matrix without rows gives 0, skips the
  // loop and returns empty lists.
  work.row_length = first_row == ProjectDocument::kNoNode ? 0 : doc.ChildCount(first_row);
  work.elements.reserve(work.row_count * work.row_length);

  // The portal colours by number, looked up once per distinct number instead of once per element.
  std::unordered_set<int> listed;
  std::size_t row_index = 0;
  for (auto row = first_row; row != ProjectDocument::kNoNode; row = doc.NextSibling(row), ++row_index) {
    if (doc.ChildCount(row) < work.row_length)
      throw Error(Tr(
          "%1: ряд %2 короче первого (%3 элементов вместо %4)",
          {name, std::to_string(row_index + 1), std::to_string(doc.ChildCount(row)), std::to_string(work.row_length)}));
    // Places are multiplied out, not summed up, so rounding does not build up: with ex = 10 and ed
    // = 1 the third row lies at 22.
    const double x = (ex + ed) * static_cast<double>(row_index);
    std::size_t column = 0;
    for (auto element = doc.FirstChild(row); element != ProjectDocument::kNoNode;
         element = doc.NextSibling(element), ++column) {
      const auto read = TryReadIntAttribute(doc, element, schema::colx::kNP);
      if (!read)  // the message is built only here: this loop runs a million times for a large matrix
        ThrowBadIntAttribute(
            doc, element, schema::colx::kNP,
            Tr("%1, ряд %2, элемент %3", {name, std::to_string(row_index + 1), std::to_string(column + 1)}));
      const int portal = *read;
      if (listed.insert(portal).second) {
        work.portal_items.push_back(std::to_string(portal));
        const int number = ProjectPortalNumber(project, portal);
        // ProjectPortalNumber gives 0 for a number the project lacks; testing that first keeps
        // number - 1 from wrapping round as an unsigned index.
        const bool has_colour = number > 0 && static_cast<std::size_t>(number) <= project.portal_colors.size();
        work.portal_colors.push_back(has_colour ? project.portal_colors[static_cast<std::size_t>(number) - 1]
                                                : kNoPortalColor);
      }
      // Elements past the first row's length get no work element, but their NP has been checked
      // and listed by now.
      if (column < work.row_length) work.elements.push_back({x, (ey + ed) * static_cast<double>(column), portal});
    }
  }
  return work;
}

}  // namespace rzk
