#include "form/ImageEditorTab.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "imaging/BmpCodec.h"
#include "imaging/ImageInfo.h"
#include "imaging/JpegImport.h"
#include "imaging/Resampling.h"

namespace rzk {
namespace {

// Marks the editor busy for the life of an operation.
class BusyScope {
 public:
  // The flag is no counter, so scopes must not nest: the inner one would clear it early. Declared
  // after the operation lock, a scope clears the flag before that lock is released.
  explicit BusyScope(std::atomic<bool>& busy) : busy_(busy) { busy_.store(true); }
  ~BusyScope() { busy_.store(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::atomic<bool>& busy_;
};

}  // namespace

// Sharpen reads this text with StrToFloat, which expects the locale's separator, so the start
// value is built with it: "1,1" or "1.1".
ImageEditorTab::ImageEditorTab(TextLines& memo1) : SharpT(std::string("1") + DecimalSeparator() + "1"), memo1_(memo1) {}

// `read` runs with state_mutex_ held: the reference is good only during the call, and a slow
// reader holds up every writer.
void ImageEditorTab::WithPicture(const std::function<void(const Bitmap&)>& read) const {
  MutexLock lock(state_mutex_);
  read(picture_);
}

Bitmap ImageEditorTab::PictureCopy() const {
  MutexLock lock(state_mutex_);
  return picture_;
}

Size ImageEditorTab::PictureSize() const {
  MutexLock lock(state_mutex_);
  return {picture_.Width(), picture_.Height()};
}

Size ImageEditorTab::ImagePoleSize() const {
  MutexLock lock(state_mutex_);
  return view_;
}

bool ImageEditorTab::Stretch() const {
  MutexLock lock(state_mutex_);
  return stretch_;
}

// Hands out the collected change and clears it under one lock, so a dab painted meanwhile falls
// into the next call. This suits a single reader; a second one would find the marks already
// cleared.
void ImageEditorTab::ReadForView(const std::function<void(const Bitmap&, const ViewChange&)>& read) {
  MutexLock lock(state_mutex_);
  const ViewChange change{view_, stretch_, changed_whole_, changed_area_};
  changed_whole_ = false;
  changed_area_ = {};
  read(picture_, change);
}

// Marks add up until ReadForView takes them, so several dabs may be drawn in one go; null marks
// the whole picture. The revision is raised after the lock is released, so that an observer may
// read the picture at once.
void ImageEditorTab::BumpRevision(const PixelRect* painted) {
  {
    MutexLock lock(state_mutex_);
    if (painted) {
      changed_area_ = changed_area_.United(*painted);
    } else {
      changed_whole_ = true;
    }
  }
  ImagePoleRevision.Update([](std::uint64_t& revision) { ++revision; });
}

// Swaps picture and view size under one lock, so that no reader pairs the new picture with the old
// size. A null `view` keeps the present size. The caller holds operation_mutex_.
void ImageEditorTab::Publish(Bitmap picture, const Size* view) {
  {
    MutexLock lock(state_mutex_);
    picture_ = std::move(picture);
    if (view) view_ = *view;
  }
  BumpRevision();
}

void ImageEditorTab::EditInPlace(const std::function<void(Bitmap&, Size view)>& change) {
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  // A stroke under way is recorded first, from the picture as the stroke left it.
  FinishStroke();
  // A filter on an empty picture changes nothing, so it is no step to undo.
  std::optional<Snapshot> before;
  if (!picture_.Empty()) before = TakeSnapshot();
  {
    // Readers wait here until the filter is done and so never see a half-changed picture. The
    // snapshot comes before this lock because TakeSnapshot takes it itself to read the view size.
    MutexLock lock(state_mutex_);
    // A filter that refuses throws before it has changed a pixel, and then leaves no step behind.
    change(picture_, view_);
  }
  if (before) Record(std::move(*before));
  BumpRevision();
}

// Counts what grows with the step: a stride of 300 bytes over 50 rows gives 15000, plus colour
// table, file name and information lines. A stroke's step counts only its rectangle.
std::size_t ImageEditorTab::Snapshot::Bytes() const {
  std::size_t bytes = picture.Stride() * static_cast<std::size_t>(picture.Height()) +
                      picture.ColorTable().size() * sizeof(TColor) + file_name.size();
  for (const std::string& line : info) bytes += line.size();
  return bytes;
}

// Reads picture_ without state_mutex_, which is sound only while the caller holds
// operation_mutex_, as writers need that too. With `area` just that rectangle is copied.
ImageEditorTab::Snapshot ImageEditorTab::TakeSnapshot(const std::optional<PixelRect>& area) const {
  Snapshot state{area ? CopyArea(picture_, *area) : picture_, ImagePoleSize(), OpenPictureDialog1FileName.Get(),
                 ListBox1.Items(), area};
  return state;
}

// Turns the open stroke into one undo step, or does nothing without one. It must run before
// anything else changes picture_, because the pixels outside the saved tiles are taken from the
// picture as it is now. The caller holds operation_mutex_.
void ImageEditorTab::FinishStroke() {
  if (!stroke_before_) return;
  Snapshot before = std::move(*stroke_before_);
  stroke_before_.reset();
  // A stroke that painted nothing (a brush of size 0) is no step.
  std::map<std::pair<int, int>, Bitmap> tiles = std::move(stroke_tiles_);
  stroke_tiles_.clear();
  if (stroke_area_.Empty()) return;
  // The rectangle as it is now, with the tiles the stroke painted put back as they were: a pixel of no saved
  // tile was never painted.
  const PixelRect& area = stroke_area_;
  Bitmap patch = CopyArea(picture_, area);
  for (const auto& [key, tile] : tiles) {
    const int left = key.first * kStrokeTile, top = key.second * kStrokeTile;
    // The overlap of tile and stroke in picture coordinates. Were kStrokeTile 64, tile (1, 0) and
    // the area {50, 10, 100, 40} would give {64, 10, 100, 40}, cut from the tile at (0, 10) and
    // pasted into the patch at (14, 0).
    const PixelRect part{std::max(left, area.left), std::max(top, area.top), std::min(left + tile.Width(), area.right),
                         std::min(top + tile.Height(), area.bottom)};
    if (part.Empty()) continue;
    PasteArea(patch, CopyArea(tile, {part.left - left, part.top - top, part.right - left, part.bottom - top}),
              part.left - area.left, part.top - area.top);
  }
  before.picture = std::move(patch);
  before.area = area;
  // Goes straight to the history; the member Record would first call back into FinishStroke.
  if (history_.Record(std::move(before)) > 0) memo1_.Add(kUndoStepsDroppedText);
}

// Must run before the dab is painted. Right and bottom are exclusive: with tiles of 64, the square
// {60, 0, 70, 10} touches columns 0 and 1 of row 0.
void ImageEditorTab::SaveStrokeTiles(const PixelRect& square) {
  const int right = std::min(square.right, picture_.Width()), bottom = std::min(square.bottom, picture_.Height());
  for (int ty = std::max(square.top, 0) / kStrokeTile; ty * kStrokeTile < bottom; ++ty) {
    for (int tx = std::max(square.left, 0) / kStrokeTile; tx * kStrokeTile < right; ++tx) {
      auto [it, added] = stroke_tiles_.try_emplace({tx, ty});
      // A tile already kept holds the pixels from before the stroke; copying it again would save
      // the paint.
      if (!added) continue;
      const int left = tx * kStrokeTile, top = ty * kStrokeTile;
      // Tiles at the right and bottom edges are cut to the picture, which is why FinishStroke goes
      // by each tile's own width and height.
      it->second = CopyArea(picture_, {left, top, std::min(left + kStrokeTile, picture_.Width()),
                                       std::min(top + kStrokeTile, picture_.Height())});
    }
  }
}

// An open stroke becomes a step of its own first, so that undo meets the steps in the order they
// were made.
void ImageEditorTab::Record(Snapshot before) {
  FinishStroke();
  if (history_.Record(std::move(before)) > 0) memo1_.Add(kUndoStepsDroppedText);
}

void ImageEditorTab::Restore(Snapshot state) {
  if (!state.area) {
    Publish(std::move(state.picture), &state.view);
  } else {
    bool same_view = false;
    {
      MutexLock lock(state_mutex_);
      PasteArea(picture_, state.picture, state.area->left, state.area->top);
      // Compared before view_ is overwritten; afterwards the two would be equal in every case.
      same_view = view_ == state.view;
      view_ = state.view;
    }
    // Only the stroke's rectangle is drawn again, unless the view has changed since.
    BumpRevision(same_view ? &*state.area : nullptr);
  }
  OpenPictureDialog1FileName.Set(std::move(state.file_name));
  ListBox1.SetItems(std::move(state.info));
}

bool ImageEditorTab::Step(bool undo) {
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  // Before the lookup, so that an undo during a stroke takes back that stroke and not the step
  // before it.
  FinishStroke();
  // A stroke's step is its rectangle, so the state it replaces is kept as that rectangle too.
  const Snapshot* next = undo ? history_.NextUndo() : history_.NextRedo();
  if (!next) return false;
  // Only the peeked step tells which shape the present state must be kept in, hence the look
  // before the move.
  Snapshot current = TakeSnapshot(next->area);
  std::size_t dropped = 0;
  std::optional<Snapshot> state =
      undo ? history_.Undo(std::move(current), &dropped) : history_.Redo(std::move(current), &dropped);
  if (!state) return false;
  // A stroke under way ends here: its next dabs would belong to no step.
  Drawing.Set(false);
  Restore(std::move(*state));
  if (dropped > 0) memo1_.Add(kUndoStepsDroppedText);
  return true;
}

bool ImageEditorTab::Undo() { return Step(true); }
bool ImageEditorTab::Redo() { return Step(false); }

void ImageEditorTab::OpenBmpBytes(const std::string& bytes, const std::string& file_name) {
  // The information list comes from the same bytes as the picture, so the two always describe one file.
  Bitmap picture = DecodeBmpFile(bytes, file_name);
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  const Size size{picture.Width(), picture.Height()};
  Record(TakeSnapshot());
  Publish(std::move(picture), &size);
  OpenPictureDialog1FileName.Set(file_name);
  ListBox1.SetItems(ImageInfoLines(bytes));
}

void ImageEditorTab::OpenPicture(const std::string& path) {
  OpenBmpBytes(ReadWholeFile(path, FileKind::kBitmap), path);
}

void ImageEditorTab::ImportJpeg(const std::string& jpeg_path) {
  JpegDamage damage;
  const Bitmap decoded = DecodeJpeg(ReadWholeFile(jpeg_path, FileKind::kJpeg), &damage);
  const std::string bmp_name = JpegBmpName(jpeg_path);
  const std::string bytes = EncodeBmp(decoded);
  WriteFileAtomically(bmp_name, bytes);
  // What was written is what is opened, without reading it back.
  OpenBmpBytes(bytes, bmp_name);
  if (damage.Any()) memo1_.Add(JpegDamageText(damage, jpeg_path));
}

void ImageEditorTab::ReloadPicture() {
  const std::string path = OpenPictureDialog1FileName.Get();
  if (path.empty()) throw Error("Unknown picture file extension (.)");
  Bitmap picture = ReadBmpFile(path);
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  Record(TakeSnapshot());
  Publish(std::move(picture), nullptr);
}

void ImageEditorTab::SavePictureAs(const std::string& path) {
  MutexLock operation(operation_mutex_);
  // Holding the operation lock nobody writes the picture, so it can be encoded without blocking the view.
  WriteBmpFile(path, picture_);
}

// A dot counts only after the last separator: "a.b/pic" becomes "a.b/pic.BMP", while "pic.bmp" and
// even "pic." stay as typed.
std::string ImageEditorTab::SaveDialogFileName(const std::string& typed) {
  const std::size_t separator = typed.find_last_of("\\/:");
  const std::size_t dot = typed.rfind('.');
  const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return has_extension ? typed : typed + ".BMP";
}

// Changes the view size alone and records no step. It takes no operation lock, so zooming need not
// wait for a long resize.
void ImageEditorTab::ZoomViewIn() {
  {
    MutexLock lock(state_mutex_);
    view_ = ZoomIn(view_);
    stretch_ = true;
  }
  BumpRevision();
}

void ImageEditorTab::ZoomViewOut() {
  {
    MutexLock lock(state_mutex_);
    view_ = ZoomOut(view_);
    stretch_ = true;
  }
  BumpRevision();
}

// One view pixel per picture pixel again; stretch_ stays as it was.
void ImageEditorTab::ResetView() {
  {
    MutexLock lock(state_mutex_);
    if (picture_.Empty()) return;
    view_ = {picture_.Width(), picture_.Height()};
  }
  BumpRevision();
}

void ImageEditorTab::FitView(Size room) {
  {
    MutexLock lock(state_mutex_);
    if (picture_.Empty() || room.width <= 0 || room.height <= 0) return;
    // In whole numbers, the other side rounded down, so that the fitted view never needs a scroll bar.
    const long long pw = picture_.Width(), ph = picture_.Height(), rw = room.width, rh = room.height;
    if (rw * ph <= rh * pw) {
      view_ = {room.width, static_cast<int>(std::max(1LL, ph * rw / pw))};
    } else {
      view_ = {static_cast<int>(std::max(1LL, pw * rh / ph)), room.height};
    }
    stretch_ = true;
  }
  BumpRevision();
}

bool ImageEditorTab::ResizePicture(const ProgressCallback& progress) {
  // Both texts are read before the lock, so a bad one throws with nothing changed.
  const int height = StrToInt(Yb.Get());
  const int width = StrToInt(Xb.Get());
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  if (picture_.Empty()) return true;
  Bitmap result;
  // Works into a separate bitmap without state_mutex_, so the view can go on drawing the old
  // picture. A cancelled run returns false and leaves picture and history alone; an empty picture
  // counts as done.
  if (!StretchPicture(picture_, width, height, result, progress)) return false;
  Record(TakeSnapshot());
  Publish(std::move(result), nullptr);
  return true;
}

bool ImageEditorTab::ReduceToQuarter(const ProgressCallback& progress) {
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  if (picture_.Empty()) return true;
  Bitmap result;
  if (!ReduceByFour(picture_, result, progress)) return false;
  Record(TakeSnapshot());
  Publish(std::move(result), nullptr);
  return true;
}

// Takes over the pixels and size of `colours_picture` but keeps the editor's own pixel format,
// colour table and masks. An indexed picture therefore gets the nearest colours of its present
// table.
void ImageEditorTab::TakeFromColours(const Bitmap& colours_picture) {
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  Bitmap copy(colours_picture.Width(), colours_picture.Height(), picture_.BitsPerPixel(), picture_.ColorTable(),
              picture_.Masks());
  // With equal depth, table and masks a plain copy gives the same result and spares the loops over
  // the pixels.
  const bool same_layout = colours_picture.BitsPerPixel() == copy.BitsPerPixel() &&
                           colours_picture.ColorTable() == copy.ColorTable() && colours_picture.Masks() == copy.Masks();
  if (same_layout) {
    copy = colours_picture;
  } else if (copy.BitsPerPixel() <= 8 && !copy.ColorTable().empty()) {
    // A photo has few distinct colours next to its pixel count: look each one up in the table once.
    std::unordered_map<TColor, int> nearest;
    for (int y = 0; y < copy.Height(); ++y) {
      for (int x = 0; x < copy.Width(); ++x) {
        const TColor c = colours_picture.Pixel(x, y);
        auto [it, added] = nearest.try_emplace(c, 0);
        if (added) it->second = NearestColorIndex(copy.ColorTable(), c);
        copy.SetPixelIndex(x, y, it->second);
      }
    }
  } else {
    for (int y = 0; y < copy.Height(); ++y) {
      for (int x = 0; x < copy.Width(); ++x) copy.SetPixel(x, y, colours_picture.Pixel(x, y));
    }
  }
  const Size size{copy.Width(), copy.Height()};
  Record(TakeSnapshot());
  Publish(std::move(copy), &size);
}

// Unlike TakeFromColours, this adopts the given picture's own format. File name and information
// list stay, and undo brings the former picture back.
void ImageEditorTab::SetPicture(Bitmap picture) {
  MutexLock operation(operation_mutex_);
  BusyScope busy(busy_);
  const Size size{picture.Width(), picture.Height()};
  Record(TakeSnapshot());
  Publish(std::move(picture), &size);
}

}  // namespace rzk
