// The JPEG import on any bytes: the decoder refuses them with Error or gives a 24-bit picture within Bitmap's
// limits, and the BMP that the import writes of it reads back as that picture.
#include "FuzzCheck.h"
#include "imaging/BmpCodec.h"
#include "imaging/JpegImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rzk;
  const auto decoded = fuzz::UnlessRefused([&] { return DecodeJpeg(fuzz::Bytes(data, size)); });
  if (!decoded) return 0;
  const Bitmap& picture = *decoded;
  fuzz::Check(!picture.Empty(), "a decoded JPEG has pixels");
  fuzz::Check(picture.BitsPerPixel() == 24, "a decoded JPEG is a 24-bit picture");
  fuzz::Check(picture.Width() <= Bitmap::kMaxSide && picture.Height() <= Bitmap::kMaxSide,
              "a decoded JPEG is within Bitmap's limits");
  fuzz::Check(DecodeBmp(EncodeBmp(picture)) == picture, "the imported BMP reads back as the decoded picture");
  return 0;
}
