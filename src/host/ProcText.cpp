/*
 * Reads small kernel text files whole and parses a number out of such text, giving an empty result
 * rather than an error.
 */
#include "host/ProcText.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace rzk {

// "950000\n" gives 950000 and "-1\n" gives -1; a leading blank, a plus sign or an overflow gives
// nullopt.
std::optional<long long> WholeNumber(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string FileText(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace rzk
