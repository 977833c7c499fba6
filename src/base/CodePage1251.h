#pragma once
// Windows-1251, the code page of the project and profile files. Text inside the program is UTF-8; the
// conversion happens only where a file is read or written.
#include <string>
#include <string_view>

namespace rzk {

// Every byte maps to one character; 0x98, unassigned in the code page, becomes U+0098 so that a file read
// and written again keeps its bytes.
std::string Cp1251ToUtf8(std::string_view bytes);
// Characters the code page lacks become '?'; `lossless` (when given) tells whether that happened.
// Malformed UTF-8 sequences count as lacking characters.
std::string Utf8ToCp1251(std::string_view text, bool* lossless = nullptr);
bool IsValidUtf8(std::string_view text);

}  // namespace rzk
