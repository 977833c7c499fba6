#pragma once
// DigitisationTab: the model of the tab "Оцифровка". Its edits hold the numbers a project is made from (work
// field, element and seam sizes, elements per matrix, picture size, matrix count) as texts the operator may
// change at any time; three buttons fill them and the result list Memo2, and "Генерация проекта" writes the
// project file chosen with "Выбрать ".
//
// Decimal texts use the locale's decimal separator, read and written through base/NumberText. Memo2 is never
// cleared: every press adds its lines below the earlier ones.
//
// Thread-safety: every field may be read and set from any thread. The operations of the buttons belong to the
// UI thread. Generation may run on a worker (the window stays live and shows the progress bars): take
// the input on the UI thread with TakeGenerationInput, then call GenerateAndSave on the worker. Only one
// generation runs at a time.
//
// Errors: every operation throws rzk::Error (ConvertError for a text that is no number) with the operator's
// text. The three buttons that fill the edits keep what they wrote before the failure (MXc stays set when MYc
// fails); a failed generation writes no file and leaves an existing one as it was.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "base/Messages.h"
#include "base/Observable.h"
#include "base/TextLines.h"
#include "form/BackgroundTask.h"
#include "form/ColoursTab.h"
#include "form/MosaicPreview.h"
#include "form/PaletteTab.h"
#include "form/TableFrontView.h"
#include "imaging/PictureOrientation.h"
#include "machine/MotionSettings.h"
#include "profile/PortalTable.h"
#include "project/ProjectGeneration.h"
#include "project/RunPortalCheck.h"

namespace rzk {

// A progress bar: minimum, maximum and position. Fields notify on change only, and the window coalesces
// redraws, so a generation may set the position at every row.
struct ProgressBar {
  IntField Min{0};
  IntField Max{100};
  IntField Position{0};
};

class DigitisationTab {
 public:
  static constexpr const char* kGeneratedMessage = TrMark("Проект сгенерирован и сохранен");
  static constexpr const char* kCoverPictureOnlyCaption = TrMark("Только матрицы с картинкой");
  // The largest palette whose every entry the matrix count lists, and the most lines of counts it writes.
  static constexpr std::size_t kCountEveryEntryUpTo = 1000;
  // SaveMatrixDialog.
  static constexpr const char* kSaveDialogDefaultExtension = "rzk";
  static constexpr const char* kSaveDialogFilter = "rzk|*.rzk|any|*.*";

  // `settings` (XSize, YSize), `colours` (ImageFire and its file name), `palette` (MosaicPalette and Pall)
  // and `portals` (Rows, PortalColors) must outlive the tab.
  DigitisationTab(const MotionSettings& settings, const ColoursTab& colours, const PaletteTab& palette,
                  const PortalTable& portals);
  DigitisationTab(const DigitisationTab&) = delete;
  DigitisationTab& operator=(const DigitisationTab&) = delete;

  TextField MPX;      // "Размер поля по X", mm
  TextField MPY;      // "Размер поля по Y", mm
  TextField Mdx;      // "Размер элемента по X", mm
  TextField MDy;      // "Размер элемента по Y", mm
  TextField MDz;      // "Высота элемента по Z", mm; only written into the project
  TextField MDd;      // "Ширина шва", mm
  TextField MXc;      // "Количество элементов матрицы по X"
  TextField MYc;      // "Количество элементов матрицы по Y"
  TextField Pxw;      // "Размер изображения по X ширина", pixels
  TextField Pyh;      // "Размер изображения по Y высота", pixels
  TextField MatrCol;  // "Количество матриц"
  TextField MMx;      // "Размер матрицы по x", mm
  TextField MMy;      // "Размер матрицы по y", mm
  TextLines Memo2;    // "Расчет количества мозаики по палитре"
  // Shows the chosen project file. Editing it changes nothing: the project goes to SaveMatrixDialogFileName.
  TextField MatPath;
  TextField SaveMatrixDialogFileName;
  ProgressBar ProgressBar1;  // row blocks
  ProgressBar ProgressBar2;  // rows of the block
  // True while a generation runs; the window disables "Генерация проекта" meanwhile.
  BoolField Generating{false};
  // Which way round the colours tab's picture goes onto the table. "Получить данные для оцифровки" and
  // generation take the picture turned and mirrored so; the identity, the start, keeps picture and project as
  // they are. A quarter turn trades Pxw and Pyh, as it trades the picture's sides.
  Field<PictureOrientation> Orientation;
  // "Только матрицы с картинкой": the count and generation make only the matrices that hold some of the picture
  // (GenerationInput::covering). Off, the start: trunc(P / M) + 1 along each axis, as every project so far.
  BoolField CoverPictureOnly{false};
  // Written by "Расчитать количества матриц мозаики": "Элементов вне картинки: 3680 из 7920 (…); их положат
  // плитками портала 1 - 3000 шт, …" and on a second line "Без лишних элементов: …"; empty without padding.
  TextField PaddingNotice;
  void MakeOnlyMatricesWithPicture(bool on) { CoverPictureOnly.Set(on); }

  // "Получить данные для оцифровки": MPX := XSize, MPY := YSize, then Pxw and Pyh := the size of ImageFire's
  // picture. Throws Error "Нет изображения на вкладке \"Цвета\"" after MPX and MPY are set when there is no
  // picture.
  void TakeFieldAndPictureSize();

  // ">Расчитать размер матрицы >": MXc := nearest integer of MPX / (Mdx + MDd), then MYc := nearest integer of
  // MPY / (MDy + MDd), halves to the even neighbour. The counts are kept as computed, but Memo2 gets a warning
  // line when the matrix's tiles reach beyond the X or Y travel (XSize, YSize), and one naming the first portal
  // whose stack they reach: a run would refuse those elements. The tiles are measured as a project places them:
  // element (i, j) centred on ((Mdx + MDd) i, (MDy + MDd) j), i below MXc and Pxw, j below MYc and Pyh (when the
  // picture's size is filled in). After a warning it offers the largest matrix that fits the travel and keeps off
  // the portals: a line "Помещается матрица <x> x <y> элементов …" and FittingMatrixSize.
  void CalculateMatrixSize();
  // The size the last warning of CalculateMatrixSize offered, {0, 0} when there is none.
  Field<std::pair<long long, long long>> FittingMatrixSize{std::pair<long long, long long>{0, 0}};
  static constexpr const char* kTakeFittingMatrixSizeCaption = TrMark("Взять размер, который помещается");
  // "Взять размер, который помещается": MXc and MYc := FittingMatrixSize, which is then spent. Nothing without an
  // offer.
  void TakeFittingMatrixSize();

  // "Расчитать количества матриц мозаики": MatrCol := (trunc(Pxw / MXc) + 1) (trunc(Pyh / MYc) + 1); a line
  // "Мозаики палитра № <portal> - <count> шт" per MosaicPalette entry, with the number of pixels of exactly its
  // colour, 0 included (a palette of more than kCountEveryEntryUpTo entries lists only those the picture uses,
  // the first kCountEveryEntryUpTo of them and a line that sums up the rest; all lines come in one Memo2
  // update); MMx := MXc
  // (Mdx + MDd), MMy := MYc (MDy + MDd); the line "Размер готовой мозаики: <Pxw (Mdx + MDd)> мм в ширину и <Pyh (MDy +
  // MDd)> мм в высоту".
  // Then PaddingNotice says how many elements lie outside the picture and which portals lay them, and which
  // layouts need none (ProjectGeneration.h, PaddingOf and PaddingFits); empty when none do. CoverPictureOnly
  // counts only the matrices with picture in them.
  // The sizes are read and checked first, then the pixels are counted, reporting progress by row of the
  // picture; returns false, writing nothing, when `progress` cancels the count.
  bool CountMatrices(const ProgressCallback& progress = {});
  // The same on the worker of `Counting`, so that the window stays live on a 12 MP picture.
  void StartMatrixCount();

  // "Выбрать " once SaveMatrixDialog has been confirmed with `path`: the project will be saved there, and
  // MatPath shows it.
  void ChooseProjectFile(const std::string& path);

  // The orientation buttons: "Повернуть на 90°", "Отразить слева направо", "Отразить сверху вниз", each applied to
  // the picture as it lies now; "Как на картинке", the orientation under which the table, seen from the front,
  // shows the picture as it is; "Без поворота", the identity.
  void TurnPicture() { SetOrientation(Orientation.Get().TurnedClockwise()); }
  void MirrorPictureLeftRight() { SetOrientation(Orientation.Get().MirroredLeftRight()); }
  void MirrorPictureTopBottom() { SetOrientation(Orientation.Get().MirroredTopBottom()); }
  void LayPictureUpright();
  void LayPictureAsItIs() { SetOrientation({}); }
  void SetOrientation(PictureOrientation orientation);

  // The colours tab's picture as generation takes it: turned and mirrored by Orientation (the picture itself
  // under the identity).
  std::shared_ptr<const Bitmap> PictureForTable() const;
  // The picture as it will lie on the table seen from its front, a pixel per element, scaled down by whole
  // elements so that no side exceeds `max_side` pixels; empty without a picture. The corner is the settings'
  // (the front left when they name none, with TablePreviewNotice saying so).
  Bitmap TablePreview(int max_side) const;
  // "Вид на стол спереди, начало координат спереди слева", or what is wrong with the setting.
  std::string TablePreviewNotice() const;
  // What the preview is made from: it changes when one of these does.
  std::vector<const Observable*> TablePreviewSources() const;

  // The finished mosaic as "Генерация проекта" would make it now, seen from the front with the settings' corner
  // (MosaicPreview), or nullopt with `why` set when generation would refuse the input, or when it would have
  // more than `max_elements` elements (drawing it would keep the window waiting).
  std::optional<MosaicPreview> MosaicPreviewNow(long long max_elements, std::string& why) const;
  // What it is made from: it changes when one of these does.
  std::vector<const Observable*> MosaicPreviewSources() const;

  // Everything generation reads, as it is now. Any thread; the window calls it on the UI thread.
  GenerationInput TakeGenerationInput() const;
  // True while the mosaic palette no longer belongs to the colours tab's picture. Any thread.
  bool PaletteStale() const;
  std::vector<const Observable*> PaletteStaleSources() const { return palette_.PaletteStaleSources(); }
  // What the palette tab says of rows whose portal was chosen for another colour
  // (PaletteTab::AssignedForOtherColourNotice), "" when there is none. Any thread.
  std::string AssignedForOtherColourNotice() const { return palette_.AssignedForOtherColourNotice(); }
  std::vector<const Observable*> AssignedForOtherColourSources() const {
    return palette_.AssignedForOtherColourSources();
  }

  // Generates the project from `input`, setting the progress bars as it goes, and saves it to
  // SaveMatrixDialogFileName (as it is when generation starts). Throws Error with nothing written when the
  // input is refused, no file was chosen, the mosaic palette no longer belongs to the picture
  // (PaletteTab::MosaicPaletteStale), a row's portal was chosen for another colour (AssignedForOtherColourNotice),
  // a pixel's colour is not in the palette or has no portal, another
  // generation is running or the file cannot be written. The
  // progress bars keep their last positions either way. Any thread.
  void GenerateAndSave(const GenerationInput& input);

  // "Генерация проекта" in one piece: TakeGenerationInput, then GenerateAndSave.
  void GenerateProjectFile();

 private:
  std::string PaddingText() const;
  void WarnOfMatrixReach(TileSize element, TileSize seam, int mxc, int myc);

  const MotionSettings& settings_;
  const ColoursTab& colours_;
  const PaletteTab& palette_;
  const PortalTable& portals_;

 public:
  // The matrix count's worker. Last, so that it has stopped before the rest goes.
  BackgroundTask Counting;
};

}  // namespace rzk
