#pragma once
// PortalsTab: the buttons of "Управление порталами" over the portal data (profile/PortalTable): add, delete,
// take the position bar's XYZ, choose a portal's colour, and the owner drawing of the label column.
//
// Thread-safety as PortalTable's: the operations run on the UI thread and serialise with the data's own
// operations; sgPortalsDrawCell may run on any thread and checks the row count against PortalColors before
// it paints, as a reader may see the two a moment apart.
#include <functional>
#include <optional>
#include <string>

#include "base/Color.h"
#include "form/WriteText.h"
#include "profile/PortalTable.h"

namespace rzk {

class PortalsTab : public PortalTable {
 public:
  // "Удалить": the portal of the selected row.
  void RemoveSelectedPortal() { RemovePortal(Rows.Row()); }

  // "Уст XYZ": the selected portal takes the texts of the position bar (`XTablo`, `YTablo`, `ZTablo`).
  void SetSelectedPortalPosition(const std::string& x_tablo, const std::string& y_tablo, const std::string& z_tablo) {
    SetPortalPosition(Rows.Row(), x_tablo, y_tablo, z_tablo);
  }

  // A double click in the grid: on the label column of a portal row, runs `choose_color` (the colour dialog
  // `MyPallColDialog`; nullopt when cancelled) and gives the portal the chosen colour. Elsewhere no dialog
  // runs. Returns whether the dialog ran.
  bool ChooseSelectedPortalColour(const std::function<std::optional<TColor>()>& choose_color);

  // `sgPortalsDrawCell`: what the owner drawing adds to cell (col, row) in `rect`: for the label column of a
  // portal row, the label centred on the portal's colour. Nothing for other cells, which keep the grid's
  // own drawing, nor while the row count and PortalColors disagree. Thread-safe.
  std::optional<TextOut> sgPortalsDrawCell(const TextMetrics& metrics, int col, int row, const CellRect& rect) const;
};

}  // namespace rzk
