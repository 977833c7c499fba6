#pragma once
// The toolkit's Trim, as the portal table's cells are read with it.
#include <string_view>

namespace rzk {

// `text` without the characters up to and including the blank (codes 0-32) at either end. The result views
// the caller's text, which must outlive it. Thread-safe.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace rzk
