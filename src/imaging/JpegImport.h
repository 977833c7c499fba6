#pragma once
// JPEG import: a JPEG file decoded at full size into a 24-bit picture and written as a BMP beside it.
//
// Baseline, progressive and arithmetic-coded files are read, in grey scale, YCbCr, RGB, CMYK and YCCK. A file
// that the decoder cannot read (corrupt data, 12-bit samples, a size beyond Bitmap's limits) gives
// Error "JPEG error: <reason>" and nothing is written. A file whose data ends early or is damaged in a way the
// decoder can step over still gives a picture, as picture viewers show it (the missing part grey).
//
// All functions are thread-safe (each call has its own decoder).
#include <string>
#include <string_view>

#include "imaging/Bitmap.h"

namespace rzk {

// Decodes the bytes of a JPEG file into a 24-bit picture. Throws Error.
Bitmap DecodeJpeg(std::string_view bytes);

// The name of the BMP that the import of `jpeg_name` writes: the name without its extension (from the last dot
// after the last path separator '\', '/' or ':') followed by "fromJPEG.bmp". "D:\foto\cat.jpg" gives
// "D:\foto\catfromJPEG.bmp", "photo" gives "photofromJPEG.bmp".
std::string JpegBmpName(const std::string& jpeg_name);

// Decodes the JPEG file `name` and writes it as the BMP JpegBmpName(name), overwriting a file of that name.
// Returns the BMP name. The BMP is written only after the whole JPEG has been decoded, through a temporary
// file, so a failure leaves no file and an old one unchanged.
std::string JpegToBmpFile(const std::string& name);

}  // namespace rzk
