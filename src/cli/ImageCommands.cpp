// rzk-cli image verbs: the editor tab without a window. Each filter verb opens IN.bmp as "Открыть файл" does
// (the view then has the picture's size, so a filter that works over the view's rectangle takes the whole
// picture), sets the controls the filter reads, presses its button and saves as "Сохранить как".
#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/NumberText.h"
#include "base/TextLines.h"
#include "cli/Command.h"
#include "form/ImageEditorTab.h"
#include "imaging/BmpCodec.h"
#include "imaging/ImageInfo.h"
#include "imaging/JpegImport.h"

namespace rzk::cli {
namespace {

// The word in `what` opens the error text, so the operator learns which argument was refused.
int Number(const std::string& text, const std::string& what) {
  int value = 0;
  if (!TryStrToInt(text, value)) throw UsageError(what + " must be an integer, not '" + text + "'");
  return value;
}

// "RRGGBB" in hexadecimal, as colours are written on the web. Exactly six digits: a number reader would also
// take a sign, blanks or "0x" and give some other colour.
TColor HexColor(const std::string& text) {
  // The lambda takes unsigned char because isxdigit is undefined for negative values, which a
  // plain char holding a non-ASCII byte can have. An empty text passes this test and is refused by
  // the length check.
  const bool digits_only = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
  if (text.size() != 6 || !digits_only) {
    throw UsageError("a colour is six hexadecimal digits RRGGBB, not '" + text + "'");
  }
  // Six checked digits reach at most FFFFFF, so stoul can neither fail nor overflow. FF8000 gives
  // 255, 128, 0.
  const unsigned long value = std::stoul(text, nullptr, 16);
  return RGBToColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// "R,G,B" with each channel 0 to 255.
TColor DecimalColor(const std::string& text) {
  std::vector<int> channels;
  std::size_t start = 0;
  for (;;) {
    // For 10,20,30 the parts start at 0, 3 and 6. After the last comma find gives npos, and the
    // huge length that results is cut by substr to the rest of the text.
    const std::size_t comma = text.find(',', start);
    channels.push_back(Number(text.substr(start, comma - start), "a colour channel"));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (channels.size() != 3) throw UsageError("a tint colour is R,G,B, not '" + text + "'");
  // The range is checked after the count, so a text with too many parts is reported as a malformed
  // colour and not by its channels.
  for (int c : channels) {
    if (c < 0 || c > 255) throw UsageError("a colour channel lies in 0..255, not " + std::to_string(c));
  }
  return RGBToColor(channels[0], channels[1], channels[2]);
}

// A filter verb reads its parameters from the arguments and gives back what it does to the editor.
using Action = std::function<void(ImageEditorTab& editor)>;
using Filter = Action (*)(std::vector<std::string>& args);

int RunFilter(std::vector<std::string>& args, Filter filter) {
  const auto out = TakeOption(args, "-o");
  if (!out) throw UsageError("-o OUT.bmp is missing");
  // Parameters first, so misuse is told before the picture is read.
  const Action action = filter(args);
  const std::string in = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);
  TextLines memo1;
  ImageEditorTab editor(memo1);
  editor.OpenPicture(in);
  // Nothing is written before the filter has run, so a failure leaves OUT.bmp as it was.
  action(editor);
  editor.SavePictureAs(*out);
  // Read in place: a copy of a 12 MP picture for its layout would cost more than most filters.
  int width = 0, height = 0, bits = 0;
  editor.WithPicture([&](const Bitmap& picture) {
    width = picture.Width();
    height = picture.Height();
    bits = picture.BitsPerPixel();
  });
  std::cout << *out << ": " << width << " x " << height << ", " << bits << " bits per pixel\n";
  return 0;
}

Action MirrorV(std::vector<std::string>&) {
  return [](ImageEditorTab& e) { e.MirrorLeftRight(); };
}
Action MirrorH(std::vector<std::string>&) {
  return [](ImageEditorTab& e) { e.MirrorTopBottom(); };
}
Action Grey(std::vector<std::string>&) {
  return [](ImageEditorTab& e) { e.GreyScale(); };
}
Action Tint(std::vector<std::string>& a) {
  const TColor color = DecimalColor(TakePositional(a, "R,G,B"));
  return [color](ImageEditorTab& e) {
    e.ChooseTintColour(color);
    e.ApplyTint();
  };
}
Action Pixelate(std::vector<std::string>& a) {
  const int width = Number(TakePositional(a, "W"), "W");
  const int height = Number(TakePositional(a, "H"), "H");
  if (width < ImageEditorTab::kMosaicMin || width > ImageEditorTab::kMosaicMax || height < ImageEditorTab::kMosaicMin ||
      height > ImageEditorTab::kMosaicMax) {
    throw UsageError("block sizes lie in 1..1000");
  }
  return [width, height](ImageEditorTab& e) {
    e.MosH.Set(std::to_string(width));
    e.MosW.Set(std::to_string(height));
    e.Pixelate();
  };
}
Action Sharpen(std::vector<std::string>& a) {
  const std::string alpha = DecimalArgument(TakePositional(a, "ALPHA"));
  return [alpha](ImageEditorTab& e) {
    e.SharpT.Set(alpha);
    e.Sharpen();
  };
}
Action Replace(std::vector<std::string>& a) {
  const TColor from = HexColor(TakePositional(a, "FROM"));
  const TColor to = HexColor(TakePositional(a, "TO"));
  return [from, to](ImageEditorTab& e) { e.ReplaceColour(from, to); };
}
Action Clean(std::vector<std::string>& a) {
  const std::string threshold = TakePositional(a, "T");
  return [threshold](ImageEditorTab& e) {
    e.CleanG.Set(threshold);
    e.CleanUp();
  };
}
Action Reduce4(std::vector<std::string>&) {
  return [](ImageEditorTab& e) { e.ReduceToQuarter(); };
}
Action Resize(std::vector<std::string>& a) {
  const std::string width = TakePositional(a, "W");
  const std::string height = TakePositional(a, "H");
  return [width, height](ImageEditorTab& e) {
    e.Xb.Set(width);
    e.Yb.Set(height);
    e.ResizePicture();
  };
}

int RunInfo(std::vector<std::string>& args) {
  const std::string in = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);
  for (const std::string& line : ReadImageInfo(in)) std::cout << line << "\n";
  // The header says what it claims; decoding says what is there (without the pixels where the headers settle it).
  const BmpShape picture = ReadBmpShape(in);
  std::cout << "Picture:     " << picture.width << " x " << picture.height << ", " << picture.bits_per_pixel
            << " bits per pixel";
  if (picture.table_colours != 0) std::cout << ", " << picture.table_colours << " table colours";
  std::cout << "\n";
  return 0;
}

int RunJpegImport(std::vector<std::string>& args) {
  const auto out = TakeOption(args, "-o");
  const std::string in = TakePositional(args, "IN.jpg");
  ExpectNoMore(args);
  std::string written;
  JpegDamage damage;
  if (out) {
    WriteBmpFile(*out, DecodeJpeg(ReadWholeFile(in, FileKind::kJpeg), &damage));
    written = *out;
  } else {
    written = JpegToBmpFile(in, &damage);
  }
  if (damage.Any()) std::cerr << "rzk-cli image jpeg-import: " << JpegDamageText(damage, in) << "\n";
  std::cout << written << "\n";
  return 0;
}

#define RZK_FILTER_VERB(name, verb_args, summary, function, example_args)                                          \
  {                                                                                                                \
    "image " name, "image " name verb_args " IN.bmp -o OUT.bmp", summary,                                          \
        [](std::vector<std::string>&args) { return RunFilter(args, function); },                                   \
        {{"-o", "OUT.bmp", "the picture to write (required)"}}, "image " name example_args " photo.bmp -o out.bmp" \
  }

const CommandRegistration kImageInfo{{"image info",
                                      "image info IN.bmp",
                                      "the five header lines of the editor's information list, and what decodes",
                                      &RunInfo,
                                      {},
                                      "image info photo.bmp"}};
const CommandRegistration kJpegImport{{"image jpeg-import",
                                       "image jpeg-import IN.jpg [-o OUT.bmp]",
                                       "decode a JPEG into a 24-bit BMP (by default INfromJPEG.bmp beside it)",
                                       &RunJpegImport,
                                       {{"-o", "OUT.bmp",
                                         "the picture to write; default INfromJPEG.bmp beside "
                                         "IN.jpg"}},
                                       "image jpeg-import photo.jpg -o photo.bmp"}};
const CommandRegistration kMirrorV{
    RZK_FILTER_VERB("mirror-v", "", "mirror left-right (\"По вертикали\")", MirrorV, "")};
const CommandRegistration kMirrorH{
    RZK_FILTER_VERB("mirror-h", "", "mirror top-bottom (\"По горизонтали\")", MirrorH, "")};
const CommandRegistration kGrey{RZK_FILTER_VERB("grey", "", "grey scale of the whole picture", Grey, "")};
// The name the verb had first, kept for the scripts that use it.
const CommandRegistration kGray{RZK_FILTER_VERB("gray", "", "the same as image grey", Grey, "")};
const CommandRegistration kTint{
    RZK_FILTER_VERB("tint", " R,G,B", "tint towards the colour R,G,B (0 to 255 each): brightness 100 takes the colour",
                    Tint, " 200,120,40")};
const CommandRegistration kPixelate{RZK_FILTER_VERB(
    "pixelate", " W H", "fill blocks of W x H pixels (1 to 1000 each) with their mean colour (\"Мозаика1\")", Pixelate,
    " 8 8")};
const CommandRegistration kSharpen{RZK_FILTER_VERB(
    "sharpen", " ALPHA", "sharpen with the strength ALPHA, a decimal, 1 < ALPHA < 6 (\"Резкость\")", Sharpen, " 2.5")};
const CommandRegistration kReplace{RZK_FILTER_VERB("replace", " RRGGBB RRGGBB",
                                                   "replace one exact colour FROM by TO, both in hexadecimal", Replace,
                                                   " 7F7F7F 808080")};
const CommandRegistration kClean{RZK_FILTER_VERB(
    "clean", " T", "clean up pixels with more than T (0 to 8) differing neighbours (\"Отчистка\")", Clean, " 5")};
const CommandRegistration kReduce4{
    RZK_FILTER_VERB("reduce4", "", "reduce to a quarter in each direction by 4 x 4 means (\"-4\")", Reduce4, "")};
const CommandRegistration kResize{
    RZK_FILTER_VERB("resize", " W H", "stretch the picture to W x H pixels without smoothing", Resize, " 640 480")};

}  // namespace
}  // namespace rzk::cli
