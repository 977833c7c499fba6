// rzk_reduction_tool: the pictures and the score of the reduction benchmark, for bench/reduction_compare.sh,
// which runs other programs on the same pictures.
//   rzk_reduction_tool photo W H OUT.bmp      the park photo stretched to W x H
//   rzk_reduction_tool tiles six|sixteen OUT.bmp  the tile colours as a one-row picture (a map to remap to)
//   rzk_reduction_tool colours six|sixteen      the tile colours, one "R G B" line each
//   rzk_reduction_tool score ORIGINAL.bmp RESULT.bmp  prints the mean blurred CIEDE2000
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "../ReductionPhotos.h"
#include "imaging/BmpCodec.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: rzk_reduction_tool photo W H OUT.bmp | tiles six|sixteen OUT.bmp | colours six|sixteen | "
               "score ORIGINAL.bmp RESULT.bmp\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 4 && args[0] == "photo") {
      const std::optional<rzk::Bitmap> small = rzk::bench::SmallPhoto();
      if (!small) throw std::runtime_error("the photo of the conformance files is missing");
      rzk::WriteBmpFile(args[3], rzk::bench::Stretched(*small, std::stoi(args[1]), std::stoi(args[2])));
      return 0;
    }
    const bool set_named = args.size() >= 2 && (args[1] == "six" || args[1] == "sixteen");
    const auto tile_set = [&] { return args[1] == "six" ? rzk::bench::DemoTiles() : rzk::bench::SixteenTiles(); };
    if (args.size() == 2 && args[0] == "colours" && set_named) {
      for (rzk::TColor tile : tile_set())
        std::printf("%d %d %d\n", rzk::GetRValue(tile), rzk::GetGValue(tile), rzk::GetBValue(tile));
      return 0;
    }
    if (args.size() == 3 && args[0] == "tiles" && set_named) {
      const std::vector<rzk::TColor> tiles = tile_set();
      rzk::Bitmap row(static_cast<int>(tiles.size()), 1);
      for (std::size_t k = 0; k < tiles.size(); ++k) row.SetPixel(static_cast<int>(k), 0, tiles[k]);
      rzk::WriteBmpFile(args[2], row);
      return 0;
    }
    if (args.size() == 3 && args[0] == "score") {
      const rzk::Bitmap original = rzk::ReadBmpFile(args[1]);
      const rzk::Bitmap result = rzk::ReadBmpFile(args[2]);
      if (original.Width() != result.Width() || original.Height() != result.Height())
        throw std::runtime_error("the pictures differ in size");
      std::printf("%.3f\n", rzk::bench::MeanBlurredDifference(original, result));
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rzk_reduction_tool: %s\n", e.what());
    return 1;
  }
  return Usage();
}
