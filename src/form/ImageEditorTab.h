#pragma once
// The editor tab "Работа с изображениями": the working image shown by the view `ImagePole`, the controls of
// the tab, and their operations (open, import, reload, save, zoom, resize, "-4", the filters, painting and the
// colour picks).
//
// The picture keeps the pixel layout of its file until a row-based filter converts it to 24 bits. The view has
// a size of its own (249 x 201 at start): opening, importing, "Взять из Цветов" and "Сброс" give it the
// picture's size, the zoom buttons change only the view, resizing and "-4" only the picture. The grey scale and
// the colour replacement work over the view's rectangle; painting maps view positions to pixels with the ratio
// view width / picture width.
//
// Dialogs are the window's: an operation that needs a file or a colour takes what the dialog returned, and is
// not called when the dialog was cancelled.
//
// Thread-safety: every member may be used from any thread. Operations that change the picture run one at a
// time; a second one waits for the first. "-4" and "Изменить размер" may take seconds on a large picture, so
// the window runs them on a worker thread: they read the picture without blocking the view and publish the
// result at the end, and Busy() is true meanwhile, so the window can keep its buttons and mouse off the picture
// until then. Readers (the view's painting, the colours tab) use WithPicture or PictureCopy and always see a
// whole picture.
//
// Errors: the operations throw rzk::Error (rzk::ConvertError for a text that is not a number) with the text for
// the operator, and then have changed nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/ItemList.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/TextLines.h"
#include "form/SystemColors.h"
#include "form/UndoHistory.h"
#include "imaging/Bitmap.h"
#include "imaging/PassProgress.h"
#include "imaging/PixelEditing.h"
#include "imaging/ViewGeometry.h"

namespace rzk {

class ImageEditorTab : public UndoFigures<ImageEditorTab> {
 public:
  static constexpr Size kInitialViewSize{249, 201};
  // Limits of the pixelation spin boxes `MosH` and `MosW`.
  static constexpr int kMosaicMin = 1;
  static constexpr int kMosaicMax = 1000;

  // `memo1` is the event log of the main window; the editor adds its mode changes and the scale of colour picks.
  explicit ImageEditorTab(TextLines& memo1);
  ImageEditorTab(const ImageEditorTab&) = delete;
  ImageEditorTab& operator=(const ImageEditorTab&) = delete;

  // ---- Controls of the tab ----
  // The file name of `OpenPictureDialog1`: the current picture file, "" at start.
  TextField OpenPictureDialog1FileName;
  // The information list: five lines after each open or import.
  ItemList ListBox1;
  // New width and height for "Изменить размер", decimal integers; empty at start.
  TextField Xb;
  TextField Yb;
  // Block width and height of "Мозаика1" (spin boxes 1 to 1000; a text that is no integer counts as 1).
  TextField MosH{"1"};
  TextField MosW{"1"};
  // Alpha of "Резкость", a decimal in the locale's notation ("1,1" with a comma separator).
  TextField SharpT;
  // Threshold of "Отчистка", an integer.
  TextField CleanG{"1"};
  // The current colour of `ColorDialog1`, shared by "Выбор оттенка", "Выбор Ц1" and "Выбор Ц2"; black until a
  // colour is confirmed. "Применить" tints with it.
  Field<TColor> ColorDialog1Color{clBlack};
  // The current colour of `ColorDialog2` ("Выбор" of the brush).
  Field<TColor> ColorDialog2Color{clBlack};
  // Colour slots: the tint colour shown, colour 1 and 2 of the replacement, the brush colour. They hold clWindow
  // until a colour is chosen; painting and replacing use what such a slot shows (white).
  Field<TColor> ColIt{clWindow};
  Field<TColor> ChCol1{clWindow};
  Field<TColor> ChCol2{clWindow};
  Field<TColor> ColEdit{clWindow};
  // The check box "Режим редактирования" as the operator left it; TakeEditMode takes it over.
  BoolField EditM{false};
  // Side of the square brush (spin box "Размер кисти", no limits; a text that is no integer counts as 0).
  TextField BrushS{"1"};
  // Check box "Сплошной мазок" (off at start): the brush square is centred on the pixel under the cursor
  // rather than hanging from it to the right and down, and a stroke joins its dabs, however fast the mouse
  // moved between them.
  BoolField BrushJoined{false};
  // The five flags of painting and picking, all false at start.
  BoolField EditMode{false};
  BoolField Drawing{false};
  BoolField PipetteOn{false};
  BoolField PickCol1{false};
  BoolField PickCol2{false};
  // Counts every change of the picture, the view's size or its Stretch option; the view subscribes to redraw.
  Field<std::uint64_t> ImagePoleRevision{0};

  // ---- The working image and the view ----
  // Runs `read` with the picture under the editor's lock; `read` must not call back into the editor.
  void WithPicture(const std::function<void(const Bitmap&)>& read) const;
  Bitmap PictureCopy() const;
  Size PictureSize() const;
  // Width and height of ImagePole.
  Size ImagePoleSize() const;
  bool Stretch() const;
  // True while an operation that changes the picture runs.
  bool Busy() const { return busy_.load(); }
  // What the view needs to bring its drawing of the picture up to date: its size, Stretch, and which pixels
  // changed since it last read. A brush dab changes only its square, everything else the whole picture.
  struct ViewChange {
    Size view;
    bool stretch = false;
    bool whole = true;
    PixelRect area;  // the pixels changed, when not `whole`; empty when nothing changed
  };
  // Runs `read` with the picture and the changes since the last call, under the editor's lock; the changes
  // then start afresh. For the one view that keeps a drawing of the picture; `read` must not call back.
  void ReadForView(const std::function<void(const Bitmap&, const ViewChange&)>& read);

  // ---- Working image ----
  // "Открыть файл" with the chosen file: reads it as a BMP, gives the view the picture's size and fills
  // ListBox1. Error when the file cannot be read or is no valid BMP; then nothing changes (the current file
  // name included, so "Перезагрузить" still reads the last good file).
  void OpenPicture(const std::string& path);
  // "Импорт JPEG" with the chosen JPEG: writes JpegBmpName(path) beside it, then opens that BMP as "Открыть
  // файл" does. Error when the JPEG cannot be decoded or the BMP not written; then nothing is written and
  // nothing changes.
  void ImportJpeg(const std::string& jpeg_path);
  // "Перезагрузить": reads the current picture file again; the view and ListBox1 stay. With no file opened yet
  // Error "Unknown picture file extension (.)".
  void ReloadPicture();
  // "Сохранить как" with the chosen file: writes the picture as BMP in its current layout. The current file
  // name stays. Error when the picture is empty or the file cannot be written (an old file then stays).
  void SavePictureAs(const std::string& path);
  // The name "Сохранить как" writes when the operator typed `typed`: ".BMP" appended when it has no extension.
  static std::string SaveDialogFileName(const std::string& typed);
  // "+Zoom" and "-Zoom": the view's sides times or divided by 1.1, rounded; Stretch goes on for good.
  void ZoomViewIn();
  void ZoomViewOut();
  // "Сброс": the view takes the picture's size (nothing while the picture is empty).
  void ResetView();
  // "Вписать": the view takes the largest size of the picture's proportions within `room` (the view's scroll
  // box), at least a pixel a side; Stretch goes on for good, as with the zoom. Nothing while the picture or
  // the room is empty.
  void FitView(Size room);
  // "Изменить размер": converts Yb, then Xb (ConvertError before anything changes), and stretches the whole
  // picture to Xb x Yb without smoothing, in its layout. Error for a size below 1. Nothing happens while the
  // picture is empty. Returns false when cancelled through `progress`, the picture then unchanged.
  bool ResizePicture(const ProgressCallback& progress = {});
  // "-4": the picture reduced to a quarter in each direction by 4 x 4 means (see ReduceByFour); the view
  // keeps its size. Returns false when cancelled, the picture then unchanged.
  bool ReduceToQuarter(const ProgressCallback& progress = {});
  // "Взять из Цветов": the picture becomes `colours_picture` copied pixel for pixel into the working image's
  // own layout, and the view takes its size. File name, ListBox1 and Stretch stay.
  void TakeFromColours(const Bitmap& colours_picture);
  // Puts a picture in without a file (the command line): the view takes its size; nothing else changes.
  void SetPicture(Bitmap picture);

  // ---- Filters ----
  // "Выбор оттенка", "Выбор Ц1", "Выбор Ц2" after ColorDialog1 returned `chosen`: the dialog keeps the colour
  // and ColIt, ChCol1 or ChCol2 shows it.
  void ChooseTintColour(TColor chosen);
  void ChooseReplacedColour(TColor chosen);
  void ChooseReplacementColour(TColor chosen);
  // "Применить": TintImage with ColorDialog1Color.
  void ApplyTint();
  // "По вертикали" (left-right) and "По горизонтали" (top-bottom).
  void MirrorLeftRight();
  void MirrorTopBottom();
  // "Мозаика1": PixelateImage with block width MosH and block height MosW.
  void Pixelate();
  // "Оттенки серого" over the view's rectangle.
  void GreyScale();
  // "Резкость" with Alpha from SharpT: ConvertError, "Bitmap must be at least 3x3" or "Alpha must be >1 and
  // <6" before anything changes.
  void Sharpen();
  // "Заменить": ChCol1's colour becomes ChCol2's over the view's rectangle.
  void ReplaceColour();
  // The whole replacement as the operator does it: `from` chosen for colour 1, `to` for colour 2 (the slots and
  // ColorDialog1 keep them), then "Заменить".
  void ReplaceColour(TColor from, TColor to);
  // "Отчистка" with the threshold from CleanG (ConvertError before anything changes).
  void CleanUp();

  // ---- Pixel editing ----
  // The check box "Режим редактирования" was clicked: EditMode takes EditM's state and Memo1 says
  // "режим редактирования" or "режим просмотра".
  void TakeEditMode();
  // "Выбор" of the brush after ColorDialog2 returned `chosen`.
  void ChooseBrushColour(TColor chosen);
  // "Пипетка", and the two small pick buttons beside ChCol1 and ChCol2: arm a pick for the next click.
  void ArmPipette();
  void ArmPickColour1();
  void ArmPickColour2();
  // A mouse button went down at view position (x, y), any button. In order: the pick of colour 1 (which also
  // logs the scale in Memo1), the pick of colour 2, painting in edit mode, the pipette (after the paint). Does
  // nothing while the picture is empty.
  void ImagePoleMouseDown(int x, int y);
  // The mouse moved to view position (x, y) where the screen shows `screen_color`: armed picks follow that
  // colour (arming colour 2 disarms colour 1 here), and in edit mode with a button down the brush paints.
  void ImagePoleMouseMove(int x, int y, TColor screen_color);
  void ImagePoleMouseUp();

  // ---- Undo and redo ----
  // Every change of the picture is a step: the filters, "Изменить размер", "-4", opening, importing,
  // reloading, "Взять из Цветов", and each brush stroke from the button going down to it coming up. Undo
  // gives back the picture as it was before the last step, with the view's size, the file name and ListBox1
  // it had; Redo takes the step again. A stroke's step keeps only the rectangle its dabs painted, so a stroke
  // on a 12-megapixel picture costs kilobytes of the bound, not 36 MB. Both return false when there is nothing
  // to undo or redo. The steps hold at most kUndoMemoryLimit bytes; when the oldest have to go, Memo1 says so
  // (kUndoStepsDroppedText).
  bool Undo();
  bool Redo();
  // UndoCount, RedoCount, UndoBytes and SetUndoMemoryLimit come from UndoFigures.

 private:
  friend class UndoFigures<ImageEditorTab>;
  // What a step gives back. A brush stroke keeps only the pixels it painted over: `picture` is then the
  // rectangle `area` of the picture, which is otherwise as it is.
  struct Snapshot {
    Bitmap picture;
    Size view;
    std::string file_name;
    std::vector<std::string> info;
    std::optional<PixelRect> area;
    std::size_t Bytes() const;
  };
  // Holding the operation lock. `area`: only those pixels of the picture.
  Snapshot TakeSnapshot(const std::optional<PixelRect>& area = std::nullopt) const;
  // Records the step of a change about to be made; a stroke under way is recorded first.
  void Record(Snapshot before);
  // Records the step of the stroke under way, if any: the rectangle it painted, as it was before.
  void FinishStroke();
  // Keeps the tiles under `square` that the stroke has not touched yet, as they are before its dab.
  void SaveStrokeTiles(const PixelRect& square);
  void Restore(Snapshot state);
  bool Step(bool undo);

  // Runs `change` on the picture in place, under both locks (for the filters, which take milliseconds).
  void EditInPlace(const std::function<void(Bitmap&, Size view)>& change);
  // Replaces the picture; `view` (when given) becomes the view's size.
  void Publish(Bitmap picture, const Size* view);
  // Opens the picture of BMP file bytes as a step, named `file_name`, with the view at its size and ListBox1
  // describing those bytes. Error, with nothing changed, when they are no valid BMP.
  void OpenBmpBytes(const std::string& bytes, const std::string& file_name);
  // `painted`: only these pixels changed; otherwise the whole picture, or its view, did.
  void BumpRevision(const PixelRect* painted = nullptr);
  // `stroke_starts`: the dab that begins a brush stroke, which records the step of the whole stroke.
  void PaintAt(int x, int y, bool stroke_starts);
  // The square of `size` swept pixel by pixel from top-left corner `from` to `to`, the square at `from`
  // already painted: each step paints only the column and the row it adds. Returns the pixels painted.
  PixelRect SweepBrushSquare(PixelPosition from, PixelPosition to, int size, TColor color);

  TextLines& memo1_;
  // `operation`: one change of the picture at a time. Holding it, an operation may read picture_ without
  // `state`, since only holders of `operation` write it. `state` guards picture_, view_ and stretch_.
  // The locks live on the heap: the thread sanitizer then never takes them for the locks of another object
  // that once stood at the same stack address, as happens from one test to the next.
  struct Locks {
    Mutex operation;
    Mutex state;
  };
  const std::unique_ptr<Locks> locks_ = std::make_unique<Locks>();
  Mutex& operation_mutex_ = locks_->operation;
  Mutex& state_mutex_ = locks_->state;
  std::atomic<bool> busy_{false};
  Bitmap picture_;
  Size view_ GUARDED_BY(state_mutex_) = kInitialViewSize;
  bool stretch_ GUARDED_BY(state_mutex_) = false;
  // The changes the view has not read yet.
  bool changed_whole_ GUARDED_BY(state_mutex_) = true;
  PixelRect changed_area_ GUARDED_BY(state_mutex_);
  // Under `operation`.
  UndoHistory<Snapshot> history_;
  // The stroke under way: the state at its first dab (without the picture), the pixels its dabs have painted
  // so far, and the tiles of kStrokeTile x kStrokeTile pixels they reached, as they were before the stroke.
  static constexpr int kStrokeTile = 64;
  std::optional<Snapshot> stroke_before_;
  std::optional<PixelPosition> last_dab_;  // the top-left corner of the stroke's last square
  PixelRect stroke_area_;
  std::map<std::pair<int, int>, Bitmap> stroke_tiles_;
};

}  // namespace rzk
