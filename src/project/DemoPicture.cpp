#include "project/DemoPicture.h"

#include <cstdlib>

#include "base/Color.h"

namespace rzk {

namespace {

// Painted colours, each a little off the tile it will become.
constexpr TColor kSkyHigh = RGBToColor(45, 85, 195);
constexpr TColor kSkyMiddle = RGBToColor(65, 105, 210);
constexpr TColor kSkyLow = RGBToColor(85, 125, 220);
constexpr TColor kSun = RGBToColor(255, 215, 20);
constexpr TColor kGrass = RGBToColor(55, 165, 70);
constexpr TColor kGrassDark = RGBToColor(35, 135, 50);
constexpr TColor kWall = RGBToColor(235, 235, 225);
constexpr TColor kRoof = RGBToColor(215, 45, 35);
constexpr TColor kOpening = RGBToColor(30, 25, 20);

constexpr int kGroundRow = 12;  // first row of the meadow

TColor Sky(int y) { return y < 4 ? kSkyHigh : y < 8 ? kSkyMiddle : kSkyLow; }

}  // namespace

Bitmap MakeDemoPicture() {
  Bitmap picture(kDemoPictureWidth, kDemoPictureHeight);
  for (int y = 0; y < kDemoPictureHeight; ++y)
    for (int x = 0; x < kDemoPictureWidth; ++x)
      picture.SetPixel(x, y, y < kGroundRow ? Sky(y) : ((x + y) % 5 == 0 ? kGrassDark : kGrass));

  // The sun: a disc of radius 2.5 around (19, 3).
  for (int y = 0; y < 7; ++y)
    for (int x = 16; x < 23; ++x)
      if ((x - 19) * (x - 19) + (y - 3) * (y - 3) <= 6) picture.SetPixel(x, y, kSun);

  // The roof: rows 3 to 6, each one pixel wider on both sides than the one above.
  for (int y = 3; y <= 6; ++y)
    for (int x = 7 - (y - 3); x <= 8 + (y - 3); ++x) picture.SetPixel(x, y, kRoof);
  // The walls stand on the first row of the meadow.
  for (int y = 7; y <= kGroundRow; ++y)
    for (int x = 4; x <= 11; ++x) picture.SetPixel(x, y, kWall);
  // A door and a window.
  for (int y = 9; y <= kGroundRow; ++y)
    for (int x = 6; x <= 7; ++x) picture.SetPixel(x, y, kOpening);
  for (int y = 8; y <= 9; ++y)
    for (int x = 9; x <= 10; ++x) picture.SetPixel(x, y, kOpening);
  return picture;
}

}  // namespace rzk
