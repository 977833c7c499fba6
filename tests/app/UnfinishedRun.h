#pragma once
// A small mosaic project and the journal of a run of it that stopped short, for the window's offer to go on.
#include <string>

#include "project/ProjectFileWriter.h"
#include "project/RunJournal.h"
#include "support/Mosaic.h"
#include "support/TempDir.h"

namespace rzk::testing {

// One matrix of 4 x 2 elements in two colours, written as p.rzk in `folder`.
inline std::string WriteSmallProject(const TempDir& folder) {
  MosaicSpec spec;
  spec.xsize = "4";
  spec.ysize = "2";
  spec.matrices = {{{"1", "2", "1", "2"}, {"2", "2", "1", "1"}}};
  return folder.Write("p.rzk", ProjectFileText(MakeMosaic(spec)));
}

// A run of matrix 1 of `project` that put three tiles down and took the fourth.
inline void WriteUnfinishedRun(const std::string& project) {
  RunSettings settings;
  settings.matrix = 1;
  settings.elements = 8;
  settings.row_length = 4;
  JournalWriter journal(project + ".journal");
  journal.BeginRun(BindingOfFile(project), settings);
  for (int k = 0; k < 3; ++k) journal.PutDown(k, k % 2 + 1);
  journal.Taken(3, 2);
}

}  // namespace rzk::testing
