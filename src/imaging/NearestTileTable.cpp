#include "imaging/NearestTileTable.h"

#include <cstdlib>

#include "base/Error.h"
#include "base/Messages.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rzk {
namespace {

constexpr std::size_t kSlots = std::size_t{1} << 24;

}  // namespace

NearestTileTable::NearestTileTable(const TileColourMatcher& matcher)
    : matcher_(matcher),
      width_(WidthFor(matcher.TileCount())),
      table_(nullptr, Free{width_ == Width::kHalfByte ? kSlots / 2
                           : width_ == Width::kByte   ? kSlots
                                                      : 2 * kSlots}) {
  const std::size_t bytes = table_.get_deleter().bytes;
#ifdef __linux__
  // Anonymous memory comes zeroed and costs only where it is touched. Large pages: with small ones, every
  // first write to a page of zeros makes the system flush the page from every processor the threads run on.
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw Error(Tr("Не хватает памяти для таблицы цветов"));
  madvise(memory, bytes, MADV_HUGEPAGE);  // only advice: without large pages the table still works
  table_.reset(memory);
#else
  table_.reset(std::calloc(bytes, 1));
  if (!table_) throw Error(Tr("Не хватает памяти для таблицы цветов"));
#endif
}

void NearestTileTable::Free::operator()(void* p) const {
#ifdef __linux__
  munmap(p, bytes);
#else
  std::free(p);
#endif
}

}  // namespace rzk
