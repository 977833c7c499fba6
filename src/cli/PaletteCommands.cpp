// rzk-cli palette, image optimise, image merge: the colours tab without a window. Each verb opens the file as
// "Открыть файл" does and runs the tab's own operations, so the results are those of the window.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "cli/Command.h"
#include "form/ColoursTab.h"
#include "imaging/BmpCodec.h"
#include "imaging/ColourMerge.h"
#include "imaging/ImagePalette.h"

namespace rzk::cli {
namespace {

std::string HexColour(TColor colour) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (int channel : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 0xF];
  }
  return text;
}

// "RRGGBB" or "#RRGGBB", red first as colours are written everywhere outside the program.
TColor ParseHexColour(const std::string& option, const std::string& text) {
  const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  int channels[3] = {};
  bool valid = digits.size() == 6;
  for (std::size_t i = 0; valid && i < 6; ++i) {
    const char c = digits[i];
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    valid = value >= 0;
    channels[i / 2] = channels[i / 2] * 16 + value;
  }
  if (!valid) throw UsageError(option + " '" + text + "' is not a colour RRGGBB");
  return RGBToColor(channels[0], channels[1], channels[2]);
}

std::string RequireOption(std::vector<std::string>& args, const std::string& name, const std::string& what) {
  std::optional<std::string> value = TakeOption(args, name);
  if (!value) throw UsageError(what + " (" + name + ") is missing");
  return *value;
}

// Percentages on the terminal while a long pass runs; nothing when stderr goes to a file.
ProgressCallback TerminalProgress() {
  if (!isatty(STDERR_FILENO)) return {};
  return [](int percent) {
    std::fprintf(stderr, "\r%3d %%", percent);
    if (percent == 100) std::fprintf(stderr, "\r      \r");
    return true;
  };
}

int RunPalette(std::vector<std::string>& args) {
  const std::string path = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);
  ColoursTab tab;
  tab.OpenPicture(path);
  tab.ExtractPalette(TerminalProgress());
  const std::vector<TColor> palette = tab.ImagePalette();
  const std::vector<std::int64_t> counts = CountPaletteColours(*tab.ImageFire(), palette).value();  // never cancelled
  std::cout << Translated(tab.Label46.Get()) << "\n";
  // A photo's palette is millions of lines: they are put together in a buffer and written a block at a time,
  // not pushed through the stream piece by piece.
  std::string block;
  char number[24];
  const auto append_number = [&](auto value) {
    block.append(number, std::to_chars(number, number + sizeof number, value).ptr);
  };
  for (std::size_t i = 0; i < palette.size(); ++i) {
    append_number(i);
    block += '\t';
    block += HexColour(palette[i]);
    block += '\t';
    append_number(counts[i]);
    block += '\n';
    if (block.size() >= 1 << 16 || i + 1 == palette.size()) {
      std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  return 0;
}

int RunImageOptimise(std::vector<std::string>& args) {
  const std::string spread = DecimalArgument(RequireOption(args, "--spread", "the spread"));
  const std::string out = RequireOption(args, "-o", "the output file");
  const bool log = TakeFlag(args, "--log");
  const std::string path = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);

  ColoursTab tab;
  tab.OpenPicture(path);
  tab.ExtractPalette(TerminalProgress());
  const std::size_t before = tab.ImagePalette().size();
  tab.ColEx.Set(spread);
  tab.OptimiseColours(TerminalProgress());
  if (log) {
    // The palette pass compares every entry i with every entry j, i outer: the distances come in that order.
    std::cout << Tr("Расстояния в палитре: запись i, запись j, расстояние") << "\n";
    const std::vector<std::string> distances = tab.Memo4.Lines();
    for (std::size_t k = 0; k < distances.size(); ++k)
      std::cout << k / before << "\t" << k % before << "\t" << distances[k] << "\n";
  }
  WriteBmpFile(out, *tab.ImageFire());
  const std::size_t after = ExtractImagePalette(*tab.ImageFire())->size();
  std::cout << Tr("Цветов было %1, стало %2; записано в %3", {std::to_string(before), std::to_string(after), out})
            << "\n";
  return 0;
}

int RunImageMerge(std::vector<std::string>& args) {
  const TColor from = ParseHexColour("--from", RequireOption(args, "--from", "the colour to merge"));
  const TColor into = ParseHexColour("--into", RequireOption(args, "--into", "the colour to merge into"));
  const std::string out = RequireOption(args, "-o", "the output file");
  const std::string path = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);

  // As the tab's merge does: the picture in 24 bits, every pixel of one colour into the other, over the
  // view of an opened file, which is the whole picture.
  Bitmap picture = ReadBmpFile(path);
  picture.ConvertTo24();
  const std::int64_t changed = RecolourWithin(picture, from, into, picture.Width(), picture.Height());
  WriteBmpFile(out, picture);
  std::cout << Tr("Пикселей цвета %1 перекрашено в %2: %3; записано в %4",
                  {HexColour(from), HexColour(into), std::to_string(changed), out})
            << "\n";
  return 0;
}

const CommandRegistration kPalette{{"palette",
                                    "palette IN.bmp",
                                    "the image palette in order of first appearance, with pixel counts",
                                    &RunPalette,
                                    {},
                                    "palette tiles.bmp"}};
const CommandRegistration kImageOptimise{{"image optimise",
                                          "image optimise IN.bmp --spread S -o OUT.bmp [--log]",
                                          "joins colours closer than the spread, as \"Оптимизировать цвета\"",
                                          &RunImageOptimise,
                                          {{"--spread", "S",
                                            "join colours whose distance in RGB values (0 to 255 "
                                            "each) is below S, a decimal (required)"},
                                           {"-o", "OUT.bmp", "the optimised picture (required)"},
                                           {"--log", "",
                                            "also print the distance of each pair of palette entries "
                                            "compared, a line i TAB j TAB distance each (from 0)"}},
                                          "image optimise photo.bmp --spread 12 -o fewer.bmp"}};
const CommandRegistration kImageMerge{{"image merge",
                                       "image merge IN.bmp --from RRGGBB --into RRGGBB -o OUT.bmp",
                                       "recolours every pixel of one colour into another",
                                       &RunImageMerge,
                                       {{"--from", "RRGGBB", "the colour to recolour, in hexadecimal (required)"},
                                        {"--into", "RRGGBB", "the colour it becomes (required)"},
                                        {"-o", "OUT.bmp", "the recoloured picture, 24 bits per pixel (required)"}},
                                       "image merge photo.bmp --from 7F7F7F --into 808080 -o merged.bmp"}};

}  // namespace
}  // namespace rzk::cli
