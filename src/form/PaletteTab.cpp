/*
 * Keeps three lists in step by row: the palette colours, the portal colours and the colour each
 * portal was assigned for, beside the texts held in Pall. Taking over a palette replaces the
 * colours but not what the rows were assigned for, and comparing the two is what marks a row.
 * Methods that write rows hold operation_mutex_ throughout and take state_mutex_ inside it, only
 * for short accesses to the lists; keep that order in new code. The revision is raised once the
 * lists are written, so a view that reads them after it finds the finished change.
 */
#include "form/PaletteTab.h"

#include <algorithm>
#include <utility>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "form/PortalsByOwnColour.h"
#include "profile/TrimBlanks.h"

namespace rzk {

PaletteTab::PaletteTab(const ColoursTab& colours, PortalTable& portals) : colours_(colours), portals_(portals) {}

std::vector<TColor> PaletteTab::MosaicPalette() const {
  MutexLock lock(state_mutex_);
  return mosaic_palette_;
}

std::vector<TColor> PaletteTab::PalettePortalColors() const {
  MutexLock lock(state_mutex_);
  return portal_colors_;
}

std::string PaletteTab::PalettePortalMap(int row) const { return Pall.Cell(kPortalCol, row); }

// Holding the operation lock keeps assignments and palette loads out between the separate reads
// below, so a row's portal, colour and label belong together.
std::vector<PaletteAssignment> PaletteTab::Assignments() const {
  MutexLock operation(operation_mutex_);
  const std::vector<TColor> palette = MosaicPalette();
  const std::vector<TColor> portal_colors = PalettePortalColors();
  std::vector<PaletteAssignment> rows(static_cast<std::size_t>(std::max(Pall.RowCount(), 0)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    // A row past the end of either list keeps the default black.
    if (i < palette.size()) rows[i].colour = palette[i];
    if (i < portal_colors.size()) rows[i].portal_colour = portal_colors[i];
    rows[i].portal = Pall.Cell(kPortalCol, row);
    rows[i].label = Pall.Cell(kLabelCol, row);
  }
  return rows;
}

bool PaletteTab::RowAssignedForOtherColour(int row) const {
  if (TrimBlanks(Pall.Cell(kPortalCol, row)).empty()) return false;
  MutexLock lock(state_mutex_);
  if (row < 0 || row >= static_cast<int>(mosaic_palette_.size())) return false;
  const auto index = static_cast<std::size_t>(row);
  // A row past the end of assigned_for_, or with an empty entry there, counts as assigned for an
  // unknown colour. With palette {red, blue} and assigned_for_ {red}, row 0 is unmarked and row 1
  // is marked, provided it has a portal.
  return index >= assigned_for_.size() || assigned_for_[index] != mosaic_palette_[index];
}

std::vector<int> PaletteTab::RowsAssignedForOtherColour() const {
  // The colours first, under one lock; only the rows they do not vouch for need their text looked up.
  std::vector<int> candidates;
  {
    MutexLock lock(state_mutex_);
    for (std::size_t i = 0; i < mosaic_palette_.size(); ++i)
      if (i >= assigned_for_.size() || assigned_for_[i] != mosaic_palette_[i])
        candidates.push_back(static_cast<int>(i));
  }
  std::vector<int> rows;
  for (const int row : candidates)
    if (!TrimBlanks(Pall.Cell(kPortalCol, row)).empty()) rows.push_back(row);
  return rows;
}

std::string PaletteTab::AssignedForOtherColourNotice() const {
  const std::vector<int> rows = RowsAssignedForOtherColour();
  if (rows.empty()) return {};
  // A palette of thousands names its first rows only; the grid marks them all.
  constexpr std::size_t kNamed = 10;
  std::string named;
  // Rows 0, 4 and 6 read "1, 5, 7". With 12 marked rows the first ten are named and ", …" follows,
  // while the count in the message is still 12.
  for (std::size_t k = 0; k < std::min(rows.size(), kNamed); ++k) named += (k ? ", " : "") + IntToStr(rows[k] + 1);
  if (rows.size() > kNamed) named += ", …";
  return Tr(
      "Порталы назначены для других цветов: в %1 строках палитры мозаики цвет уже не тот, для которого выбран "
      "портал (строки %2). Назначьте им порталы заново или подтвердите их кнопкой \"Оставить порталы для новых "
      "цветов\" на вкладке \"Подготовка палитры\"",
      {IntToStr(static_cast<long long>(rows.size())), named});
}

void PaletteTab::ConfirmAssignments() {
  MutexLock operation(operation_mutex_);
  const std::vector<int> rows = RowsAssignedForOtherColour();
  if (rows.empty()) return;
  {
    MutexLock lock(state_mutex_);
    // The indexes found above are still palette rows here, because TakePaletteFromColours waits
    // for the operation lock and cannot shorten the palette in between.
    for (const int row : rows) RecordAssignedFor(static_cast<std::size_t>(row));
  }
  BumpRevision();
}

void PaletteTab::RecordAssignedFor(std::size_t row) {
  // Rows skipped by the growth get empty entries, which match no colour: with two entries,
  // recording row 5 makes six and leaves rows 2 to 4 unknown.
  if (assigned_for_.size() <= row) assigned_for_.resize(row + 1);
  assigned_for_[row] = mosaic_palette_[row];
}

void PaletteTab::BumpRevision() {
  MosaicPaletteRevision.Update([](std::uint64_t& revision) { ++revision; });
}

void PaletteTab::TakePaletteFromColours() {
  MutexLock operation(operation_mutex_);
  const int rows = colours_.PalGrid.RowCount();
  if (rows < 2) return;
  // Read before the palette: if the picture is replaced after this line, the older one is
  // remembered and MosaicPaletteStale reports the palette as stale instead of current.
  std::shared_ptr<const Bitmap> picture = colours_.ImageFire();
  const bool stale = colours_.PaletteStale();
  std::vector<TColor> palette = colours_.ImagePalette();
  {
    MutexLock lock(state_mutex_);
    // Must come before the move below, which empties `palette`. It keeps portal_colors_ exactly as
    // long as mosaic_palette_, so elsewhere one range check on the palette serves both lists.
    // assigned_for_ is deliberately left alone: its old colours are what reveal the rows whose
    // colour has changed.
    portal_colors_.resize(palette.size(), clBlack);
    mosaic_palette_ = std::move(palette);
    // With no picture remembered, the comparison in MosaicPaletteStale fails against whatever
    // picture the colours tab holds.
    if (stale) picture.reset();
    palette_picture_ = picture;
  }
  Pall.SetRowCount(rows);
  BumpRevision();
}

bool PaletteTab::MosaicPaletteStale() const {
  const std::shared_ptr<const Bitmap> now = colours_.ImageFire();
  MutexLock lock(state_mutex_);
  // Compares the identity of the pictures, not their pixels. The weak pointer does not keep an old
  // picture in memory; once that picture is gone, lock() gives null, which differs from any
  // present one.
  return !mosaic_palette_.empty() && palette_picture_.lock() != now;
}

void PaletteTab::ShowChosenRowColour() {
  MutexLock operation(operation_mutex_);
  const int rows = Pall.RowCount();
  const int row = Pall.Row();
  std::optional<TColor> colour;
  {
    MutexLock lock(state_mutex_);
    if (!mosaic_palette_.empty() && static_cast<int>(mosaic_palette_.size()) == rows && row >= 0 && row < rows) {
      colour = mosaic_palette_[static_cast<std::size_t>(row)];
    }
  }
  // Set outside the state lock; the colour was copied out under it.
  if (colour) CurImCol.Set(*colour);
}

void PaletteTab::ShowChosenPortalColour() {
  MutexLock operation(operation_mutex_);
  const int entries = portals_.PortalNumbers.Count();
  const int chosen = portals_.PortalNumbers.ItemIndex();
  const std::vector<TColor> colors = portals_.PortalColors.Get();
  // The list and the colours are read separately, so unequal lengths mean that an index into one
  // may not point to the same portal in the other.
  if (entries == 0 || entries != static_cast<int>(colors.size())) return;
  if (chosen < 0 || chosen >= entries) return;
  CurPalCol.Set(colors[static_cast<std::size_t>(chosen)]);
}

// Takes state_mutex_ itself, so call it without that lock. Its answer lasts only while the caller
// holds operation_mutex_, which keeps the palette from being replaced.
void PaletteTab::RequirePaletteRow(int row) const {
  MutexLock lock(state_mutex_);
  if (mosaic_palette_.empty()) {
    throw Error(Tr("Палитра не загружена: сначала нажмите \"Загрузить палитру из цветов\""));
  }
  if (row < 0 || row >= static_cast<int>(mosaic_palette_.size())) {
    throw Error(Tr("Строка %1 не относится к палитре: выберите цвет палитры", {IntToStr(row)}));
  }
}

void PaletteTab::AssignChosenPortal() {
  MutexLock operation(operation_mutex_);
  const int row = Pall.Row();
  RequirePaletteRow(row);
  // PortalNumbers is a drop-down list: its text is the chosen entry, or empty with none chosen.
  const std::vector<std::string> entries = portals_.PortalNumbers.Items();
  const int chosen = portals_.PortalNumbers.ItemIndex();
  const std::string portal =
      chosen >= 0 && chosen < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(chosen)] : "";
  Pall.SetCell(kPortalCol, row, portal);
  {
    MutexLock lock(state_mutex_);
    portal_colors_[static_cast<std::size_t>(row)] = CurPalCol.Get();
    RecordAssignedFor(static_cast<std::size_t>(row));
  }
  // Raised before the number is converted: StrToInt may throw on the next step, and by then the
  // portal colour has already changed and must be redrawn.
  BumpRevision();
  // The number leads to its row of the portal table; a hidden row still gives the texts it keeps.
  const PortalRow label_row = RowOfPortal(PortalNumber(StrToInt(portal)));
  Pall.SetCell(kLabelCol, row, portals_.Rows.Cell(PortalTable::kLabelCol, label_row.value));
}

void PaletteTab::AssignPortal(int row, ListEntry entry) { AssignRows(row, {entry}); }

void PaletteTab::AssignPortals(const std::vector<ListEntry>& entries) { AssignRows(0, entries); }

void PaletteTab::AssignRows(int first_row, const std::vector<ListEntry>& entries) {
  MutexLock operation(operation_mutex_);
  if (entries.empty()) return;
  RequirePaletteRow(first_row);
  // With the first and last rows valid, all between them are too. Five entries from row 0 on a
  // palette of four colours fail here on row 4. The early return for no entries matters, as the
  // last row would otherwise be first_row - 1.
  RequirePaletteRow(first_row + static_cast<int>(entries.size()) - 1);
  const std::vector<std::string> items = portals_.PortalNumbers.Items();
  const std::vector<TColor> colors = portals_.PortalColors.Get();
  if (items.size() != colors.size()) throw Error(Tr("Список порталов не совпадает с таблицей порталов"));
  // Every entry is checked and its number converted before anything changes; each entry's label once.
  std::vector<std::optional<std::string>> labels(items.size());
  for (const ListEntry entry : entries) {
    if (entry.value < 0 || entry.value >= static_cast<int>(items.size())) {
      throw Error(Tr("Портала под номером строки %1 нет в списке порталов", {IntToStr(entry.value)}));
    }
    // A slot per portal, not per row: a million rows sharing 20 portals need 20 conversions and
    // label lookups. A number that does not convert throws here, while the rows are still
    // untouched.
    std::optional<std::string>& label = labels[static_cast<std::size_t>(entry.value)];
    if (label) continue;
    const PortalRow label_row = RowOfPortal(PortalNumber(StrToInt(items[static_cast<std::size_t>(entry.value)])));
    label = portals_.Rows.Cell(PortalTable::kLabelCol, label_row.value);
  }
  {
    MutexLock lock(state_mutex_);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The entry was checked against `items`, and `colors` has the same length, so the index
      // holds for both.
      portal_colors_[static_cast<std::size_t>(first_row) + i] = colors[static_cast<std::size_t>(entries[i].value)];
      RecordAssignedFor(static_cast<std::size_t>(first_row) + i);
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto entry = static_cast<std::size_t>(entries[i].value);
    const int row = first_row + static_cast<int>(i);
    Pall.SetCell(kPortalCol, row, items[entry]);
    // The label is present, since the checking loop filled the slot of every entry used.
    Pall.SetCell(kLabelCol, row, *labels[entry]);
  }
  BumpRevision();
}

bool PaletteTab::AssignPortalsByColour(const ProgressCallback& progress) {
  // Takes no operation lock here: the matching can be long, and AssignPortals locks for itself
  // when it writes the result.
  return AssignPortalsByOwnColour(*this, portals_, progress);
}

void PaletteTab::StartAssigningPortalsByColour() {
  Assigning.Start([this](const ProgressCallback& progress) { return AssignPortalsByColour(progress); });
}

std::optional<std::string> PaletteTab::LargePaletteWarning() const {
  const std::size_t colours = MosaicPalette().size();
  const std::size_t portals = static_cast<std::size_t>(portals_.PortalCount());
  // An empty portal table counts as one portal. With 20 portals the limit is 320: a palette of 320
  // colours gives no warning, one of 321 does.
  if (colours <= kFarLargerPalette * std::max<std::size_t>(portals, 1)) return std::nullopt;
  return Tr(
      "В палитре мозаики %1 цветов, а в таблице порталов %2: каждому порталу достанется много цветов, и "
      "назначение займёт время. Лучше сначала уменьшить картинку до цветов плиток (вкладка \"Цвета\", \"Цвета "
      "плиток\"), потом снова получить палитру.",
      {IntToStr(static_cast<long long>(colours)), IntToStr(static_cast<long long>(portals))});
}

std::optional<SwatchDrawing> PaletteTab::PallDrawCell(const TextMetrics& metrics, int col, int row,
                                                      const CellRect& rect) const {
  if (col != 0 && col != kLabelCol) return std::nullopt;
  const int rows = Pall.RowCount();
  SwatchDrawing drawing;
  {
    MutexLock lock(state_mutex_);
    if (mosaic_palette_.empty() || static_cast<int>(mosaic_palette_.size()) != rows) return std::nullopt;
    if (row < 0 || row >= rows) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(row);
    // portal_colors_ has the palette's length, so the row check above covers it as well.
    drawing.fill = col == 0 ? mosaic_palette_[index] : portal_colors_[index];
  }
  if (col == kLabelCol && !Pall.Cell(kPortalCol, row).empty()) {
    drawing.text =
        WriteText(metrics, drawing.fill, rect, kCellTextDX, kCellTextDY, Pall.Cell(kLabelCol, row), kAlignCenter);
  }
  return drawing;
}

std::optional<SwatchDrawing> PaletteTab::CurPortalDrawItem(const TextMetrics& metrics, ListEntry k,
                                                           const CellRect& rect) const {
  const std::vector<std::string> entries = portals_.PortalNumbers.Items();
  const std::vector<TColor> colors = portals_.PortalColors.Get();
  if (entries.empty() || entries.size() != colors.size()) return std::nullopt;
  if (k.value < 0 || k.value >= static_cast<int>(entries.size())) return std::nullopt;
  SwatchDrawing drawing;
  drawing.fill = colors[static_cast<std::size_t>(k.value)];
  // The label is found by the entry's position, not by converting its number as an assignment
  // does, so drawing does not fail on a number that is no integer.
  const std::string text = entries[static_cast<std::size_t>(k.value)] + "-" +
                           portals_.Rows.Cell(PortalTable::kLabelCol, RowOfEntry(k).value);
  drawing.text = WriteText(metrics, drawing.fill, rect, kCellTextDX, kCellTextDY, text, kAlignCenter);
  return drawing;
}

}  // namespace rzk
