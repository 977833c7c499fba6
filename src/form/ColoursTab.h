#pragma once
// The colours tab "Цвета": its own copy of a picture (`ImageFire`), the image palette of that picture
// (`ImagePalette`, shown by the grid `PalGrid`) and the passes that bring the picture down to a few exact
// colours: merging one colour into the next one of the palette, merging a colour into a chosen one, and the
// optimisation that pulls together colours closer than a spread (`ColEx`), logging its distances in `Memo4`.
//
// The picture of ImageFire has a view of its own size: opening a file gives the view the picture's size,
// taking the editor's picture gives it the editor view's size. The merges work over the view's extent, the
// extraction and the optimisation over the whole picture.
//
// Palette order: the colours as they first occur when the picture is scanned column by column, each column
// from the top. Row i of PalGrid is palette entry i; the merges address colours by those rows.
//
// Thread-safety: every member may be used from any thread. Operations run one at a time (a second one waits
// for the first); they work on a copy and publish the new picture, palette and texts only when they are
// done, so a view that reads ImageFire() or ImagePalette() meanwhile sees the state before or after, never
// half of a pass. A long pass may therefore run on a worker thread while the window stays live; its progress
// callback runs on that thread.
//
// Errors: operations throw rzk::Error (rzk::ConvertError for a spread that is not a number) with the text for
// the operator, and then have changed nothing. A cancelled pass returns false and has changed nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Messages.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/StringGrid.h"
#include "base/TextLines.h"
#include "form/ImageEditorTab.h"
#include "form/UndoHistory.h"
#include "imaging/Bitmap.h"
#include "imaging/PassProgress.h"

namespace rzk {

inline constexpr const char* kStalePaletteNotice = TrMark("палитра устарела: картинка изменилась");

class ColoursTab : public UndoFigures<ColoursTab> {
 public:
  static constexpr int kPalGridColumns = 2;
  static constexpr int kPalGridRowHeight = 15;

  ColoursTab();
  // `memo1`, the window's event log, is told when the oldest undo steps had to go.
  explicit ColoursTab(TextLines& memo1);

  // Two columns; column 0 holds the row numbers "0" to N-1 under the swatches. At least one row.
  StringGrid PalGrid{kPalGridColumns, 1};
  // "В палитре N цветов" after every extraction.
  TextField Label46;
  // One line per distance of every optimisation (or a summary line for a large palette); never cleared.
  TextLines Memo4;
  // The spread of the optimisation, a decimal in the locale's notation.
  TextField ColEx{"1"};
  // Set by "Склеить с..": the next GlueIntoClickedRow completes the merge.
  BoolField GlueWithMode{false};
  // The file name of `OpenFireDialog`: the file last opened here, or the editor's file when its picture was
  // taken. Project generation records it.
  TextField OpenFireDialogFileName;
  // Counts every change of the picture or its view size, and of ImagePalette; a view subscribes to redraw.
  Field<std::uint64_t> ImageFireRevision{0};
  Field<std::uint64_t> ImagePaletteRevision{0};
  // kStalePaletteNotice while the picture has changed since its palette was taken (a reduction, another
  // picture), "" otherwise; the tabs that use the palette show it.
  TextField PaletteNotice;

  // The picture of ImageFire as it is now; never null (an empty picture at start). The bitmap behind the
  // pointer never changes: a pass publishes a new one.
  std::shared_ptr<const Bitmap> ImageFire() const;
  // The size of the view of ImageFire.
  int ImageFireWidth() const;
  int ImageFireHeight() const;
  std::vector<TColor> ImagePalette() const;
  int GlueSourceRow() const;
  // True while ImagePalette is not empty and no longer belongs to the picture as it is now.
  bool PaletteStale() const;
  // The fields that change with every change that can turn PaletteStale; a view asks again after them.
  std::vector<const Observable*> PaletteStaleSources() const { return {&ImageFireRevision, &ImagePaletteRevision}; }

  // `OpenPicture` ("Открыть файл") once the dialog has given `path`: loads the BMP file as the picture,
  // sizes the view to it and takes `path` as the dialog's file name. The palette stays as it was. Throws
  // Error when the file cannot be read or is not a valid BMP; nothing changes then.
  void OpenPicture(const std::string& path);
  // The same with a picture already in memory (what the command line and the tests load).
  void OpenPicture(Bitmap picture, const std::string& file_name);

  // `TakeFromEditor` ("Взять из редактора"): the picture becomes a copy of the editor's picture (colours
  // converted into the layout ImageFire has), the view takes the editor view's size, which may differ from
  // the picture's when the editor is zoomed, and the dialog's file name becomes the editor's. The palette
  // stays as it was.
  void TakeFromEditor(const Bitmap& editor_picture, int editor_view_width, int editor_view_height,
                      const std::string& editor_file_name);
  // The same, reading the picture, the view size and the file name from the editor.
  void TakeFromEditor(const ImageEditorTab& editor);

  // Puts `picture` (taken as it is, whatever its layout) on the tab in place of the current one, keeping the
  // view size and the dialog's file name, but only while ImageFireRevision still equals `expected_revision`:
  // a pass that worked out the picture from an earlier state must not overwrite what another operation has
  // put on the tab meanwhile. The check and the change happen under the tab's operation lock, so no other
  // operation can slip in between. Returns false, changing nothing, when the revision differs. The palette
  // stays as it was.
  // A caller that works on a copy reads ImageFireRevision before ImageFire(): a change between the two
  // reads then makes the replace refuse instead of passing unseen.
  bool ReplacePicture(Bitmap picture, std::uint64_t expected_revision);

  // `ExtractPalette` ("Получить палитру"): converts the picture to 24 bits per pixel, extracts the palette,
  // sets PalGrid's row count to N (1 when N = 0) with the row numbers in column 0 and Label46 to the count.
  // Returns false when cancelled.
  bool ExtractPalette(const ProgressCallback& progress = {});

  // `GlueWithBelow` ("\"Склеить\" с нижней"): with s the selected row of PalGrid, every pixel of colour
  // entry s within the view's extent takes colour entry s + 1; then the palette is extracted anew. Throws
  // Error, changing nothing, when no palette has been extracted or no entry lies below row s.
  bool GlueWithBelow(const ProgressCallback& progress = {});

  // `ArmGlueWith` ("Склеить с.."): records the selected row as GlueSourceRow and sets GlueWithMode.
  // Throws Error, changing nothing, when the selected row is no palette entry (no palette extracted).
  void ArmGlueWith();

  // `GlueIntoClickedRow`: a click in PalGrid (or a keyboard move), after the grid has made row t current. With
  // GlueWithMode set, merges colour entry GlueSourceRow into entry t + 1 (the row below the one clicked) as
  // GlueWithBelow does, then clears GlueWithMode; without it, nothing happens. Throws Error, changing
  // nothing, when no entry lies below row t (the mode stays set, so another row can be clicked); when
  // GlueSourceRow no longer names an entry (the palette has shrunk meanwhile), the mode is cleared and
  // Error says so.
  bool GlueIntoClickedRow(const ProgressCallback& progress = {});

  // `OptimiseColours` ("Оптимизировать цвета"): with an empty palette does nothing and never reads ColEx.
  // Otherwise reads the spread from ColEx (ConvertError before anything changes), runs the palette pass and
  // the pixel pass, appends the distances to Memo4 and redraws PalGrid. The palette keeps its length and is
  // not extracted anew, so it may hold a colour several times.
  bool OptimiseColours(const ProgressCallback& progress = {});

  // `PalGridDrawCell`: the swatch colour of cell (col, row): column 0 of a palette row, while the palette is
  // not empty and has as many entries as PalGrid has rows. nullopt for every other cell.
  std::optional<TColor> PalGridDrawCell(int col, int row) const;

  // ---- Undo and redo ----
  // Every change of the picture or the palette is a step: opening, "Взять из редактора", the reduction's
  // ReplacePicture, "Получить палитру", the merges and the optimisation. Undo gives back the picture with its
  // view size and file name, the palette (PalGrid's rows and Label46 with it, and whether it was stale) and
  // the "Склеить с.." mode with its source row, all as they were before the last step; Redo takes the step
  // again. Memo4 keeps its lines. Both return false when there is nothing to undo or redo. The steps hold at
  // most kUndoMemoryLimit bytes; when the oldest have to go, Memo1 says so (kUndoStepsDroppedText).
  bool Undo();
  bool Redo();
  // UndoCount, RedoCount, UndoBytes and SetUndoMemoryLimit come from UndoFigures.

 private:
  friend class UndoFigures<ColoursTab>;
  struct Snapshot {
    std::shared_ptr<const Bitmap> picture;
    int view_width = 0;
    int view_height = 0;
    std::string file_name;
    std::vector<TColor> palette;
    bool palette_tied = false;  // the palette belonged to the picture
    std::uint64_t palette_revision = 0;
    std::string palette_count_text;  // Label46
    bool glue_mode = false;
    int glue_source_row = 0;
    std::size_t Bytes() const;
  };
  // Holding the operation lock.
  Snapshot TakeSnapshot() const;
  void Record(Snapshot before) REQUIRES(operation_mutex_);
  void Restore(Snapshot state);
  bool Step(bool undo);
  void TellDropped(std::size_t dropped);

  // Merges entry `from_row` into entry `into_row` over the view's extent and extracts the palette anew.
  bool MergeRows(int from_row, int into_row, const ProgressCallback& progress) REQUIRES(operation_mutex_);
  void PublishPicture(std::shared_ptr<const Bitmap> picture, int view_width, int view_height);
  void PublishPalette(std::vector<TColor> palette);
  // The palette belongs to the picture as it is now.
  void TiePaletteToPicture();

  TextLines* memo1_ = nullptr;
  mutable Mutex operation_mutex_;  // one operation at a time
  UndoHistory<Snapshot> history_ GUARDED_BY(operation_mutex_);
  mutable Mutex state_mutex_;
  std::shared_ptr<const Bitmap> picture_ GUARDED_BY(state_mutex_);
  int view_width_ GUARDED_BY(state_mutex_) = 0;
  int view_height_ GUARDED_BY(state_mutex_) = 0;
  std::vector<TColor> image_palette_ GUARDED_BY(state_mutex_);
  std::uint64_t palette_revision_ GUARDED_BY(state_mutex_) =
      0;  // the ImageFireRevision that image_palette_ was taken from
  int glue_source_row_ GUARDED_BY(state_mutex_) = 0;
};

}  // namespace rzk
