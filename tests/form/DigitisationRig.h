#pragma once
// The tabs a project is made from, those of the window's FormModel: the settings, the colours tab, the
// portal table, the palette preparation and the digitisation tab, with helpers to give them a picture, a
// palette and portal assignments in a few lines.
#include <string>
#include <vector>

#include "base/NumberText.h"
#include "form/FormModel.h"
#include "imaging/Bitmap.h"
#include "support/Pictures.h"
#include "support/SeparatorScope.h"
#include "support/TempDir.h"

namespace rzk::testing {

struct DigitisationRig {
  // Portals " 1" to "<count>" numbered as AddPortal numbers them, with the given tile colours and labels
  // "p1", "p2" ...
  void SetPortals(const std::vector<TColor>& colours) {
    while (portals.PortalCount() < static_cast<int>(colours.size())) portals.AddPortal();
    for (int row = 1; row <= static_cast<int>(colours.size()); ++row) {
      portals.SetPortalColor(row, colours[static_cast<std::size_t>(row - 1)]);
      portals.Rows.SetCell(PortalTable::kLabelCol, row, "p" + std::to_string(row));
    }
  }
  // Opens `picture` on the colours tab, extracts its palette and takes it into Pall (two colours at least).
  void LoadPicture(Bitmap picture, const std::string& file_name = "C:\\pictures\\tiles.bmp") {
    colours.OpenPicture(std::move(picture), file_name);
    colours.ExtractPalette();
    mapping.TakePaletteFromColours();
  }
  // Row p of Pall gets PortalNumbers entry entries[p].
  void Assign(const std::vector<int>& entries) {
    for (std::size_t row = 0; row < entries.size(); ++row)
      mapping.AssignPortal(static_cast<int>(row), ListEntry(entries[row]));
  }
  void SetLayout(const std::string& mxc, const std::string& myc, const std::string& mdx = "10",
                 const std::string& mdy = "10", const std::string& mdd = "1") {
    tab.MXc.Set(mxc);
    tab.MYc.Set(myc);
    tab.Mdx.Set(Decimal(mdx));
    tab.MDy.Set(Decimal(mdy));
    tab.MDd.Set(Decimal(mdd));
    tab.MDz.Set("5");
    tab.MatrCol.Set("1");
  }

  FormModel form;
  MotionSettings& settings = form.Settings;
  ColoursTab& colours = form.colours;
  PortalTable& portals = form.portals;
  PaletteTab& mapping = form.palette;
  DigitisationTab& tab = form.digitisation;
};

}  // namespace rzk::testing
