#pragma once
// The tabs a project is made from, those of the window's FormModel: the settings, the colours tab, the
// portal table, the palette preparation and the digitisation tab, with helpers to give them a picture, a
// palette and portal assignments in a few lines.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/NumberText.h"
#include "form/FormModel.h"
#include "imaging/Bitmap.h"

namespace rzk::testing {

// Sets the decimal separator for one scope and puts the old one back.
class ScopedDecimalSeparator {
 public:
  explicit ScopedDecimalSeparator(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
  ~ScopedDecimalSeparator() { SetDecimalSeparator(saved_); }
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

 private:
  char saved_;
};

// "2,5" with the current separator in place of the comma.
inline std::string Decimal(std::string text) {
  for (char& c : text)
    if (c == ',') c = DecimalSeparator();
  return text;
}

// A picture from rows of colours: rows[y][x].
inline Bitmap PictureFromRows(const std::vector<std::vector<TColor>>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height == 0 ? 0 : static_cast<int>(rows[0].size());
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
  return picture;
}

// A folder of its own under the temporary folder, removed with everything in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("rzk_digitise_" + std::to_string(::getpid()) + "_" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct DigitisationRig {
  // Portals " 1" to "<count>" numbered as AddPortalClick numbers them, with the given tile colours and labels
  // "p1", "p2" ...
  void SetPortals(const std::vector<TColor>& colours) {
    while (portals.PortalCount() < static_cast<int>(colours.size())) portals.AddPortal();
    for (int row = 1; row <= static_cast<int>(colours.size()); ++row) {
      portals.SetPortalColor(row, colours[static_cast<std::size_t>(row - 1)]);
      portals.sgPortals.SetCell(PortalTable::kLabelCol, row, "p" + std::to_string(row));
    }
  }
  // Opens `picture` on the colours tab, extracts its palette and takes it into Pall (two colours at least).
  void LoadPicture(Bitmap picture, const std::string& file_name = "C:\\pictures\\tiles.bmp") {
    colours.OpenPicture(std::move(picture), file_name);
    colours.BitBtn22Click();
    mapping.BitBtn27Click();
  }
  // Row p of Pall gets CurPortal entry entries[p].
  void Assign(const std::vector<int>& entries) {
    for (std::size_t row = 0; row < entries.size(); ++row) mapping.AssignPortal(static_cast<int>(row), entries[row]);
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
