#pragma once
// The parallel ports that the Linux kernel drives (module parport_pc), as it lists them under
// /proc/sys/dev/parport: each port's name, base address and modes, and whether the ppdev device that
// reaches it is there. Reads files only; never throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rzk {

struct KernelPort {
  std::string name;             // "parport0"
  unsigned base = 0;            // the I/O base of its registers
  std::string modes;            // "PCSPP,TRISTATE,EPP", as the kernel writes them
  std::string device;           // "/dev/parport0"
  bool device_present = false;  // the device exists (ppdev is loaded)
  bool device_usable = false;   // and this process may read and write it
};

// The ports in the order of their numbers (parport2 before parport10). `root` stands for "/": the lists are
// read from root/proc/sys/dev/parport and the devices looked for in root/dev. A port whose base address
// cannot be read is left out; a system without the folder has none.
std::vector<KernelPort> KernelPorts(const std::filesystem::path& root = "/");

// The base address the kernel gives for the port `name` ("parport0"), nullopt when it gives none.
std::optional<unsigned> KernelPortBase(std::string_view name, const std::filesystem::path& root = "/");

}  // namespace rzk
