/*
 * Finds the parallel ports the kernel lists under proc/sys/dev/parport and tells whether their
 * device nodes can be used. KernelPorts walks that folder, keeps the entries with a numbered name
 * and a readable base, adds modes and device state, and sorts by number. Files are looked up below
 * the given root, and nothing is cached, so each call reads the current state.
 */
#include "lptio/KernelPorts.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rzk {

namespace {

std::filesystem::path PortListFolder(const std::filesystem::path& root) { return root / "proc/sys/dev/parport"; }

// The number of "parportN", or nullopt for any other name (the folder also holds "default").
std::optional<unsigned> PortNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "parport";
  if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size()) return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size());
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The digits must reach the end of the name: "parport1x" stops at the x and is refused, as is a
  // number too large for unsigned.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  // A file that cannot be opened leaves the line empty, the same as an empty file.
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

}  // namespace

std::optional<unsigned> KernelPortBase(std::string_view name, const std::filesystem::path& root) {
  // Checked before the path is built, so a name containing a slash never becomes part of it.
  if (!PortNumber(name)) return std::nullopt;
  // "888\t1912": the base, then the base of the extended registers; both in decimal.
  const std::string line = FirstLine(PortListFolder(root) / std::string(name) / "base-addr");
  unsigned base = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), base);
  if (error != std::errc() || end == line.data()) return std::nullopt;
  // For "888\t1912" parsing stops at the tab and gives 888 ($378), while "888x" is refused.
  if (end != line.data() + line.size() && !std::isspace(static_cast<unsigned char>(*end))) return std::nullopt;
  return base;
}

std::vector<KernelPort> KernelPorts(const std::filesystem::path& root) {
  std::vector<std::pair<unsigned, KernelPort>> found;
  std::error_code error;
  // With the error code passed, a missing folder gives an end iterator and so an empty list, not
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(PortListFolder(root), error)) {
    const std::string name = entry.path().filename().string();
    const std::optional<unsigned> number = PortNumber(name);
    const std::optional<unsigned> base = KernelPortBase(name, root);
    if (!number || !base) continue;
    KernelPort port;
    port.name = name;
    port.base = *base;
    port.modes = FirstLine(entry.path() / "modes");
    port.device = "/dev/" + name;
    const std::filesystem::path device = root / "dev" / name;
    port.device_present = std::filesystem::exists(device, error);
    // This tests permissions without opening the device, so a port another program holds can still
    // count as usable.
    port.device_usable = port.device_present && ::access(device.c_str(), R_OK | W_OK) == 0;
    found.emplace_back(*number, std::move(port));
  }
  // Directory order is unspecified; comparing numbers, not names, puts parport2 before parport10.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<KernelPort> ports;
  ports.reserve(found.size());
  for (auto& [number, port] : found) ports.push_back(std::move(port));
  return ports;
}

}  // namespace rzk
