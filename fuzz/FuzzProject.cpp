// The project reader on any bytes, then what the project tab does with a file that reads: the loading checks
// and the choice of each matrix. Every step either refuses with Error or succeeds; a document that reads is
// written and read again, and must come back element for element, attribute for attribute.
#include <string>

#include "FuzzCheck.h"
#include "base/Error.h"
#include "base/NumberText.h"
#include "project/MatrixSelection.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectFileWriter.h"
#include "project/ProjectLoading.h"

namespace rzk {
namespace {

// Names, attributes and nesting of a document in one text, each piece preceded by its length so that no two
// different documents give the same text.
void Describe(const ProjectDocument& doc, ProjectDocument::NodeId node, std::string& out) {
  const auto put = [&out](std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
  };
  out += '<';
  put(doc.Name(node));
  doc.ForEachAttribute(node, [&](std::string_view name, std::string_view value) {
    put(name);
    put(value);
  });
  for (ProjectDocument::NodeId child = doc.FirstChild(node); child != ProjectDocument::kNoNode;
       child = doc.NextSibling(child))
    Describe(doc, child, out);
  out += '>';
}

std::string Describe(const ProjectDocument& doc) {
  std::string out;
  Describe(doc, doc.Root(), out);
  return out;
}

double SizeOr(const std::string& text, double fallback) {
  double value = 0;
  return TryStrToFloat(text, value) ? value : fallback;
}

}  // namespace
}  // namespace rzk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rzk;
  const std::string bytes(fuzz::Bytes(data, size));
  try {
    ProjectDocument doc = ParseProjectText(bytes, "fuzz.rzk");
    std::string text;
    try {
      text = ProjectFileText(doc);
    } catch (const Error&) {
      // A name that Windows-1251 cannot spell is refused by the writer; nothing to read back.
    }
    if (!text.empty()) {
      const ProjectDocument again = ParseProjectText(text, "written.rzk");
      fuzz::Check(Describe(again) == Describe(doc), "a written project reads back as the document it was written from");
      fuzz::Check(ProjectFileText(again) == text, "writing the project read back gives the same bytes");
    }

    const auto project = LoadProjectDocument(std::move(doc), "fuzz.rzk");
    fuzz::Check(project->portal_numbers.size() == project->portal_colors.size(), "one colour per portal number");
    fuzz::Check(project->matrices.size() == project->matrix_numbers.size(), "one number per matrix");
    // The tab takes the element sizes from its edits, which loading fills from the file.
    const double ex = SizeOr(project->exsize, 10), ey = SizeOr(project->eysize, 10), ed = SizeOr(project->dsize, 1);
    for (std::size_t k = 0; k < project->matrices.size() && k < 16; ++k) {
      try {
        const MatrixWork work = BuildMatrixWork(*project, k, ex, ey, ed);
        fuzz::Check(work.portal_items.size() == work.portal_colors.size(), "one colour per portal of the matrix");
        fuzz::Check(work.elements.size() == work.row_count * work.row_length, "row length elements of every row");
      } catch (const Error&) {
      }
    }
  } catch (const Error&) {
  }
  return 0;
}
