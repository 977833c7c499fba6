#pragma once
// The palette preparation tab "Подготовка палитры": the image palette of the colours tab taken over as the
// mosaic palette (`MosaicPalette`, one row of the grid `Pall` per colour) and the portal assigned to each of
// its colours. The operator clicks a row (its colour shows in `CurImCol`), picks a portal in the owner-drawn
// list `PortalNumbers` of the portal table (its colour shows in `CurPalCol`) and presses "Сохранить".
//
// What an assignment is made of, per row i of Pall:
//   - column 1: the portal number as the text of the chosen PortalNumbers entry (`PalettePortalMap`), leading
//     blanks included (" 1" for the default portal); empty until assigned;
//   - `PalettePortalColors`[i]: the portal's colour as it was when assigned;
//   - column 2: the portal's label as it was when assigned, read from the portal table by using the number
//     as row index.
// Nothing updates an assignment afterwards: neither a new image palette, nor changes of the portal table,
// nor a profile load. Loading a palette again keeps the texts of Pall at their row positions, so earlier
// assignments stay with their rows even when those rows now hold other colours.
//
// Such a row would lay its new colour with the tiles of a portal chosen for another one. Every assignment
// therefore remembers the palette colour it was made for: a row whose colour differs from it is marked
// (RowAssignedForOtherColour), its texts kept, until it is assigned again or the operator confirms the portal
// for the new colour (ConfirmAssignments). Generation refuses while any row is so marked.
//
// Thread-safety: every member may be used from any thread; operations run one at a time. Project
// generation reads Assignments() for a consistent picture of all rows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/StringGrid.h"
#include "form/BackgroundTask.h"
#include "form/ColoursTab.h"
#include "form/SystemColors.h"
#include "form/WriteText.h"
#include "profile/PortalTable.h"

namespace rzk {

// One row of Pall as project generation reads it.
struct PaletteAssignment {
  TColor colour = clBlack;         // MosaicPalette[i]
  std::string portal;              // PalettePortalMap: column 1, "" when none assigned
  TColor portal_colour = clBlack;  // PalettePortalColors[i]
  std::string label;               // column 2
  bool operator==(const PaletteAssignment&) const = default;
};

// What the owner drawing puts into a cell or list entry: a fill, then (when given) a text on it.
struct SwatchDrawing {
  TColor fill = clBlack;
  std::optional<TextOut> text;
  bool operator==(const SwatchDrawing&) const = default;
};

class PaletteTab {
 public:
  static constexpr int kPallColumns = 3;
  static constexpr int kPallRowHeight = 16;
  static constexpr int kPortalCol = 1;
  static constexpr int kLabelCol = 2;

  // `colours` and `portals` must outlive the mapping.
  PaletteTab(const ColoursTab& colours, PortalTable& portals);

  // Three columns: swatch of the palette colour, portal number, swatch of the portal colour with its label.
  // Whole-row selection: Row() is the selected row. At least one row.
  StringGrid Pall{kPallColumns, 1};
  // Background colours of the two read-only edits "Цвет изображения" and "Цвет палитры"; the ordinary
  // background of an edit box (clWindow) until a colour is shown.
  Field<TColor> CurImCol{clWindow};
  Field<TColor> CurPalCol{clWindow};
  // Counts every change of MosaicPalette or PalettePortalColors; a view subscribes to redraw the swatches.
  Field<std::uint64_t> MosaicPaletteRevision{0};

  std::vector<TColor> MosaicPalette() const;
  // True while MosaicPalette is not empty and does not belong to the colours tab's picture as it is now: it
  // was taken from a palette that was already stale, or the picture has changed since (an undo that brings
  // back the very picture it was taken of makes it current again).
  bool MosaicPaletteStale() const;
  // The fields that change with every change that can turn MosaicPaletteStale; a view asks again after them.
  std::vector<const Observable*> PaletteStaleSources() const {
    return {&MosaicPaletteRevision, &colours_.ImageFireRevision};
  }
  std::vector<TColor> PalettePortalColors() const;
  // The portal number assigned to row `row` (column 1 of Pall).
  std::string PalettePortalMap(int row) const;

  // True when row `row` of the loaded palette has a portal (column 1 not blank) that was assigned while the row
  // held another colour, or whose colour at assignment is not known.
  bool RowAssignedForOtherColour(int row) const;
  // Every such row, in order; empty without a loaded palette.
  std::vector<int> RowsAssignedForOtherColour() const;
  // "Порталы назначены для других цветов: …" naming the marked rows counted from 1, or "" when there is none.
  std::string AssignedForOtherColourNotice() const;
  // The fields whose change can mark or clear a row; a view asks again after them.
  std::vector<const Observable*> AssignedForOtherColourSources() const { return {&MosaicPaletteRevision, &Pall}; }
  // "Оставить порталы для новых цветов": every marked row keeps its portal, number, colour and label, now as
  // the portal of the colour it holds. Does nothing while no row is marked.
  void ConfirmAssignments();
  // Every row of Pall, 0 to RowCount() - 1, read under the operation lock. Rows beyond the palette (only the
  // one empty row before a palette is loaded) have black colours.
  std::vector<PaletteAssignment> Assignments() const;

  // `TakePaletteFromColours` ("Загрузить палитру из цветов"): copies the image palette into MosaicPalette and gives
  // Pall as many rows as PalGrid has. PalettePortalColors keeps its elements where they were; new ones are
  // black. Does nothing while PalGrid has fewer than 2 rows: a palette of one colour is never taken over.
  void TakePaletteFromColours();

  // `ShowChosenRowColour`: CurImCol takes the colour of the selected row, while the palette is loaded and matches
  // Pall's rows. PortalNumbers's choice stays.
  void ShowChosenRowColour();

  // `ShowChosenPortalColour`: CurPalCol takes the colour of the chosen portal, while PortalNumbers has entries and as
  // many as PortalColors has elements.
  void ShowChosenPortalColour();

  // `AssignChosenPortal` ("Сохранить"): for the selected row r, column 1 takes the text of the chosen PortalNumbers
  // entry, PalettePortalColors[r] the colour CurPalCol shows, and column 2 the label of the portal table row whose
  // index is that text as an integer. With no portal chosen the empty number and the colour are stored and
  // ConvertError "'' не является правильным целым числом" follows; column 2 keeps its text.
  // Throws Error, changing nothing, when no palette is loaded or the selected row is no palette row.
  void AssignChosenPortal();

  // The same assignment without the controls: row `row` gets PortalNumbers entry `entry` (its text), the colour
  // PortalColors[entry] has now, and that portal's label. For assigning every row at once. Throws Error,
  // changing nothing, when `row` is no palette row, `entry` no PortalNumbers entry, or PortalNumbers and
  // PortalColors disagree in length; ConvertError when the entry's text is not an integer.
  void AssignPortal(int row, ListEntry entry);
  // The same for every row at once: row i gets entries[i]. One check of everything first, one revision.
  void AssignPortals(const std::vector<ListEntry>& entries);

  // "Назначить порталы по цвету": every row gets the portal of its own colour (AssignPortalsByOwnColour),
  // reporting its progress; false, assigning nothing, when `progress` cancels.
  bool AssignPortalsByColour(const ProgressCallback& progress = {});
  // The same on the worker of `Assigning`, so that the window stays live on a palette of millions.
  void StartAssigningPortalsByColour();

  // A palette this many times larger than the portal table was taken from a picture never reduced to its tiles.
  static constexpr std::size_t kFarLargerPalette = 16;
  // A warning that offers the tile reduction first, while MosaicPalette has more than kFarLargerPalette
  // colours per portal; nullopt otherwise.
  std::optional<std::string> LargePaletteWarning() const;

  // `PallDrawCell`: column 0 is filled with the row's palette colour; column 2 with its portal colour and,
  // when column 1 is not empty, the label centred on it. Only while MosaicPalette is not empty and has as
  // many entries as Pall has rows; nullopt otherwise and for column 1 (the grid's own text).
  std::optional<SwatchDrawing> PallDrawCell(const TextMetrics& metrics, int col, int row, const CellRect& rect) const;

  // `CurPortalDrawItem`: entry k filled with PortalColors[k] and reading "<number>-<label>" (the label of
  // portal table row k + 1). Only while PortalNumbers has entries and as many as PortalColors; nullopt
  // otherwise.
  std::optional<SwatchDrawing> CurPortalDrawItem(const TextMetrics& metrics, ListEntry k, const CellRect& rect) const;

 private:
  // Throws Error unless `row` is a row of a loaded palette.
  void RequirePaletteRow(int row) const;
  // Rows first_row, first_row + 1, ... get the entries in turn; changes nothing when anything is refused.
  void AssignRows(int first_row, const std::vector<ListEntry>& entries);
  void BumpRevision();
  // Row `row` was just assigned for the colour it holds. REQUIRES: state_mutex_ held, `row` a palette row.
  void RecordAssignedFor(std::size_t row) REQUIRES(state_mutex_);

  const ColoursTab& colours_;
  PortalTable& portals_;

  mutable Mutex operation_mutex_;  // one operation at a time
  mutable Mutex state_mutex_;
  std::vector<TColor> mosaic_palette_ GUARDED_BY(state_mutex_);
  // The colours tab's picture that mosaic_palette_ belongs to; none when it was stale when taken. The picture
  // itself, not its revision: an undo on the colours tab brings back the very picture, under a new revision.
  std::weak_ptr<const Bitmap> palette_picture_ GUARDED_BY(state_mutex_);
  std::vector<TColor> portal_colors_ GUARDED_BY(state_mutex_);
  // The palette colour row i held when its portal was assigned; none for a row never assigned. Never shortened,
  // so that it stays with the texts of Pall across palettes of other lengths.
  std::vector<std::optional<TColor>> assigned_for_ GUARDED_BY(state_mutex_);

 public:
  // The by-colour assignment's worker. Last, so that it has stopped before the rest goes.
  BackgroundTask Assigning;
};

}  // namespace rzk
