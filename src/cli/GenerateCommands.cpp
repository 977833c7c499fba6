// rzk-cli generate: from a picture to a project file, as the colours, palette preparation and digitisation
// tabs make it. The picture's palette is taken whole; every colour goes to the portal of the profile whose
// tile colour is nearest unless --assign names its portal; the layout is worked out as the three buttons of
// "Оцифровка" do, with the options in place of what the operator types.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "cli/Command.h"
#include "form/FilesOfAnyMachine.h"
#include "form/FormModel.h"
#include "form/MosaicPreview.h"
#include "form/PortalsByOwnColour.h"
#include "imaging/PngCodec.h"
#include "profile/PortalTable.h"
#include "project/ProjectGeneration.h"

namespace rzk::cli {
namespace {

// Writes red, green, blue in that order, two digits each, the high four bits first: a channel of
// 47 gives 2F. ParseHex reads the same form back.
std::string Hex(TColor colour) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int channel : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 0xF];
  }
  return text;
}

// Takes six digits of either case with an optional leading #; anything else gives nullopt, so the
// caller can word the error itself.
std::optional<TColor> ParseHex(std::string text) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return std::nullopt;
  int channels[3] = {};
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = text[i];
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (value < 0) return std::nullopt;
    // Digits 0 and 1 go to red, 2 and 3 to green, 4 and 5 to blue. For 1F the channel becomes 1,
    // then 1 * 16 + 15 = 31.
    channels[i / 2] = channels[i / 2] * 16 + value;
  }
  return RGBToColor(channels[0], channels[1], channels[2]);
}

// "RRGGBB=N,RRGGBB=N": the portal number for each colour named.
std::vector<std::pair<TColor, int>> ParseAssignments(const std::string& text) {
  std::vector<std::pair<TColor, int>> out;
  for (const std::string& item : Split(text, ',')) {
    const std::size_t equals = item.find('=');
    const std::optional<TColor> colour = equals == std::string::npos ? std::nullopt : ParseHex(item.substr(0, equals));
    int portal = 0;
    // The colour is tested first: an item without = has no colour, so the substr after it is never
    // reached with npos. An empty --assign fails here as well, since Split gives one empty item
    // for it.
    if (!colour || !TryStrToInt(item.substr(equals + 1), portal))
      throw UsageError("--assign '" + item + "' is not RRGGBB=PORTAL");
    out.emplace_back(*colour, portal);
  }
  return out;
}

// Sizes in mm beyond this come from a typing slip: no table is a kilometre long, and the layout's products of
// sizes and counts would leave the range of a number.
constexpr double kLargestSizeMm = 1e6;

// Refuses a size of `option` (its `k`-th number, in mm) that is no finite number from 0 (or above 0 for an
// element's side, which divides the field) to kLargestSizeMm, naming the option.
void CheckSize(const char* option, const std::vector<std::string>& texts, std::size_t k, bool zero_allowed) {
  const double value = StrToFloat(texts[k]);
  if ((zero_allowed ? value >= 0 : value > 0) && value <= kLargestSizeMm) return;
  throw UsageError(std::string(option) + ": '" + texts[k] + "' is not a size in mm " +
                   (zero_allowed ? "from 0" : "above 0") + " to " + FloatToStr(kLargestSizeMm));
}

// The PortalNumbers entry of portal number `number`.
ListEntry PortalEntry(const PortalTable& portals, PortalNumber number) {
  const std::vector<std::string> entries = portals.PortalNumbers.Items();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    int value = 0;
    if (TryStrToInt(entries[k], value) && PortalNumber(value) == number) return ListEntry(static_cast<int>(k));
  }
  throw Error(Tr("Портала номер %1 нет в таблице порталов профиля (порталов в ней %2)",
                 {IntToStr(number.value), IntToStr(static_cast<long long>(entries.size()))}));
}

int RunGenerate(std::vector<std::string>& args) {
  const std::optional<std::string> profile_path = TakeOption(args, "--profile");
  const std::optional<std::string> out = TakeOption(args, "-o");
  const std::optional<std::string> field = TakeOption(args, "--field");
  const std::optional<std::string> element = TakeOption(args, "--element");
  const std::optional<std::string> seam = TakeOption(args, "--seam");
  const std::optional<std::string> matrix = TakeOption(args, "--matrix");
  const std::optional<std::string> assign = TakeOption(args, "--assign");
  const std::optional<std::string> preview = TakeOption(args, "--preview");
  const std::string picture_path = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);
  if (!profile_path) throw UsageError("the machine profile (--profile) is missing");
  if (!out) throw UsageError("the project file (-o) is missing");
  if (!element) throw UsageError("the element size (--element X,Y,Z) is missing");
  const std::vector<std::string> element_size = DecimalList("--element", *element, 3);
  const std::vector<std::string> seam_width = DecimalList("--seam", seam.value_or("0"), 1);
  const std::optional<std::vector<std::string>> field_size =
      field ? std::optional(DecimalList("--field", *field, 2)) : std::nullopt;
  // Checked here, where the option can be named: the layout would only say "division by zero".
  for (std::size_t k = 0; k < 3; ++k) CheckSize("--element", element_size, k, /*zero_allowed=*/k == 2);
  CheckSize("--seam", seam_width, 0, /*zero_allowed=*/true);
  if (field_size)
    for (std::size_t k = 0; k < 2; ++k) CheckSize("--field", *field_size, k, /*zero_allowed=*/false);
  std::optional<std::vector<std::string>> matrix_size;
  if (matrix) {
    matrix_size = Split(*matrix, ',');
    int columns = 0, rows = 0;
    if (matrix_size->size() != 2 || !TryStrToInt((*matrix_size)[0], columns) || !TryStrToInt((*matrix_size)[1], rows))
      throw UsageError("--matrix '" + *matrix + "' is not MXc,MYc");
    if (columns < 1 || rows < 1) throw UsageError("--matrix '" + *matrix + "' wants at least one element each way");
  }
  const std::vector<std::pair<TColor, int>> assignments =
      assign ? ParseAssignments(*assign) : std::vector<std::pair<TColor, int>>{};

  FormModel form;
  form.Start();
  ReadProfileOfAnyMachine(form.controller, *profile_path);
  const PortalTable& portals = form.portals;

  ColoursTab& colours = form.colours;
  // The open dialog of the colours tab gives a full path, and the project keeps it as the picture's name.
  colours.OpenPicture(std::filesystem::absolute(picture_path).lexically_normal().string());
  // Sizes first: the palette of a picture too large for any project would cost minutes for nothing.
  if (const auto picture = colours.ImageFire()) CheckProjectSize(picture->Width(), picture->Height());
  colours.ExtractPalette();
  PaletteTab& mapping = form.palette;
  mapping.TakePaletteFromColours();
  const std::vector<TColor> palette = mapping.MosaicPalette();
  if (palette.empty()) throw Error(Tr("В палитре изображения меньше двух цветов: мозаику из него не составить"));

  AssignPortalsByOwnColour(mapping, portals);
  for (const auto& [colour, number] : assignments) {
    bool found = false;
    for (std::size_t row = 0; row < palette.size(); ++row) {
      if (palette[row] != colour) continue;
      mapping.AssignPortal(static_cast<int>(row), PortalEntry(portals, PortalNumber(number)));
      found = true;
    }
    if (!found) throw Error(Tr("Цвета %1 нет в палитре изображения", {Hex(colour)}));
  }
  for (const PaletteAssignment& row : mapping.Assignments())
    std::cout << (row.label.empty() ? Tr("%1 -> портал %2 (%3)", {Hex(row.colour), row.portal, Hex(row.portal_colour)})
                                    : Tr("%1 -> портал %2 (%3, %4)",
                                         {Hex(row.colour), row.portal, Hex(row.portal_colour), row.label}))
              << "\n";

  DigitisationTab& tab = form.digitisation;
  tab.TakeFieldAndPictureSize();
  if (field_size) {
    tab.MPX.Set((*field_size)[0]);
    tab.MPY.Set((*field_size)[1]);
  }
  tab.Mdx.Set(element_size[0]);
  tab.MDy.Set(element_size[1]);
  tab.MDz.Set(element_size[2]);
  tab.MDd.Set(seam_width[0]);
  if (matrix_size) {
    tab.MXc.Set((*matrix_size)[0]);
    tab.MYc.Set((*matrix_size)[1]);
  } else {
    tab.CalculateMatrixSize();
    if (StrToInt(tab.MXc.Get()) < 1 || StrToInt(tab.MYc.Get()) < 1)
      throw UsageError("the field " + tab.MPX.Get() + " x " + tab.MPY.Get() + " mm (--field, or the profile's XSize " +
                       "and YSize) holds no element of --element " + *element + " and --seam " + seam.value_or("0"));
  }
  tab.CountMatrices();
  std::cout << Tr("Элементов матрицы: %1 x %2, матриц: %3, размер матрицы %4 x %5 мм",
                  {tab.MXc.Get(), tab.MYc.Get(), tab.MatrCol.Get(), tab.MMx.Get(), tab.MMy.Get()})
            << "\n";
  for (const std::string& line : tab.Memo2.Lines()) std::cout << Translated(line) << "\n";
  if (!tab.PaddingNotice.Get().empty()) std::cout << Translated(tab.PaddingNotice.Get()) << "\n";

  tab.ChooseProjectFile(*out);
  // The same picture as "Оцифровка" shows, made before the project is written: input that generation would
  // refuse is refused here first, and no file is written.
  std::optional<MosaicPreview> preview_image;
  if (preview) {
    const GenerationInput input = tab.TakeGenerationInput();
    CheckPictureColoursHavePortals(input);
    preview_image.emplace(PreviewGeneration(input, OriginCornerOrFrontLeft(form.Settings.OriginCorner.Get())));
  }
  const bool terminal = isatty(STDERR_FILENO);
  int last_shown = -1;
  const int id = tab.ProgressBar1.Position.Subscribe([&] {
    if (!terminal) return;
    const int max = tab.ProgressBar1.Max.Get();
    const int percent = max > 0 ? 100 * tab.ProgressBar1.Position.Get() / max : 0;
    if (percent != last_shown) std::fprintf(stderr, "\r%3d %%", percent);
    last_shown = percent;
  });
  try {
    tab.GenerateProjectFile();
  } catch (...) {
    tab.ProgressBar1.Position.Unsubscribe(id);
    if (terminal) std::fprintf(stderr, "\r      \r");
    throw;
  }
  tab.ProgressBar1.Position.Unsubscribe(id);
  if (terminal) std::fprintf(stderr, "\r      \r");
  std::cout << Translated(DigitisationTab::kGeneratedMessage) << ": " << *out << "\n";
  if (preview_image) {
    WritePngFile(*preview, preview_image->Image());
    std::cout << Tr("Предпросмотр мозаики: %1", {*preview}) << "\n";
  }
  return 0;
}

const CommandRegistration kGenerate{
    {"generate",
     "generate IN.bmp --profile FILE.ini -o OUT.rzk --element X,Y,Z [--seam D] [--field X,Y | --matrix MXc,MYc] "
     "[--assign RRGGBB=N,...] [--preview OUT.png]",
     "makes a project file from a picture: palette, portals by nearest tile colour, layout, matrices",
     &RunGenerate,
     {{"--profile", "FILE.ini", "the machine profile: its portals, travel and origin corner (required)"},
      {"-o", "OUT.rzk", "the project file to write (required)"},
      {"--element", "X,Y,Z",
       "the size of one element (tile) in mm: width along X, depth along Y, height "
       "(required; the height may be 0)"},
      {"--seam", "D", "the gap between neighbouring elements, in mm; default 0"},
      {"--field", "X,Y", "the field the mosaic fills, in mm; default the profile's travel (XSize, YSize)"},
      {"--matrix", "MXc,MYc",
       "the elements of one matrix along X and Y (instead of --field); default as many "
       "as the field holds"},
      {"--assign", "RRGGBB=N,...",
       "lay the picture colour RRGGBB from portal N; default each colour from the "
       "portal of the nearest tile colour"},
      {"--preview", "OUT.png", "also draw the mosaic as it will be laid into OUT.png"}},
     "generate photo.bmp --profile m.ini -o wall.rzk --element 10,10,4"}};

}  // namespace
}  // namespace rzk::cli
