/*
 * Reduces the tab's picture to the portal colours and reports the tile counts per portal. The two
 * lists are filled in the order of AllColourMetrics and AllDitherings, so a list index and an
 * option convert into each other by position. A reduction works on copies of the colours and stock
 * and on a shared picture, and replaces the tab's picture only if its revision has not moved. The
 * report is published after that, tied to the new picture by a weak pointer.
 */
#include "form/ReductionTab.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "profile/PortalStock.h"
#include "profile/TrimBlanks.h"

namespace rzk {
namespace {

std::vector<std::string> MetricCaptions() {
  std::vector<std::string> captions;
  for (ColourMetric metric : AllColourMetrics()) captions.emplace_back(ColourMetricCaption(metric));
  return captions;
}

std::vector<std::string> DitherCaptions() {
  std::vector<std::string> captions;
  for (Dithering dithering : AllDitherings()) captions.emplace_back(DitheringCaption(dithering));
  return captions;
}

// The list entry of `choice` among `all`, the order in which the list offers them.
template <typename Choice>
int EntryOf(const std::vector<Choice>& all, Choice choice) {
  // A choice missing from `all` gives all.size(), which is one past the last valid entry.
  return static_cast<int>(std::find(all.begin(), all.end(), choice) - all.begin());
}

}  // namespace

// The metric default is entry 0, so the order of AllColourMetrics decides it, while the dithering
// default is looked up by value.
ReductionTab::ReductionTab(ColoursTab& colours, const PortalTable& portals)
    : ReduceMetric(MetricCaptions(), 0),
      ReduceDither(DitherCaptions(), EntryOf(AllDitherings(), kBestDithering)),
      colours_(colours),
      portals_(portals) {}

void ReductionTab::ChooseMetric(ColourMetric metric) { ReduceMetric.SetItemIndex(EntryOf(AllColourMetrics(), metric)); }

void ReductionTab::ChooseDithering(Dithering dithering) {
  ReduceDither.SetItemIndex(EntryOf(AllDitherings(), dithering));
}

// Both indexes are checked before they are used as subscripts; a negative one would otherwise turn
// into a huge size_t.
TileReductionOptions ReductionTab::Options() const {
  TileReductionOptions options;
  const int metric = ReduceMetric.ItemIndex();
  const int dither = ReduceDither.ItemIndex();
  if (metric < 0 || metric >= static_cast<int>(AllColourMetrics().size()))
    throw Error(Tr("Выберите, как сравнивать цвета"));
  if (dither < 0 || dither >= static_cast<int>(AllDitherings().size())) throw Error(Tr("Выберите способ смешения"));
  options.metric = AllColourMetrics()[static_cast<std::size_t>(metric)];
  options.dithering = AllDitherings()[static_cast<std::size_t>(dither)];
  return options;
}

bool ReductionTab::ReducePictureToTiles(const ProgressCallback& progress) {
  // Held for the whole pass, so a second call waits. The report has its own mutex, which lets
  // ReportFitsPicture answer while a long pass runs.
  MutexLock operation(operation_mutex_);
  TileReductionOptions options = Options();
  // The revision first: a picture published between the two reads then fails the replace below.
  const std::uint64_t revision = colours_.ImageFireRevision.Get();
  const std::shared_ptr<const Bitmap> picture = colours_.ImageFire();
  if (picture->Empty()) throw Error(Tr("Нет картинки: откройте файл или возьмите картинку из редактора"));

  std::vector<TColor> tiles = portals_.PortalColors.Get();
  // The colours and the row count may be seen a moment apart, so the smaller one counts: 5 colours
  // and 4 rows give 4 tiles. The max below keeps a negative count from becoming a huge size.
  const int portal_count = std::min(static_cast<int>(tiles.size()), portals_.PortalCount());
  tiles.resize(static_cast<std::size_t>(std::max(portal_count, 0)));
  if (tiles.empty()) throw Error(Tr("В таблице порталов нет ни одного портала"));
  const bool count_stock = ReduceStock.Get();
  if (count_stock) {
    options.stock = PortalStocks(portals_);
    // Gives each tile exactly one stock entry, as the report loop indexes both by k; an entry
    // added here is empty and is reported as not counted.
    options.stock.resize(tiles.size());
  }

  std::optional<TileReduction> reduced = ReduceToTiles(*picture, tiles, options, progress);
  // Cancelled: neither the picture nor the report has been touched yet.
  if (!reduced) return false;

  std::vector<std::string> report;
  std::int64_t total = 0;
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    // Portal rows of the table count from 1, so tiles[0] belongs to row 1.
    const int row = static_cast<int>(k) + 1;
    std::string portal(TrimBlanks(portals_.Rows.Cell(PortalTable::kNumberCol, row)));
    const std::string label(TrimBlanks(portals_.Rows.Cell(PortalTable::kLabelCol, row)));
    if (!label.empty()) portal += Tr(" «%1»", {label});  // the label quoted as the language quotes
    std::string line = Tr("Портал %1: нужно %2", {portal, IntToStr(reduced->needed[k])});
    if (count_stock)
      line = Tr("Портал %1: нужно %2, в запасе %3, уложено %4",
                {portal, IntToStr(reduced->needed[k]), options.stock[k] ? IntToStr(*options.stock[k]) : Tr("без счёта"),
                 IntToStr(reduced->used[k])});
    report.push_back(std::move(line));
    // The total sums the tiles laid, not those needed: a portal that needs 10 and gets 7 adds 7.
    total += reduced->used[k];
  }
  std::string summary = count_stock ? Tr("Всего плиток: %1, перенесено на другие порталы: %2",
                                         {IntToStr(total), IntToStr(reduced->moved)})
                                    : Tr("Всего плиток: %1", {IntToStr(total)});
  report.push_back(std::move(summary));

  // The tab may have taken another picture meanwhile; that one must not be overwritten with this result.
  if (!colours_.ReplacePicture(std::move(reduced->picture), revision))
    throw Error(Tr("Картинка на вкладке изменилась, пока уменьшались цвета: результат не применён, повторите"));
  {
    // The picture just put on the tab: the window holds its controls while the pass runs, so nothing else
    // has come between.
    MutexLock lock(report_mutex_);
    // A weak pointer, so that the report alone does not keep the bitmap in memory.
    reported_picture_ = colours_.ImageFire();
  }
  // Set after reported_picture_, so a view that reacts to the new lines and asks ReportFitsPicture
  // compares with the new picture.
  ReduceReport.SetLines(std::move(report));
  return true;
}

// An empty report fits any picture. If the reported bitmap is gone, lock() gives null, which does
// not match a picture on the tab.
bool ReductionTab::ReportFitsPicture() const {
  if (ReduceReport.Lines().empty()) return true;
  const std::shared_ptr<const Bitmap> now = colours_.ImageFire();
  MutexLock lock(report_mutex_);
  return reported_picture_.lock() == now;
}

}  // namespace rzk
