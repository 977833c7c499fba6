// The kernel's parallel ports as /proc/sys/dev/parport lists them, read under a fake root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lptio/KernelPorts.h"
#include "support/TempDir.h"

namespace rzk {
namespace {

class FakeRoot {
 public:
  // A port folder as the kernel makes it; `base_addr` is written as it is, "" leaves the file out.
  void AddPort(const std::string& name, const std::string& base_addr, const std::string& modes) {
    const std::string folder = "proc/sys/dev/parport/" + name;
    std::filesystem::create_directories(dir_.File(folder));
    if (!base_addr.empty()) dir_.Write(folder + "/base-addr", base_addr);
    if (!modes.empty()) dir_.Write(folder + "/modes", modes);
  }
  void AddDevice(const std::string& name, std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                                         std::filesystem::perms::owner_write) {
    std::filesystem::create_directories(dir_.File("dev"));
    std::filesystem::permissions(dir_.Write("dev/" + name, ""), perms);
  }
  std::filesystem::path path() const { return dir_.path(); }

 private:
  testing::TempDir dir_{"kernel-ports"};
};

TEST(KernelPortsTest, ListsEachPortWithItsBaseModesAndDevice) {
  FakeRoot root;
  root.AddPort("parport0", "888\t1912\n", "PCSPP,TRISTATE,EPP\n");
  root.AddPort("parport10", "53264\t53256\n", "PCSPP,TRISTATE\n");  // a PCIe card at $D010
  root.AddPort("parport2", "632\n", "");
  root.AddPort("default", "", "");  // the kernel's defaults, no port
  root.AddPort("parport3", "none\n", "PCSPP\n");
  root.AddPort("parport4", "", "PCSPP\n");
  root.AddPort("parport5", "956\n", "SPP\n");
  root.AddPort("parportx", "888\n", "PCSPP\n");
  root.AddDevice("parport0");
  root.AddDevice("parport10");
  root.AddDevice("parport2", std::filesystem::perms::owner_read);

  const std::vector<KernelPort> ports = KernelPorts(root.path());
  struct Expected {
    const char* name;
    unsigned base;
    const char* modes;
    const char* device;
    bool present;
    bool usable;
  };
  const Expected expected[] = {
      {"parport0", 0x378, "PCSPP,TRISTATE,EPP", "/dev/parport0", true, true},
      {"parport2", 0x278, "", "/dev/parport2", true, false},
      {"parport5", 0x3BC, "SPP", "/dev/parport5", false, false},
      {"parport10", 0xD010, "PCSPP,TRISTATE", "/dev/parport10", true, true},
  };
  ASSERT_EQ(ports.size(), std::size(expected));
  for (std::size_t i = 0; i < ports.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(ports[i].name, expected[i].name);
    EXPECT_EQ(ports[i].base, expected[i].base);
    EXPECT_EQ(ports[i].modes, expected[i].modes);
    EXPECT_EQ(ports[i].device, expected[i].device);
    EXPECT_EQ(ports[i].device_present, expected[i].present);
    // Root may write a file that it may not: only a user without the right is told.
    if (::geteuid() != 0) {
      EXPECT_EQ(ports[i].device_usable, expected[i].usable);
    }
  }
  EXPECT_EQ(KernelPortBase("parport10", root.path()), 0xD010u);
  EXPECT_EQ(KernelPortBase("parport3", root.path()), std::nullopt);
  EXPECT_EQ(KernelPortBase("../parport0", root.path()), std::nullopt);
}

TEST(KernelPortsTest, NoneWithoutTheDriver) {
  FakeRoot root;
  EXPECT_TRUE(KernelPorts(root.path()).empty());
  EXPECT_EQ(KernelPortBase("parport0", root.path()), std::nullopt);
}

}  // namespace
}  // namespace rzk
