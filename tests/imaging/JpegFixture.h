#pragma once
// Small JPEG files made by the tests themselves with the library's encoder. Header only and free of gtest,
// so the benchmarks make their photo with it too.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "base/Color.h"

namespace rzk::testing {

// A baseline colour JPEG of the given quality (1-100) whose pixel (x, y) is `color(x, y)` before compression.
// Thread-safe as long as `color` is.
inline std::string EncodeJpeg(int width, int height, const std::function<TColor(int, int)>& color, int quality = 95) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < width; ++x) {
      const TColor c = color(x, static_cast<int>(cinfo.next_scanline));
      row[3 * x] = static_cast<unsigned char>(GetRValue(c));
      row[3 * x + 1] = static_cast<unsigned char>(GetGValue(c));
      row[3 * x + 2] = static_cast<unsigned char>(GetBValue(c));
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return bytes;
}

}  // namespace rzk::testing
