#pragma once
// Reading the kernel's text files under /proc and /sys.
#include <optional>
#include <string>
#include <string_view>

namespace rzk {

// The whole text of `path`; empty when it does not read.
std::string FileText(const char* path);
// A whole number with nothing after it but blanks and line ends; nullopt otherwise.
std::optional<long long> WholeNumber(std::string_view text);

}  // namespace rzk
