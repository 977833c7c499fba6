#pragma once
// A PNG writer for the pictures the program makes itself (the mosaic preview): 8-bit RGB, no interlace, the
// whole image in one deflate stream. Reading PNG is not needed anywhere.
#include <string>

#include "imaging/Bitmap.h"

namespace rzk {

// The PNG file of `picture`'s colours, whatever its layout. Throws Error for an empty picture.
std::string EncodePng(const Bitmap& picture);
// Writes it through a temporary file renamed over `path`; Error when it cannot, the old file then kept.
void WritePngFile(const std::string& path, const Bitmap& picture);

}  // namespace rzk
