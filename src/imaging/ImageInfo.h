#pragma once
// The information list of the editor: five header fields of the picture file as they are stored,
// not as measured. The first 14 bytes are taken as a BMP file header and the next 40 as a BMP information
// header; fields the file does not reach read as 0, and nothing checks that the file is a BMP. Thread-safe.
#include <string>
#include <string_view>
#include <vector>

namespace rzk {

// "Filesize:    N", "Width:       N", "Height:      N", "BitCount:    N", "Used:        N" from the first
// bytes of a file.
std::vector<std::string> ImageInfoLines(std::string_view file_start);

// The same for the file `path`, reading only its first 54 bytes. Throws Error when it cannot be opened.
std::vector<std::string> ReadImageInfo(const std::string& path);

}  // namespace rzk
