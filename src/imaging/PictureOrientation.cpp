#include "imaging/PictureOrientation.h"

#include <utility>

#include "base/Messages.h"

namespace rzk {
namespace {

int Turns(int turns) { return ((turns % 4) + 4) % 4; }

}  // namespace

// Written as maps: R^t M^m is the picture mirrored (m) and turned (t). A turn after it is R^(t+1) M^m; a mirror
// after it is M R^t M^m = R^-t M^(m+1), since a mirror reverses the sense of a turn; a top-to-bottom mirror is
// R^2 M.
PictureOrientation PictureOrientation::TurnedClockwise() const { return {Turns(quarter_turns + 1), mirrored}; }
PictureOrientation PictureOrientation::MirroredLeftRight() const { return {Turns(-quarter_turns), !mirrored}; }
PictureOrientation PictureOrientation::MirroredTopBottom() const { return {Turns(2 - quarter_turns), !mirrored}; }

std::string PictureOrientation::Text() const {
  static const char* const kTurns[] = {"", TrMark("поворот 90° по часовой"), TrMark("поворот 180°"),
                                       TrMark("поворот 90° против часовой")};
  const int turns = Turns(quarter_turns);
  if (!mirrored) return turns == 0 ? TrMark("без поворота") : kTurns[turns];
  return turns == 0 ? TrMark("отражение слева направо")
                    : Tr("отражение слева направо, %1", {Translated(kTurns[turns])});
}

Bitmap OrientPicture(const Bitmap& picture, PictureOrientation orientation) {
  if (picture.Empty()) return Bitmap();
  const int w = picture.Width(), h = picture.Height();
  const int turns = Turns(orientation.quarter_turns);
  const bool swap = turns % 2 != 0;
  Bitmap result(swap ? h : w, swap ? w : h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int u = orientation.mirrored ? w - 1 - x : x, v = y;  // in a w x h picture
      int side_w = w, side_h = h;
      for (int t = 0; t < turns; ++t) {
        // A quarter turn clockwise takes (u, v) of a side_w x side_h picture to (side_h - 1 - v, u).
        const int turned_u = side_h - 1 - v;
        v = u;
        u = turned_u;
        std::swap(side_w, side_h);
      }
      result.SetPixel(u, v, picture.Pixel(x, y));
    }
  }
  return result;
}

}  // namespace rzk
