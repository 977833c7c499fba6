#pragma once
// What the simulated machine actually laid, read back from its record of put-downs: one pixel per element of
// the matrix, in the colour of the portal each tile was taken from. This is the machine's account, not the
// work cycle's: a tile is credited to a portal only when the gripper closed over that portal, and to an
// element only when it opened over that element's place.
//
// Element (i, j) of a matrix lies at X = pitch_x i, Y = pitch_y j (row i along X, element j of the row along
// Y) and becomes pixel (i, j). The work cycle stops within one step of every target, so a place is accepted
// within one step on each axis.
//
// Thread-safe: a pure function.
#include <cstddef>
#include <vector>

#include "base/Color.h"
#include "imaging/Bitmap.h"
#include "profile/PortalTable.h"
#include "sim/SimulatedMachine.h"

namespace rzk {

struct LaidMatrixGeometry {
  double xd = 0, yd = 0;            // step sizes, mm
  double pitch_x = 0, pitch_y = 0;  // element size plus seam, mm
  int width = 0;                    // rows of the matrix (pixels along X)
  int height = 0;                   // elements of a row (pixels along Y)
};

struct LaidMatrix {
  // width x height, white where no tile lies.
  Bitmap picture;
  // True for every pixel that one tile covers.
  std::vector<bool> covered;
  // Tiles laid from portal row r at index r - 1, one entry per portal of the table.
  std::vector<long long> tiles_per_portal;
  long long empty_put_downs = 0;  // the gripper opened holding nothing
  long long unknown_source = 0;   // the tile was taken somewhere other than over a portal
  long long off_place = 0;        // put down away from every element of the matrix
  long long doubled = 0;          // put down on an element that already had its tile
  long long returned = 0;         // put back in the portal it was taken from (no fault)
  long long EmptyCells() const;
  // True when every element has exactly one tile, taken from a portal, and nothing else happened.
  bool Clean() const;
};

// Reads `put_downs` (SimulatedMachine::PutDowns, in steps from the start position) against the portal places
// of `portals`. Throws ConvertError when a portal's X or Y text is no number, Error when a step size or
// pitch is not above 0 or the matrix is empty or too large for a picture.
LaidMatrix ReadLaidMatrix(const std::vector<PutDown>& put_downs, const PortalTable& portals,
                          const LaidMatrixGeometry& geometry);

// The part of `picture` that matrix 1 of its project covers: pixels (0, 0) to (width - 1, height - 1), white
// where that reaches past the picture.
Bitmap FirstMatrixOf(const Bitmap& picture, int width, int height);

// Pixels in which `laid` differs from `expected` or is not covered; every pixel when the sizes differ.
long long DifferingPixels(const LaidMatrix& laid, const Bitmap& expected);

}  // namespace rzk
