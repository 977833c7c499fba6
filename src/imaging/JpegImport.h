#pragma once
// JPEG import: a JPEG file decoded at full size into a 24-bit picture and written as a BMP beside it.
//
// Baseline, progressive and arithmetic-coded files are read, in grey scale, YCbCr, RGB, CMYK and YCCK. A file
// that the decoder cannot read (corrupt data, 12-bit samples, a size beyond Bitmap's limits) gives
// Error "JPEG error: <reason>" and nothing is written. A file whose data ends early or is damaged in a way the
// decoder can step over still gives a picture, as picture viewers show it (the missing part grey), and says so.
//
// All functions are thread-safe (each call has its own decoder).
#include <string>
#include <string_view>

#include "imaging/Bitmap.h"

namespace rzk {

// What the decoder stepped over in a file it still read: the operator must know that part of the picture may
// be grey or smeared before he makes tiles of it.
struct JpegDamage {
  int warnings = 0;           // how many times the decoder stepped over damaged data
  bool cut_short = false;     // the data ended before the picture did
  std::string first_message;  // the decoder's own words for the first damage (English)
  bool Any() const { return warnings > 0; }
};

// Decodes the bytes of a JPEG file into a 24-bit picture. Throws Error. `damage`, when given, learns what the
// decoder stepped over.
Bitmap DecodeJpeg(std::string_view bytes, JpegDamage* damage = nullptr);

// The operator's line for a file read with damage ("Файл JPEG "a.jpg" оборван: …"); "" when there was none.
std::string JpegDamageText(const JpegDamage& damage, const std::string& file_name);

// The name of the BMP that the import of `jpeg_name` writes: the name without its extension (from the last dot
// after the last path separator '\', '/' or ':') followed by "fromJPEG.bmp". "D:\foto\cat.jpg" gives
// "D:\foto\catfromJPEG.bmp", "photo" gives "photofromJPEG.bmp".
std::string JpegBmpName(const std::string& jpeg_name);

// Decodes the JPEG file `name` and writes it as the BMP JpegBmpName(name), overwriting a file of that name.
// Returns the BMP name. The BMP is written only after the whole JPEG has been decoded, through a temporary
// file, so a failure leaves no file and an old one unchanged.
// `damage` as DecodeJpeg gives it.
std::string JpegToBmpFile(const std::string& name, JpegDamage* damage = nullptr);

}  // namespace rzk
