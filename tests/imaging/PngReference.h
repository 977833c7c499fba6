#pragma once
// Reads the PNG reference renderings of the JPEG conformance suite into 24-bit pictures, so the tests can compare
// our decoding with them. Only what those files use: non-interlaced, every colour type and bit depth; alpha is
// dropped (the references are opaque). Throws std::runtime_error on anything else.
#include <string>

#include "imaging/Bitmap.h"

namespace rzk::testing {

Bitmap ReadPngReference(const std::string& path);

}  // namespace rzk::testing
