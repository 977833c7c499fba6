/*
 * Lets the operator recolour a portal from its label cell and draws that cell in the portal's
 * colour. Row 0 belongs to no portal, so table row r uses colour r - 1.
 */
#include "form/PortalsTab.h"

#include <vector>

namespace rzk {

bool PortalsTab::ChooseSelectedPortalColour(const std::function<std::optional<TColor>()>& choose_color) {
  const int row = Rows.Row();
  if (Rows.Col() != kLabelCol || row < 1 || row > PortalCount()) return false;
  const std::optional<TColor> chosen = choose_color();
  if (chosen) SetPortalColor(row, *chosen);
  // True means the cell was a portal's, even if the choice was cancelled and the colour kept.
  return true;
}

std::optional<TextOut> PortalsTab::sgPortalsDrawCell(const TextMetrics& metrics, int col, int row,
                                                     const CellRect& rect) const {
  if (col != kLabelCol || row < 1) return std::nullopt;
  const std::vector<TColor> colors = PortalColors.Get();
  // Draws nothing while rows and colours disagree in number: 5 colours need 6 rows.
  if (Rows.RowCount() != static_cast<int>(colors.size()) + 1 || row > static_cast<int>(colors.size()))
    return std::nullopt;
  return WriteText(metrics, colors[static_cast<std::size_t>(row) - 1], rect, kCellTextDX, kCellTextDY,
                   Rows.Cell(kLabelCol, row), kAlignCenter);
}

}  // namespace rzk
