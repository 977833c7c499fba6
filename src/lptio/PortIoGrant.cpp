/*
 * Keeps a process-wide list of the port ranges that ioperm has granted, guarded by one mutex, so
 * that later code can ask what is already open instead of calling the kernel again.
 */
#include "lptio/PortIoGrant.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define RZK_GRANT_PORT_IO 1
#else
#define RZK_GRANT_PORT_IO 0
#endif

namespace rzk {

namespace {

std::mutex granted_mutex;
// From and count of each grant.
std::vector<std::pair<unsigned long, unsigned long>>& Granted() {
  static std::vector<std::pair<unsigned long, unsigned long>> granted;
  return granted;
}

}  // namespace

int GrantPortIo(unsigned long from, unsigned long count) {
#if RZK_GRANT_PORT_IO
  if (::ioperm(from, count, 1) != 0) return errno;
  const std::lock_guard lock(granted_mutex);
  Granted().emplace_back(from, count);
  return 0;
#else
  (void)from;
  (void)count;
  return ENOSYS;
#endif
}

bool PortIoGranted(unsigned long from, unsigned long count) {
  const std::lock_guard lock(granted_mutex);
  return std::any_of(Granted().begin(), Granted().end(), [&](const auto& grant) {
    // With a grant of 3 ports from 0x378, 2 ports from 0x379 pass (both ranges end at 0x37B) but 2
    // from 0x37A do not.
    return grant.first <= from && from + count <= grant.first + grant.second;
  });
}

}  // namespace rzk
