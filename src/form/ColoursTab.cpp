/*
 * Holds a picture and the palette extracted from it, and changes them by opening, merging and
 * optimising colours, with undo. An operation that changes them keeps operation_mutex_ from start
 * to end, builds its result in a separate bitmap, records a snapshot and only then publishes;
 * state_mutex_ is held just for short reads and writes of the fields. Published bitmaps are never
 * modified, so snapshots and readers share them by pointer. The palette remembers the
 * ImageFireRevision it belongs to, and counts as stale once the picture has moved on.
 */
#include "form/ColoursTab.h"

#include <algorithm>
#include <utility>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "imaging/BmpCodec.h"
#include "imaging/ColourMerge.h"
#include "imaging/ColourOptimisation.h"
#include "imaging/ImagePalette.h"

namespace rzk {
namespace {

const char* const kNoPalette = TrMark("Палитра ещё не получена: сначала нажмите \"Получить палитру\"");

std::string NoColourBelow(int row) {
  return Tr("Под строкой %1 палитры нет цвета: склеивать не с чем", {IntToStr(row)});
}

// The picture converted to 24 bits, sharing `picture` when it already is.
std::shared_ptr<const Bitmap> As24(std::shared_ptr<const Bitmap> picture) {
  // Returning the same pointer also tells ExtractPalette that no conversion took place.
  if (picture->BitsPerPixel() == 24) return picture;
  auto converted = std::make_shared<Bitmap>(*picture);
  converted->ConvertTo24();
  return converted;
}

}  // namespace

// An empty bitmap rather than null, so the operations can dereference picture_ before anything has
// been opened.
ColoursTab::ColoursTab() : picture_(std::make_shared<const Bitmap>()) {}

// Only the address is kept, so `memo1` must outlive the tab. Without a memo, dropped undo steps go
// unreported.
ColoursTab::ColoursTab(TextLines& memo1) : ColoursTab() { memo1_ = &memo1; }

// Counts the picture in full even when other snapshots share it, so a sum over several snapshots
// can exceed the memory really in use.
std::size_t ColoursTab::Snapshot::Bytes() const {
  return picture->Stride() * static_cast<std::size_t>(picture->Height()) +
         picture->ColorTable().size() * sizeof(TColor) + palette.size() * sizeof(TColor) + file_name.size() +
         palette_count_text.size();
}

// Callers hold operation_mutex_, so no other operation can publish between the locked part and the
// reads of the observable fields after it.
ColoursTab::Snapshot ColoursTab::TakeSnapshot() const {
  Snapshot state;
  {
    MutexLock lock(state_mutex_);
    state.picture = picture_;
    state.view_width = view_width_;
    state.view_height = view_height_;
    state.palette = image_palette_;
    state.palette_revision = palette_revision_;
    state.glue_source_row = glue_source_row_;
  }
  // Kept as a flag because restoring publishes the picture under a new revision, after which the
  // old number alone could not show that the two belonged together.
  state.palette_tied = state.palette_revision == ImageFireRevision.Get();
  state.file_name = OpenFireDialogFileName.Get();
  state.palette_count_text = Label46.Get();
  state.glue_mode = GlueWithMode.Get();
  return state;
}

void ColoursTab::TellDropped(std::size_t dropped) {
  if (dropped > 0 && memo1_) memo1_->Add(kUndoStepsDroppedText);
}

// Called after the last step that can be cancelled and before the first publication: a cancelled
// operation leaves no undo step, and the snapshot still holds the old state.
void ColoursTab::Record(Snapshot before) { TellDropped(history_.Record(std::move(before))); }

// The picture goes first because its publication sets the revision the palette is tied to. A
// palette tied at revision 7 and restored when the counter stands at 11 gets 12, the number the
// picture has just received.
void ColoursTab::Restore(Snapshot state) {
  PublishPicture(std::move(state.picture), state.view_width, state.view_height);
  const int count = static_cast<int>(state.palette.size());
  {
    MutexLock lock(state_mutex_);
    image_palette_ = std::move(state.palette);
    // Revisions only grow, so an old one never matches the picture just published: a stale palette stays
    // stale.
    palette_revision_ = state.palette_tied ? ImageFireRevision.Get() : state.palette_revision;
    glue_source_row_ = state.glue_source_row;
  }
  // Set again because PublishPicture judged staleness by the palette that has just been replaced.
  PaletteNotice.Set(PaletteStale() ? kStalePaletteNotice : "");
  PalGrid.SetRowCount(std::max(count, 1));
  for (int row = 0; row < count; ++row) PalGrid.SetCell(0, row, IntToStr(row));
  Label46.Set(std::move(state.palette_count_text));
  OpenFireDialogFileName.Set(std::move(state.file_name));
  GlueWithMode.Set(state.glue_mode);
  ImagePaletteRevision.Update([](std::uint64_t& revision) { ++revision; });
}

bool ColoursTab::Step(bool undo) {
  MutexLock operation(operation_mutex_);
  std::size_t dropped = 0;
  // The current state is handed over so that the opposite step can return to it. With no step to
  // take the result is empty, and nothing is published.
  std::optional<Snapshot> state =
      undo ? history_.Undo(TakeSnapshot(), &dropped) : history_.Redo(TakeSnapshot(), &dropped);
  if (!state) return false;
  Restore(std::move(*state));
  TellDropped(dropped);
  return true;
}

bool ColoursTab::Undo() { return Step(true); }
bool ColoursTab::Redo() { return Step(false); }

std::shared_ptr<const Bitmap> ColoursTab::ImageFire() const {
  MutexLock lock(state_mutex_);
  return picture_;
}

int ColoursTab::ImageFireWidth() const {
  MutexLock lock(state_mutex_);
  return view_width_;
}

int ColoursTab::ImageFireHeight() const {
  MutexLock lock(state_mutex_);
  return view_height_;
}

std::vector<TColor> ColoursTab::ImagePalette() const {
  MutexLock lock(state_mutex_);
  return image_palette_;
}

int ColoursTab::GlueSourceRow() const {
  MutexLock lock(state_mutex_);
  return glue_source_row_;
}

// An empty palette is never stale: there is nothing in it to disagree with the picture.
bool ColoursTab::PaletteStale() const {
  MutexLock lock(state_mutex_);
  return !image_palette_.empty() && palette_revision_ != ImageFireRevision.Get();
}

void ColoursTab::PublishPicture(std::shared_ptr<const Bitmap> picture, int view_width, int view_height) {
  {
    MutexLock lock(state_mutex_);
    picture_ = std::move(picture);
    view_width_ = view_width;
    view_height_ = view_height;
  }
  // Raised after the fields are set and the lock is released: a listener runs on this thread and
  // may call ImageFire or PaletteStale, which take state_mutex_ themselves.
  ImageFireRevision.Update([](std::uint64_t& revision) { ++revision; });
  PaletteNotice.Set(PaletteStale() ? kStalePaletteNotice : "");
}

// Must follow the publication of the picture the palette describes; called earlier, it would store
// the previous revision and the palette would at once count as stale.
void ColoursTab::TiePaletteToPicture() {
  {
    MutexLock lock(state_mutex_);
    palette_revision_ = ImageFireRevision.Get();
  }
  PaletteNotice.Set("");
}

void ColoursTab::PublishPalette(std::vector<TColor> palette) {
  const int count = static_cast<int>(palette.size());
  {
    MutexLock lock(state_mutex_);
    image_palette_ = std::move(palette);
  }
  TiePaletteToPicture();
  // The grid keeps one row even for an empty palette; PalGridDrawCell gives that row no colour.
  PalGrid.SetRowCount(std::max(count, 1));
  for (int row = 0; row < count; ++row) PalGrid.SetCell(0, row, IntToStr(row));
  Label46.Set(Tr("В палитре %1 цветов", {IntToStr(count)}));
  // Last, so that a listener finds the palette, the rows and the caption already in place.
  ImagePaletteRevision.Update([](std::uint64_t& revision) { ++revision; });
}

void ColoursTab::OpenPicture(const std::string& path) {
  // Read first: a file that is not a valid BMP leaves the tab as it was.
  OpenPicture(ReadBmpFile(path), path);
}

void ColoursTab::OpenPicture(Bitmap picture, const std::string& file_name) {
  MutexLock operation(operation_mutex_);
  const int width = picture.Width();
  const int height = picture.Height();
  Record(TakeSnapshot());
  PublishPicture(std::make_shared<const Bitmap>(std::move(picture)), width, height);
  // Set after Record, so that undo brings back the previous file name together with the previous
  // picture.
  OpenFireDialogFileName.Set(file_name);
}

void ColoursTab::TakeFromEditor(const Bitmap& editor_picture, int editor_view_width, int editor_view_height,
                                const std::string& editor_file_name) {
  MutexLock operation(operation_mutex_);
  const std::shared_ptr<const Bitmap> old = ImageFire();
  std::shared_ptr<Bitmap> picture;
  // The layout of the tab's current picture decides, not that of the editor's.
  if (old->BitsPerPixel() == 24) {
    // A 24-bit picture holds every colour as it is, so the copy is the editor's picture in 24 bits.
    picture = std::make_shared<Bitmap>(editor_picture);
    picture->ConvertTo24();
  } else {
    // A picture with a colour table or channel masks keeps its layout and stores what it can of each colour.
    picture = std::make_shared<Bitmap>(*old);
    picture->SetSize(editor_picture.Width(), editor_picture.Height());
    for (int y = 0; y < editor_picture.Height(); ++y) {
      for (int x = 0; x < editor_picture.Width(); ++x) picture->SetPixel(x, y, editor_picture.Pixel(x, y));
    }
  }
  Record(TakeSnapshot());
  PublishPicture(std::move(picture), std::max(editor_view_width, 0), std::max(editor_view_height, 0));
  OpenFireDialogFileName.Set(editor_file_name);
}

void ColoursTab::TakeFromEditor(const ImageEditorTab& editor) {
  const Bitmap picture = editor.PictureCopy();
  const Size view = editor.ImagePoleSize();
  TakeFromEditor(picture, view.width, view.height, editor.OpenPictureDialog1FileName.Get());
}

// `expected_revision` is the revision the caller's result was computed from; if the picture has
// changed since, the result is discarded. The view size and the palette stay, so a non-empty
// palette becomes stale.
bool ColoursTab::ReplacePicture(Bitmap picture, std::uint64_t expected_revision) {
  MutexLock operation(operation_mutex_);
  // Every change of the picture or its view is published under the operation lock, so the revision cannot
  // move between this check and the publication below.
  if (ImageFireRevision.Get() != expected_revision) return false;
  Record(TakeSnapshot());
  PublishPicture(std::make_shared<const Bitmap>(std::move(picture)), ImageFireWidth(), ImageFireHeight());
  return true;
}

bool ColoursTab::ExtractPalette(const ProgressCallback& progress) {
  MutexLock operation(operation_mutex_);
  const std::shared_ptr<const Bitmap> old = ImageFire();
  std::shared_ptr<const Bitmap> picture = As24(old);
  auto palette = ExtractImagePalette(*picture, progress);
  // Cancelled: the 24-bit copy is dropped and the tab keeps its picture, palette and history.
  if (!palette) return false;
  Record(TakeSnapshot());
  // The pointers differ only when As24 had to convert; a picture already in 24 bits keeps its
  // revision.
  if (picture != old) PublishPicture(picture, ImageFireWidth(), ImageFireHeight());
  PublishPalette(std::move(*palette));
  return true;
}

bool ColoursTab::GlueWithBelow(const ProgressCallback& progress) {
  MutexLock operation(operation_mutex_);
  const int row = PalGrid.Row();
  const int count = static_cast<int>(ImagePalette().size());
  if (count == 0) throw Error(Translated(kNoPalette));
  // The last row has no neighbour below: with 5 colours, rows 0 to 3 are accepted and row 4 is
  // refused.
  if (row < 0 || row + 1 >= count) throw Error(NoColourBelow(row));
  return MergeRows(row, row + 1, progress);
}

void ColoursTab::ArmGlueWith() {
  MutexLock operation(operation_mutex_);
  const int row = PalGrid.Row();
  const int count = static_cast<int>(ImagePalette().size());
  if (count == 0) throw Error(Translated(kNoPalette));
  if (row < 0 || row >= count) throw Error(Tr("Строка %1 не относится к палитре", {IntToStr(row)}));
  {
    MutexLock lock(state_mutex_);
    // Stored before the mode is switched on, so that whoever sees GlueWithMode true finds the row
    // already set.
    glue_source_row_ = row;
  }
  GlueWithMode.Set(true);
}

bool ColoursTab::GlueIntoClickedRow(const ProgressCallback& progress) {
  MutexLock operation(operation_mutex_);
  // True here means "not cancelled"; a click outside the mode merges nothing.
  if (!GlueWithMode.Get()) return true;
  const int target = PalGrid.Row();
  const int source = GlueSourceRow();
  const int count = static_cast<int>(ImagePalette().size());
  // The palette may have shrunk since the row was armed. The mode is switched off before the
  // throw, otherwise each later click would fail in the same way.
  if (source < 0 || source >= count) {
    GlueWithMode.Set(false);
    throw Error(Tr("Склеивание отменено: строки %1 больше нет в палитре", {IntToStr(source)}));
  }
  // The source merges into the row below the clicked one: with source 2 and a click on row 5,
  // colour 2 becomes colour 6. A click with no row below leaves the mode on, so another row can be
  // chosen.
  if (target < 0 || target + 1 >= count) throw Error(Tr("%1; выберите другую строку", {NoColourBelow(target)}));
  if (!MergeRows(source, target + 1, progress)) return false;
  // MergeRows took its snapshot while the mode was still on, so undoing the merge also returns to
  // the armed state. A cancelled merge stays armed too.
  GlueWithMode.Set(false);
  return true;
}

// The caller holds operation_mutex_ and has checked both rows against the palette; they are used
// as indexes unchecked.
bool ColoursTab::MergeRows(int from_row, int into_row, const ProgressCallback& progress) {
  const std::vector<TColor> palette = ImagePalette();
  const TColor from = palette[static_cast<std::size_t>(from_row)];
  const TColor into = palette[static_cast<std::size_t>(into_row)];
  auto picture = std::make_shared<Bitmap>(*ImageFire());
  picture->ConvertTo24();
  RecolourWithin(*picture, from, into, ImageFireWidth(), ImageFireHeight());
  // The palette is extracted anew from the recoloured picture instead of erasing a row, so row
  // numbers may shift after a merge.
  auto fresh = ExtractImagePalette(*picture, progress);
  if (!fresh) return false;
  Record(TakeSnapshot());
  PublishPicture(std::move(picture), ImageFireWidth(), ImageFireHeight());
  PublishPalette(std::move(*fresh));
  return true;
}

bool ColoursTab::OptimiseColours(const ProgressCallback& progress) {
  MutexLock operation(operation_mutex_);
  const std::vector<TColor> palette = ImagePalette();
  // Without a palette there is nothing to optimise; true, since false is kept for a cancelled run.
  if (palette.empty()) return true;
  const double spread = StrToFloat(ColEx.Get());
  // Works on a copy, because the published bitmap is shared with snapshots and readers, and a
  // cancelled run must leave it untouched.
  auto picture = std::make_shared<Bitmap>(*ImageFire());
  auto result = rzk::OptimiseColours(*picture, palette, spread, progress);
  if (!result) return false;

  Record(TakeSnapshot());
  PublishPicture(std::move(picture), ImageFireWidth(), ImageFireHeight());
  {
    MutexLock lock(state_mutex_);
    image_palette_ = std::move(result->palette);
  }
  TiePaletteToPicture();  // the picture now holds the optimised palette's colours
  ImagePaletteRevision.Update([](std::uint64_t& revision) { ++revision; });
  // One change for the whole log, so the memo redraws once and not once per line.
  std::vector<std::string> lines = Memo4.Lines();
  std::vector<std::string> added = DistanceLogLines(result->log);
  lines.insert(lines.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  // The log is not part of a snapshot: undoing the optimisation leaves these lines in the memo.
  Memo4.SetLines(std::move(lines));
  return true;
}

std::optional<TColor> ColoursTab::PalGridDrawCell(int col, int row) const {
  if (col != 0) return std::nullopt;
  const int rows = PalGrid.RowCount();
  MutexLock lock(state_mutex_);
  // The palette and the grid's row count are published one after the other, so a repaint in
  // between can see them disagree; it then gets no colour rather than one from the wrong palette.
  if (image_palette_.empty() || static_cast<int>(image_palette_.size()) != rows) return std::nullopt;
  if (row < 0 || row >= rows) return std::nullopt;
  return image_palette_[static_cast<std::size_t>(row)];
}

}  // namespace rzk
