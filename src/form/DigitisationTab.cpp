#include "form/DigitisationTab.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "imaging/ImagePalette.h"
#include "profile/TrimBlanks.h"
#include "project/MosaicLayout.h"
#include "project/ProjectFileWriter.h"

namespace rzk {
namespace {

// Clears Generating however the generation ends.
class GeneratingScope {
 public:
  explicit GeneratingScope(BoolField& flag) : flag_(flag) {
    // The old value comes back from the same Update that sets the flag, so a second generation
    // sees true here and is refused.
    const bool was_running = flag_.Update([](bool& running) {
      const bool before = running;
      running = true;
      return before;
    });
    // A constructor that throws never gets its destructor run, so a refused second generation
    // leaves the flag set for the one still running.
    if (was_running) throw Error(Tr("Генерация проекта уже идёт"));
  }
  ~GeneratingScope() { flag_.Set(false); }
  GeneratingScope(const GeneratingScope&) = delete;
  GeneratingScope& operator=(const GeneratingScope&) = delete;

 private:
  BoolField& flag_;
};

// The grid of at most `rows` x `columns` elements with the most elements (the wider of two alike) whose tiles
// reach no portal's place; {0, 0} when none does. A grid that reaches a portal reaches it also grown, so per
// width the deepest free grid is found by halving.
std::pair<long long, long long> LargestGridOffPortals(const PortalTable& portals, TileSize pitch, TileSize element,
                                                      long long rows, long long columns) {
  std::pair<long long, long long> best{0, 0};
  for (long long x = rows; x >= 1 && x * columns > best.first * best.second; --x) {
    long long free = 0, reaching = columns + 1;
    while (reaching - free > 1) {
      const long long y = free + (reaching - free) / 2;
      if (PortalUnderGrid(portals, pitch, element, x, y))
        reaching = y;
      else
        free = y;
    }
    if (x * free > best.first * best.second) best = {x, free};
  }
  return best;
}

}  // namespace

DigitisationTab::DigitisationTab(const MotionSettings& settings, const ColoursTab& colours, const PaletteTab& palette,
                                 const PortalTable& portals)
    : settings_(settings), colours_(colours), palette_(palette), portals_(portals) {}

// The field size is written before the picture is checked: with no picture the error leaves MPX
// and MPY new, and Pxw and Pyh as they were. The size comes from the turned picture, so a quarter
// turn already shows here as swapped sides.
void DigitisationTab::TakeFieldAndPictureSize() {
  MPX.Set(settings_.XSize.Get());
  MPY.Set(settings_.YSize.Get());
  const auto picture = PictureForTable();
  if (picture->Empty()) throw Error(Tr("Нет изображения на вкладке \"Цвета\""));
  Pxw.Set(IntToStr(picture->Width()));
  Pyh.Set(IntToStr(picture->Height()));
}

// Each edit is converted in its own statement: the operator reads the error of the first bad one.
void DigitisationTab::CalculateMatrixSize() {
  // The division's own errors come first, as the operator knows them; a layout that divides but makes no
  // sense (a negative field, element or seam, an element of no size) is refused before its count is shown.
  const long double mpx = StrToExtended(MPX.Get());
  const long double mdx = StrToExtended(Mdx.Get());
  const long double mdd_x = StrToExtended(MDd.Get());
  const int mxc = ElementsPerMatrix(mpx, mdx, mdd_x);
  RequirePositive(mpx, MPX.Get(), kFieldSizeXCaption);
  RequirePositive(mdx, Mdx.Get(), kElementSizeXCaption);
  RequireNotNegative(mdd_x, MDd.Get(), kSeamWidthCaption);
  MXc.Set(IntToStr(mxc));
  const long double mpy = StrToExtended(MPY.Get());
  const long double mdy = StrToExtended(MDy.Get());
  const long double mdd_y = StrToExtended(MDd.Get());
  const int myc = ElementsPerMatrix(mpy, mdy, mdd_y);
  RequirePositive(mpy, MPY.Get(), kFieldSizeYCaption);
  RequirePositive(mdy, MDy.Get(), kElementSizeYCaption);
  MYc.Set(IntToStr(myc));
  // The warning measures in whole millimetres against portal places; double is precision enough for it.
  const auto d = [](long double value) { return static_cast<double>(value); };
  WarnOfMatrixReach({d(mdx), d(mdy)}, {d(mdd_x), d(mdd_y)}, mxc, myc);
}

// A matrix's tiles reach from its first element's middle to half a tile past its last one's, and a matrix holds
// no more elements along an axis than the picture has pixels (Pxw, Pyh). A count rounded to the nearest whole
// element keeps them within the field; what a run refuses is a tile beyond the machine's travel (a field typed
// larger than XSize or YSize) or on a portal's stack (a field that holds the portals). The operator learns it
// here, before a project is made of it.
void DigitisationTab::WarnOfMatrixReach(TileSize element, TileSize seam, int mxc, int myc) {
  FittingMatrixSize.Set({0, 0});
  if (mxc <= 0 || myc <= 0) return;
  const auto within_picture = [](int count, const std::string& pixels_text) {
    int pixels = 0;
    return TryStrToInt(pixels_text, pixels) && pixels > 0 ? std::min(count, pixels) : count;
  };
  const int rows = within_picture(mxc, Pxw.Get()), columns = within_picture(myc, Pyh.Get());
  const TileSize pitch{element.x + seam.x, element.y + seam.y};
  // Element (i, j) lies centred on ((Mdx + MDd) i, (MDy + MDd) j), as the project places it.
  const double reach_x = (rows - 1) * pitch.x + element.x / 2, reach_y = (columns - 1) * pitch.y + element.y / 2;
  const auto mm = [](double value) { return FloatToStr(value); };
  // The most elements per axis whose tiles end within the travel, where the travel reads.
  long long fit_rows = rows, fit_columns = columns;
  bool warned = false;
  for (const auto& [reach, size_text, text, pitch_mm, half, fit] :
       {std::tuple{reach_x, settings_.XSize.Get(),
                   TrMark("Внимание: плитки матрицы по X доходят до %1 мм, дальше хода оси X (XSize %2 мм): работа "
                          "таких элементов будет отклонена"),
                   pitch.x, element.x / 2, &fit_rows},
        std::tuple{reach_y, settings_.YSize.Get(),
                   TrMark("Внимание: плитки матрицы по Y доходят до %1 мм, дальше хода оси Y (YSize %2 мм): работа "
                          "таких элементов будет отклонена"),
                   pitch.y, element.y / 2, &fit_columns}}) {
    double size = 0;
    if (TryStrToFloat(TrimBlanks(size_text), size) && reach > std::fabs(size)) {
      Memo2.Add(Tr(text, {mm(reach), mm(size)}));
      warned = true;
      // Element n - 1 ends at (n - 1) pitch + half a tile.
      const double room = std::fabs(size) - half;
      *fit = room < 0 ? 0 : std::min<long long>(*fit, static_cast<long long>(std::floor(room / pitch_mm)) + 1);
    }
  }
  if (const auto portal = PortalUnderGrid(portals_, pitch, element, rows, columns)) {
    Memo2.Add(
        Tr("Внимание: матрица %1 мм x %2 мм доходит до места портала %3 (X = %4 мм, Y = %5 мм): работа такой "
           "матрицы будет отклонена",
           {mm(reach_x), mm(reach_y), IntToStr(portal->row), mm(portal->x), mm(portal->y)}));
    warned = true;
  }
  if (!warned) return;
  const auto [offer_x, offer_y] = LargestGridOffPortals(portals_, pitch, element, fit_rows, fit_columns);
  if (offer_x == 0) {
    Memo2.Add(Tr("Ни одна матрица этих элементов не помещается в ход осей вне мест порталов"));
    return;
  }
  // An axis the picture limits and nothing else keeps its count.
  const long long matrix_x = offer_x == rows ? mxc : offer_x, matrix_y = offer_y == columns ? myc : offer_y;
  FittingMatrixSize.Set({matrix_x, matrix_y});
  Memo2.Add(Tr("Помещается матрица %1 x %2 элементов: \"%3\" ставит этот размер",
               {IntToStr(matrix_x), IntToStr(matrix_y), Translated(kTakeFittingMatrixSizeCaption)}));
}

void DigitisationTab::TakeFittingMatrixSize() {
  const auto [x, y] = FittingMatrixSize.Get();
  if (x <= 0 || y <= 0) return;
  MXc.Set(IntToStr(x));
  MYc.Set(IntToStr(y));
  FittingMatrixSize.Set({0, 0});
}

bool DigitisationTab::CountMatrices(const ProgressCallback& progress) {
  const int pxw = StrToInt(Pxw.Get());
  const int mxc = StrToInt(MXc.Get());
  const bool covering = CoverPictureOnly.Get();
  const long long nx = BlocksAlong(pxw, mxc, covering);
  const int pyh = StrToInt(Pyh.Get());
  const int myc = StrToInt(MYc.Get());
  const long long ny = BlocksAlong(pyh, myc, covering);
  RequirePositive(pxw, Pxw.Get(), kPictureWidthCaption);
  RequirePositive(mxc, MXc.Get(), kMatrixCountXCaption);
  RequirePositive(pyh, Pyh.Get(), kPictureHeightCaption);
  RequirePositive(myc, MYc.Get(), kMatrixCountYCaption);

  // The long part comes before the first write, so a cancelled count leaves every field as it was.
  const std::vector<PaletteAssignment> rows = palette_.Assignments();
  const std::vector<TColor> mosaic_palette = palette_.MosaicPalette();
  const auto picture = colours_.ImageFire();
  const std::optional<std::vector<std::int64_t>> counted = CountPaletteColours(*picture, mosaic_palette, progress);
  if (!counted) return false;
  const std::vector<std::int64_t>& counts = *counted;
  MatrCol.Set(IntToStr(nx * ny));
  // A palette of millions taken from a photo would list millions of "- 0 шт" lines: beyond the limit only the
  // colours the mosaic uses are listed.
  // A photo uses most of its millions of colours, though: beyond as many lines the rest are summed up in one,
  // or the memo would take gigabytes.
  const bool every_entry = mosaic_palette.size() <= kCountEveryEntryUpTo;
  std::vector<std::string> lines;
  long long left_out = 0, left_out_tiles = 0;
  for (std::size_t i = 0; i < mosaic_palette.size(); ++i) {
    if (counts[i] == 0 && !every_entry) continue;
    if (lines.size() >= kCountEveryEntryUpTo) {
      ++left_out;
      left_out_tiles += counts[i];
      continue;
    }
    const std::string portal = i < rows.size() ? rows[i].portal : std::string();
    lines.push_back(Tr("Мозаики палитра № %1 - %2 шт", {portal, IntToStr(counts[i])}));
  }
  if (left_out > 0)
    lines.push_back(
        Tr("Не выведены ещё %1 цветов палитры мозаики, вместе %2 шт", {IntToStr(left_out), IntToStr(left_out_tiles)}));
  Memo2.AddLines(std::move(lines));

  const long double mdx = StrToExtended(Mdx.Get());
  const long double mdd = StrToExtended(MDd.Get());
  RequirePositive(mdx, Mdx.Get(), kElementSizeXCaption);
  RequireNotNegative(mdd, MDd.Get(), kSeamWidthCaption);
  const long double pitch_x = mdx + mdd;
  MMx.Set(FloatToStr(mxc * pitch_x));
  const long double mdy = StrToExtended(MDy.Get());
  RequirePositive(mdy, MDy.Get(), kElementSizeYCaption);
  const long double pitch_y = mdy + StrToExtended(MDd.Get());
  MMy.Set(FloatToStr(myc * pitch_y));
  Memo2.Add(Tr("Размер готовой мозаики: %1 мм в ширину и %2 мм в высоту",
               {FloatToStr(pxw * pitch_x), FloatToStr(pyh * pitch_y)}));
  PaddingNotice.Set(PaddingText());
  return true;
}

// Generation lays the elements outside the picture with whatever colour was matched last: the operator hears of
// them here, before a project holds them.
std::string DigitisationTab::PaddingText() const {
  const GenerationInput input = TakeGenerationInput();
  Padding padding;
  try {
    padding = PaddingOf(input);
  } catch (const Error& e) {
    return Tr("Внимание: %1", {e.what()});
  }
  if (padding.outside == 0) return {};
  std::string line = Tr("Элементов вне картинки: %1 из %2 (лишних рядов по X: %3, колонок по Y: %4)",
                        {IntToStr(padding.outside), IntToStr(padding.elements), IntToStr(padding.rows_outside),
                         IntToStr(padding.columns_outside)});
  if (padding.per_palette_row.empty()) {
    line += Tr("; палитра мозаики не загружена");
  } else {
    // By portal, in the order generation first lays each.
    std::vector<std::pair<std::string, long long>> by_portal;
    for (std::size_t row = 0; row < padding.per_palette_row.size(); ++row) {
      if (padding.per_palette_row[row] == 0) continue;
      const std::string portal(TrimBlanks(input.palette[row].portal));
      auto found = std::find_if(by_portal.begin(), by_portal.end(), [&](const auto& p) { return p.first == portal; });
      if (found == by_portal.end()) found = by_portal.insert(by_portal.end(), {portal, 0});
      found->second += padding.per_palette_row[row];
    }
    std::string portals;
    for (std::size_t k = 0; k < by_portal.size(); ++k)
      portals +=
          (k ? ", " : "") + Tr("%1 - %2 шт", {by_portal[k].first.empty() ? Tr("(не назначен)") : by_portal[k].first,
                                              IntToStr(by_portal[k].second)});
    line += Tr("; их положат плитками портала %1", {portals});
  }
  const int picture_width = input.picture->Width(), picture_height = input.picture->Height();
  const int mxc = StrToInt(input.MXc), myc = StrToInt(input.MYc);
  std::vector<std::string> fits;
  if (picture_width > 0 && picture_height > 0) fits = PaddingFits(picture_width, picture_height, mxc, myc);
  std::string fit_list;
  for (std::size_t k = 0; k < fits.size(); ++k) fit_list += (k ? "; " : "") + fits[k];
  // Without the check box every axis has a matrix more than the picture fills (trunc(P / M) + 1), so each fit,
  // and its count of matrices, holds only with it.
  if (!input.covering) {
    line += "\n" + Tr("Без лишних элементов только с флажком \"%1\"", {Translated(kCoverPictureOnlyCaption)});
    if (!fits.empty()) line += ": " + fit_list;
  } else if (!fits.empty()) {
    line += "\n" + Tr("Без лишних элементов: %1", {fit_list});
  }
  return line;
}

void DigitisationTab::StartMatrixCount() {
  // The callback keeps a pointer to this tab, so the tab must outlive a count in progress.
  Counting.Start([this](const ProgressCallback& progress) { return CountMatrices(progress); });
}

// GenerateAndSave reads SaveMatrixDialogFileName and not MatPath, so both are set together to keep
// the path shown equal to the path written.
void DigitisationTab::ChooseProjectFile(const std::string& path) {
  SaveMatrixDialogFileName.Set(path);
  MatPath.Set(path);
}

GenerationInput DigitisationTab::TakeGenerationInput() const {
  GenerationInput input;
  input.MXc = MXc.Get();
  input.MYc = MYc.Get();
  input.Pxw = Pxw.Get();
  input.Pyh = Pyh.Get();
  input.Mdx = Mdx.Get();
  input.MDy = MDy.Get();
  input.MDz = MDz.Get();
  input.MDd = MDd.Get();
  input.MatrCol = MatrCol.Get();
  input.picture_file_name = colours_.OpenFireDialogFileName.Get();
  input.picture = PictureForTable();
  input.covering = CoverPictureOnly.Get();
  const std::vector<TColor> mosaic_palette = palette_.MosaicPalette();
  if (!mosaic_palette.empty()) {
    for (const PaletteAssignment& row : palette_.Assignments()) input.palette.push_back({row.colour, row.portal});
  }
  const int portal_count = portals_.PortalCount();
  for (int row = 1; row <= portal_count; ++row) {
    input.portals.push_back({portals_.Rows.Cell(PortalTable::kNumberCol, row), portals_.PortalColor(PortalRow(row)),
                             portals_.Rows.Cell(PortalTable::kLabelCol, row)});
  }
  return input;
}

void DigitisationTab::SetOrientation(PictureOrientation orientation) {
  const PictureOrientation before = Orientation.Get();
  Orientation.Set(orientation);
  // A quarter turn swaps the size texts, 120 x 80 becoming 80 x 120, while a change between two
  // orientations with the same sides leaves them alone. Swapping the texts, instead of reading the
  // picture again, keeps sizes the operator typed.
  if (before.SwapsSides() != orientation.SwapsSides()) {
    const std::string width = Pxw.Get();
    Pxw.Set(Pyh.Get());
    Pyh.Set(width);
  }
}

void DigitisationTab::LayPictureUpright() {
  // An unreadable corner text counts as front left, the same fallback the two previews use.
  SetOrientation(UprightOrientation(ParseOriginCorner(settings_.OriginCorner.Get()).value_or(OriginCorner::FrontLeft)));
}

std::shared_ptr<const Bitmap> DigitisationTab::PictureForTable() const {
  std::shared_ptr<const Bitmap> picture = colours_.ImageFire();
  const PictureOrientation orientation = Orientation.Get();
  // The unturned picture is shared without a copy; any other orientation builds a new bitmap on
  // each call.
  if (orientation.IsIdentity()) return picture;
  return std::make_shared<const Bitmap>(OrientPicture(*picture, orientation));
}

Bitmap DigitisationTab::TablePreview(int max_side) const {
  const std::shared_ptr<const Bitmap> picture = colours_.ImageFire();
  if (picture->Empty()) return Bitmap();
  // Every step-th pixel first, so that a photo of millions costs the preview no more than its few thousand.
  const int side = std::max(picture->Width(), picture->Height());
  // The step is rounded up so the longer side fits: 4000 pixels with max_side 300 give step 14 and
  // 286 samples. The inner max prevents a division by zero, the outer one keeps the step at 1 or
  // more.
  const int step = std::max(1, (side + max_side - 1) / std::max(1, max_side));
  // Rounding up leaves at least one pixel on a thin side, and the last sample stays inside the
  // picture: 285 x 14 = 3990, below 4000.
  Bitmap sampled((picture->Width() + step - 1) / step, (picture->Height() + step - 1) / step);
  for (int y = 0; y < sampled.Height(); ++y)
    for (int x = 0; x < sampled.Width(); ++x) sampled.SetPixel(x, y, picture->Pixel(x * step, y * step));
  const OriginCorner corner = ParseOriginCorner(settings_.OriginCorner.Get()).value_or(OriginCorner::FrontLeft);
  return FrontViewOfLaidPicture(OrientPicture(sampled, Orientation.Get()), corner);
}

std::string DigitisationTab::TablePreviewNotice() const {
  const std::string text = settings_.OriginCorner.Get();
  const std::optional<OriginCorner> corner = ParseOriginCorner(text);
  // The preview itself falls back to front left without a word, so this text is where the operator
  // learns that the corner was not understood.
  if (!corner) return UnknownOriginCornerText(text);
  for (const OriginCornerChoice& choice : OriginCornerChoices())
    if (choice.corner == *corner) return Tr("Вид на стол спереди, начало координат %1", {Translated(choice.caption)});
  return {};
}

std::optional<MosaicPreview> DigitisationTab::MosaicPreviewNow(long long max_elements, std::string& why) const {
  try {
    // What generation refuses, the preview refuses too: it shows what would be laid.
    if (PaletteStale()) {
      why = Tr("Мозаика не показана: %1", {Translated(kStalePaletteNotice)});
      return std::nullopt;
    }
    if (const std::string notice = AssignedForOtherColourNotice(); !notice.empty()) {
      why = Tr("Мозаика не показана: %1", {notice});
      return std::nullopt;
    }
    const GenerationInput input = TakeGenerationInput();
    CheckPictureColoursHavePortals(input);
    const long long elements = PlanGeneration(input).ElementCount();
    if (elements > max_elements) {
      why = Tr("Мозаика из %1 элементов: предпросмотр показывает не больше %2",
               {IntToStr(elements), IntToStr(max_elements)});
      return std::nullopt;
    }
    return PreviewGeneration(input, ParseOriginCorner(settings_.OriginCorner.Get()).value_or(OriginCorner::FrontLeft));
  } catch (const Error& e) {
    why = e.what();
    return std::nullopt;
  }
}

std::vector<const Observable*> DigitisationTab::MosaicPreviewSources() const {
  std::vector<const Observable*> sources = TablePreviewSources();
  for (const Observable* field : {&MXc, &MYc, &Pxw, &Pyh, &Mdx, &MDy, &MDd}) sources.push_back(field);
  for (const Observable* source : palette_.PaletteStaleSources()) sources.push_back(source);
  sources.push_back(&palette_.Pall);
  sources.push_back(&portals_.Rows);
  sources.push_back(&portals_.PortalColors);
  return sources;
}

std::vector<const Observable*> DigitisationTab::TablePreviewSources() const {
  // These are the three things TablePreview reads; the picture is watched through its revision.
  return {&Orientation, &colours_.ImageFireRevision, &settings_.OriginCorner};
}

bool DigitisationTab::PaletteStale() const { return palette_.MosaicPaletteStale(); }

void DigitisationTab::GenerateAndSave(const GenerationInput& input) {
  GeneratingScope scope(Generating);
  const std::string path = SaveMatrixDialogFileName.Get();
  if (path.empty()) throw Error(Tr("Не выбран файл проекта: нажмите \"Выбрать \""));
  if (PaletteStale())
    throw Error(Tr("Проект не создан: %1; получите палитру и загрузите её на вкладке \"Подготовка палитры\" заново",
                   {Translated(kStalePaletteNotice)}));
  if (const std::string notice = AssignedForOtherColourNotice(); !notice.empty())
    throw Error(Tr("Проект не создан: %1", {notice}));
  CheckPictureColoursHavePortals(input);

  GenerationProgress progress;
  progress.started = [this](int outer_max) {
    ProgressBar1.Min.Set(0);
    ProgressBar1.Max.Set(outer_max);
    ProgressBar2.Min.Set(0);
  };
  progress.block = [this](int mx) { ProgressBar1.Position.Set(mx); };
  progress.row = [this](int inner_max, int i) {
    ProgressBar2.Max.Set(inner_max);
    ProgressBar2.Position.Set(i);
  };
  const ProjectDocument document = GenerateProject(input, progress);
  WriteProjectFile(document, path);
  // The loops end one short of their maxima; bars left at 33 % and 98 % would read as a generation that
  // stopped. A refused or failed one keeps the bars where it stopped.
  for (ProgressBar* bar : {&ProgressBar1, &ProgressBar2}) bar->Position.Set(bar->Max.Get());
}

// The input is gathered before GenerateAndSave sets Generating, so an error while gathering it
// never raises the flag.
void DigitisationTab::GenerateProjectFile() { GenerateAndSave(TakeGenerationInput()); }

}  // namespace rzk
