// rzk-cli image reduce: the picture reduced to the tile colours of a machine profile's portals, as the panel
// "Цвета плиток" of the colours tab does it, with the per-portal tile counts printed.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "cli/Command.h"
#include "form/FilesOfAnyMachine.h"
#include "form/FormModel.h"
#include "imaging/BmpCodec.h"

namespace rzk::cli {
namespace {

// Works through the form model in the order a user would: load the profile, open the picture, set
// the choices, reduce. The result is then taken from the colours tab and the report from the
// reduction panel.
int RunReduce(std::vector<std::string>& args) {
  const std::optional<std::string> profile_path = TakeOption(args, "--profile");
  const std::optional<std::string> out = TakeOption(args, "-o");
  const std::optional<std::string> metric = TakeOption(args, "--metric");
  const std::optional<std::string> dither = TakeOption(args, "--dither");
  const bool stock = TakeFlag(args, "--stock");
  const std::string in = TakePositional(args, "IN.bmp");
  ExpectNoMore(args);
  if (!profile_path) throw UsageError("the machine profile (--profile) is missing");
  if (!out) throw UsageError("the output picture (-o) is missing");
  // The help text of kReduce states these defaults in words, so a change here has to be repeated
  // there.
  ColourMetric chosen_metric = ColourMetric::kCIEDE2000;
  Dithering chosen_dither = kBestDithering;
  // A name that does not parse becomes a usage error with the same message, like the other
  // argument mistakes. This happens before the form is started, so a misspelt metric costs no file
  // reading.
  try {
    if (metric) chosen_metric = ParseColourMetric(*metric);
    if (dither) chosen_dither = ParseDithering(*dither);
  } catch (const Error& e) {
    throw UsageError(e.what());
  }

  FormModel form;
  form.Start();
  ReadProfileOfAnyMachine(form.controller, *profile_path);
  ColoursTab& colours = form.colours;
  colours.OpenPicture(in);
  ReductionTab& panel = form.reduction;
  // The metric, the dithering and the stock limit must all be set before ReducePictureToTiles,
  // which takes no arguments and works from the state of the panel.
  panel.ChooseMetric(chosen_metric);
  panel.ChooseDithering(chosen_dither);
  panel.ReduceStock.Set(stock);
  panel.ReducePictureToTiles();
  // The reduced picture replaces the opened one in the colours tab, so it is read from there. It
  // is written before the report is printed, so that a reader that closes the output early does
  // not cost the file.
  WriteBmpFile(*out, *colours.ImageFire());
  for (const std::string& line : panel.ReduceReport.Lines()) std::cout << Translated(line) << "\n";
  return 0;
}

const CommandRegistration kReduce{
    {"image reduce",
     "image reduce IN.bmp --profile FILE.ini [--metric de2000|de76|rgb] [--dither "
     "none|fs|ordered|fs-linear] [--stock] -o "
     "OUT.bmp",
     "reduces a picture to the tile colours of the profile's portals and prints the tiles each portal needs",
     &RunReduce,
     {{"--profile", "FILE.ini", "the machine profile whose portals give the tile colours (required)"},
      {"-o", "OUT.bmp", "the reduced picture, 24 bits per pixel (required)"},
      {"--metric", "NAME", "nearest by de2000 (CIEDE2000), de76 (CIE76) or rgb (weighted RGB); default de2000"},
      {"--dither", "NAME",
       "none, fs (Floyd-Steinberg), ordered (4 x 4 pattern) or fs-linear (Floyd-Steinberg "
       "in linear light); default fs-linear"},
      {"--stock", "",
       "give no portal more tiles than its stock in the profile's portal table; default: no "
       "limit"}},
     "image reduce photo.bmp --profile m.ini --dither ordered -o tiles.bmp"}};

}  // namespace
}  // namespace rzk::cli
