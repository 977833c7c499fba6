/*
 * Matches each palette colour to a portal on copies of the palette, the tile colours and the
 * portal list, and hands the finished list to the mapping in one call. Until that call nothing is
 * changed, so an error or a cancel leaves the earlier assignments in place.
 */
#include "form/PortalsByOwnColour.h"

#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "imaging/ColourScience.h"

namespace rzk {

bool AssignPortalsByOwnColour(PaletteTab& mapping, const PortalTable& portals, const ProgressCallback& progress) {
  const std::vector<TColor> palette = mapping.MosaicPalette();
  if (palette.empty()) throw Error(Tr("Палитра мозаики не загружена: нажмите \"Загрузить палитру из цветов\""));
  const std::vector<TColor> tiles = portals.PortalColors.Get();
  if (tiles.empty()) throw Error(Tr("В таблице порталов нет ни одного портала"));
  const std::vector<std::string> items = portals.PortalNumbers.Items();
  if (items.size() != tiles.size()) throw Error(Tr("Список порталов не соответствует таблице порталов"));
  // Built once from all tile colours and reused for every palette colour.
  const TileColourMatcher matcher(tiles, ColourMetric::kCIEDE2000);
  ProgressMeter meter(progress, static_cast<std::int64_t>(palette.size()));
  std::vector<ListEntry> entries;
  entries.reserve(palette.size());
  for (TColor colour : palette) {
    // The matcher's index is into PortalColors, which runs alongside PortalNumbers.
    const ListEntry entry(matcher.Nearest(colour));
    int number = 0;
    const std::string& text = items[static_cast<std::size_t>(entry.value)];
    // The number is only tested, not kept: AssignPortals converts the text again, and testing here
    // names the offending portal in the message.
    if (!TryStrToInt(text, number))
      throw Error(Tr("Номер портала '%1' не является целым числом: порталы не назначены", {text}));
    entries.push_back(entry);
    if (!meter.Advance()) return false;
  }
  // Past the last match a cancel comes too late: the assignment is made whole.
  mapping.AssignPortals(entries);
  return true;
}

}  // namespace rzk
