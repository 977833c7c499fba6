// The BMP reader on any bytes: it either refuses them with Error or gives a picture, and whatever picture it
// gives, the writer stores in a file that reads back as the same picture.
#include "FuzzCheck.h"
#include "imaging/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rzk;
  const auto decoded = fuzz::UnlessRefused([&] { return DecodeBmp(fuzz::Bytes(data, size)); });
  if (!decoded || decoded->Empty()) return 0;
  const Bitmap& picture = *decoded;
  const std::string file = EncodeBmp(picture);
  const Bitmap again = DecodeBmp(file);
  fuzz::Check(again == picture, "a written BMP reads back as the picture it was written from");
  fuzz::Check(EncodeBmp(again) == file, "writing the picture read back gives the same bytes");
  return 0;
}
