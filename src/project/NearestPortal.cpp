#include "project/NearestPortal.h"

#include <lcms2.h>

#include <array>
#include <memory>

#include "base/Error.h"
#include "base/NumberText.h"

namespace rzk {
namespace {

// One sRGB-to-Lab transform for the process. lcms2 transforms may be shared between threads once made;
// without a cache no state changes when one is used.
class SrgbToLab {
 public:
  SrgbToLab() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    transform_ =
        cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (transform_ == nullptr) throw Error("Не удалось создать преобразование цвета sRGB в Lab");
  }
  ~SrgbToLab() { cmsDeleteTransform(transform_); }
  SrgbToLab(const SrgbToLab&) = delete;
  SrgbToLab& operator=(const SrgbToLab&) = delete;

  cmsCIELab operator()(TColor colour) const {
    const std::array<std::uint8_t, 3> rgb = {static_cast<std::uint8_t>(GetRValue(colour)),
                                             static_cast<std::uint8_t>(GetGValue(colour)),
                                             static_cast<std::uint8_t>(GetBValue(colour))};
    cmsCIELab lab{};
    cmsDoTransform(transform_, rgb.data(), &lab, 1);
    return lab;
  }

 private:
  cmsHTRANSFORM transform_ = nullptr;
};

const SrgbToLab& Transform() {
  static const SrgbToLab transform;
  return transform;
}

}  // namespace

double TileColourDifference(TColor a, TColor b) {
  if ((a & 0xFFFFFFu) == (b & 0xFFFFFFu)) return 0;
  const cmsCIELab lab_a = Transform()(a);
  const cmsCIELab lab_b = Transform()(b);
  return cmsCIE2000DeltaE(&lab_a, &lab_b, 1, 1, 1);
}

int NearestTileColour(const std::vector<TColor>& tile_colours, TColor colour) {
  int nearest = -1;
  double nearest_difference = 0;
  for (std::size_t k = 0; k < tile_colours.size(); ++k) {
    const double difference = TileColourDifference(tile_colours[k], colour);
    if (nearest < 0 || difference < nearest_difference) {
      nearest = static_cast<int>(k);
      nearest_difference = difference;
    }
  }
  return nearest;
}

void AssignNearestPortals(PaletteMapping& mapping, const PortalTable& portals) {
  const std::vector<TColor> palette = mapping.MosaicPalette();
  if (palette.empty()) throw Error("Палитра мозаики не загружена");
  const std::vector<TColor> tile_colours = portals.PortalColors.Get();
  if (tile_colours.empty()) throw Error("В таблице порталов нет ни одного портала");
  if (portals.CurPortal.Count() != static_cast<int>(tile_colours.size()))
    throw Error("Список порталов не соответствует таблице порталов");
  // Worked out in full first, so that a failure assigns nothing.
  std::vector<int> entries;
  entries.reserve(palette.size());
  for (TColor colour : palette) {
    const int entry = NearestTileColour(tile_colours, colour);
    StrToInt(portals.CurPortal.Item(entry));  // a portal number that is no integer fails here, not half-way
    entries.push_back(entry);
  }
  for (std::size_t row = 0; row < entries.size(); ++row) mapping.AssignPortal(static_cast<int>(row), entries[row]);
}

}  // namespace rzk
