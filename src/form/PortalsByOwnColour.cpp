#include "form/PortalsByOwnColour.h"

#include <vector>

#include "base/Error.h"
#include "base/NumberText.h"
#include "imaging/ColourScience.h"

namespace rzk {

void AssignPortalsByOwnColour(PaletteTab& mapping, const PortalTable& portals) {
  const std::vector<TColor> palette = mapping.MosaicPalette();
  if (palette.empty()) throw Error("Палитра мозаики не загружена: нажмите \"Загрузить палитру из цветов\"");
  const std::vector<TColor> tiles = portals.PortalColors.Get();
  if (tiles.empty()) throw Error("В таблице порталов нет ни одного портала");
  if (portals.CurPortal.Count() != static_cast<int>(tiles.size()))
    throw Error("Список порталов не соответствует таблице порталов");
  const TileColourMatcher matcher(tiles, ColourMetric::kCIEDE2000);
  std::vector<ListEntry> entries;
  entries.reserve(palette.size());
  for (TColor colour : palette) {
    // The matcher's index is into PortalColors, which runs alongside CurPortal.
    const ListEntry entry(matcher.Nearest(colour));
    int number = 0;
    const std::string text = portals.CurPortal.Item(entry.value);
    if (!TryStrToInt(text, number))
      throw Error("Номер портала '" + text + "' не является целым числом: порталы не назначены");
    entries.push_back(entry);
  }
  for (std::size_t row = 0; row < entries.size(); ++row) mapping.AssignPortal(static_cast<int>(row), entries[row]);
}

}  // namespace rzk
