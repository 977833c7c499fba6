#pragma once
// The table as the operator sees it standing at the front of the machine, X running from left to right or
// from right to left along the front edge. Where the machine's zero lies, the origin corner, is a setting of
// the profile (MotionSettings::OriginCorner): at the front left, X grows to the right and Y away from the
// operator, up the screen; at the back left Y comes toward the operator, down the screen; on the right X grows
// to the left. A profile without the setting has its zero at the front left.
//
// The live view draws the table through TableFrontView, and the digitisation tab shows with
// FrontViewOfLaidPicture how a picture will lie there once generated, so that what the screen shows is what the
// machine lays.
//
// Thread-safe: values and pure functions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Observable.h"
#include "imaging/Bitmap.h"
#include "imaging/PictureOrientation.h"

namespace rzk {

enum class OriginCorner { FrontLeft, FrontRight, BackLeft, BackRight };

struct OriginCornerChoice {
  OriginCorner corner;
  std::string_view token;  // the profile's text
  const char* caption;     // the settings' list
};
// The four corners in the order of the settings' list, the default first.
const std::vector<OriginCornerChoice>& OriginCornerChoices();
// The corner a profile's text names: "" (not set) is the front left. nullopt for a text that names none.
std::optional<OriginCorner> ParseOriginCorner(std::string_view text);
// Said where a text names no corner: the view draws the front left meanwhile.
std::string UnknownOriginCornerText(std::string_view text);

// The list "Начало координат" of the mechanics panel over the setting's text. Choosing the front left empties the
// text, so that a profile which never had another corner keeps its bytes. Any thread, as the text field.
class OriginCornerList {
 public:
  // `setting` (MotionSettings::OriginCorner) must outlive the list.
  explicit OriginCornerList(TextField& setting) : setting_(setting) {}

  // The row of OriginCornerChoices the text names, -1 when it names none.
  int ItemIndex() const;
  // Chooses row `index` of OriginCornerChoices; an index outside the list changes nothing.
  void ChooseOriginCorner(int index);

 private:
  TextField& setting_;
};

inline bool OriginAtLeft(OriginCorner c) { return c == OriginCorner::FrontLeft || c == OriginCorner::BackLeft; }
inline bool OriginAtFront(OriginCorner c) { return c == OriginCorner::FrontLeft || c == OriginCorner::FrontRight; }

// A rectangle of the table in mm.
struct TableArea {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// Table millimetres to the pixels of a view `width` x `height` (x to the right, y downward), the whole `area`
// shown at one scale and pushed into the view's corner that shows the origin corner.
class TableFrontView {
 public:
  struct Point {
    double x = 0, y = 0;
  };

  TableFrontView(OriginCorner corner, TableArea area, double width, double height);

  Point At(double x_mm, double y_mm) const;
  double Scale() const { return scale_; }  // pixels per mm

 private:
  OriginCorner corner_;
  TableArea area_;
  double width_, height_, scale_;
};

// How a picture comes out on the table, seen from the front, when generation lays it: pixel column i becomes
// the elements at X index i, pixel row j those at Y index j. The result has a pixel per element, the front
// edge of the table at the bottom.
Bitmap FrontViewOfLaidPicture(const Bitmap& laid, OriginCorner corner);

// The orientation under which a picture lies on the table the way it is seen on screen.
PictureOrientation UprightOrientation(OriginCorner corner);

}  // namespace rzk
