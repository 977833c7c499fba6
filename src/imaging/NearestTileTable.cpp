#include "imaging/NearestTileTable.h"

#include <cstdlib>

#include "base/Error.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rzk {
namespace {

constexpr std::size_t kSlots = std::size_t{1} << 24;
constexpr std::size_t kBytes = kSlots * sizeof(std::uint16_t);

}  // namespace

NearestTileTable::NearestTileTable(const TileColourMatcher& matcher) : matcher_(matcher) {
#ifdef __linux__
  // Anonymous memory comes zeroed and costs only where it is touched. Large pages: with small ones, every
  // first write to a page of zeros makes the system flush the page from every processor the threads run on.
  void* memory = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw Error("Не хватает памяти для таблицы цветов");
  madvise(memory, kBytes, MADV_HUGEPAGE);  // only advice: without large pages the table still works
  table_.reset(static_cast<std::uint16_t*>(memory));
#else
  table_.reset(static_cast<std::uint16_t*>(std::calloc(kSlots, sizeof(std::uint16_t))));
  if (!table_) throw Error("Не хватает памяти для таблицы цветов");
#endif
}

void NearestTileTable::Free::operator()(std::uint16_t* p) const {
#ifdef __linux__
  munmap(p, kBytes);
#else
  std::free(p);
#endif
}

}  // namespace rzk
