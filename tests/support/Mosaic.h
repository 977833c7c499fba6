#pragma once
// Small projects made in the tests: a mosaic document with the sections that generation writes, and
// temporary files that remove themselves.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIO.h"
#include "project/ProjectDocument.h"
#include "support/TempDir.h"

namespace rzk::testing {

struct PortalRow {
  std::string PN, PR, PG, PB, PI;
};

// Matrices as rows of NP texts.
using MatrixRows = std::vector<std::vector<std::string>>;

struct MosaicSpec {
  std::string filename = "C:\\pic.bmp";
  std::string xsize = "2", ysize = "3";
  std::string exsize = "10", eysize = "10", ezsize = "5", dsize = "1";
  std::string allcol = "1";
  std::vector<PortalRow> portals = {{"1", "255", "0", "0", "red"}, {"2", "0", "255", "0", "green"}};
  std::vector<std::vector<std::string>> maps = {{"1", "255", "0", "0"}};    // PN, RR, RG, RB; fewer leave the rest out
  std::vector<MatrixRows> matrices = {{{"1", "2", "1"}, {"2", "2", "1"}}};  // numbered from 1
  bool matrix_pole = true;                                                  // false: no MatrixPole section at all
  // The colx X and Y of every element; when empty, row i and column j stand at 11 i and 11 j.
  std::string element_x, element_y;
};

inline ProjectDocument MakeMosaic(const MosaicSpec& spec) {
  ProjectDocument doc("mosaic");
  const auto root = doc.Root();
  doc.SetAttribute(doc.AppendChild(root, "fileinfo"), "filename", spec.filename);
  const auto size = doc.AppendChild(root, "MatrixSize");
  doc.SetAttribute(size, "xsize", spec.xsize);
  doc.SetAttribute(size, "ysize", spec.ysize);
  const auto elem = doc.AppendChild(root, "ElemSize");
  doc.SetAttribute(elem, "exsize", spec.exsize);
  doc.SetAttribute(elem, "eysize", spec.eysize);
  doc.SetAttribute(elem, "ezsize", spec.ezsize);
  doc.SetAttribute(elem, "dsize", spec.dsize);
  const auto num = doc.AppendChild(root, "MatrixNum");
  doc.SetAttribute(num, "Allcol", spec.allcol);
  doc.SetAttribute(num, "Xcol", spec.xsize);
  doc.SetAttribute(num, "Ycol", spec.ysize);
  const auto portals = doc.AppendChild(root, "PortalsPallete");
  for (const PortalRow& row : spec.portals) {
    const auto portal = doc.AppendChild(portals, "portal");
    doc.SetAttribute(portal, "PN", row.PN);
    doc.SetAttribute(portal, "PR", row.PR);
    doc.SetAttribute(portal, "PG", row.PG);
    doc.SetAttribute(portal, "PB", row.PB);
    doc.SetAttribute(portal, "PI", row.PI);
  }
  const auto maps = doc.AppendChild(root, "MapPallete");
  for (const auto& entry : spec.maps) {
    const auto map = doc.AppendChild(maps, "map");
    const char* const names[] = {"PN", "RR", "RG", "RB"};
    for (std::size_t i = 0; i < entry.size() && i < std::size(names); ++i) doc.SetAttribute(map, names[i], entry[i]);
  }
  if (!spec.matrix_pole) return doc;
  const auto pole = doc.AppendChild(root, "MatrixPole");
  int number = 0;
  for (const MatrixRows& rows : spec.matrices) {
    const auto matrix = doc.AppendChild(pole, "Matrix");
    doc.SetIntAttribute(matrix, "number", ++number);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto rowx = doc.AppendChild(matrix, "rowx");
      for (std::size_t j = 0; j < rows[i].size(); ++j) {
        const auto colx = doc.AppendChild(rowx, "colx");
        if (spec.element_y.empty()) {
          doc.SetIntAttribute(colx, "Y", static_cast<long long>(11 * i));
        } else {
          doc.SetAttribute(colx, "Y", spec.element_y);
        }
        if (spec.element_x.empty()) {
          doc.SetIntAttribute(colx, "X", static_cast<long long>(11 * j));
        } else {
          doc.SetAttribute(colx, "X", spec.element_x);
        }
        doc.SetAttribute(colx, "NP", rows[i][j]);
      }
    }
  }
  return doc;
}

// A file in a fresh folder of its own, removed with everything beside it when the object goes: the journal a
// run keeps next to its project, the temporary file of a write. A name in the shared temporary folder, even one
// with the process id in it, is met again by a later test program that is given the same id, and a journal it
// found there would offer that program a run it never made.
class TempFile {
 public:
  explicit TempFile(const std::string& name) : folder_("projectfile"), path_(folder_.File(name)) {}
  TempFile(const std::string& name, std::string_view bytes) : TempFile(name) { WriteFileAtomically(path_, bytes); }
  const std::string& path() const { return path_; }

 private:
  TempDir folder_;
  std::string path_;
};

}  // namespace rzk::testing
