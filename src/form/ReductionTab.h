#pragma once
// The panel "Цвета плиток" of the colours tab: reduces the picture of ImageFire to the tile colours of the
// portal table in one pass (TileReduction.h), with a choice of how colours are compared and of dithering,
// and optionally within the stock each portal holds (the stock column of Rows). The reduced picture
// replaces the one on the tab as a merge would, so "Получить палитру" and everything after it work on it
// as on any picture. `ReduceReport` then tells per portal how many tiles the picture needs and, with the
// stock counted, how many the portal holds and how many it gets.
//
// Thread-safety: every member may be used from any thread; ReducePictureToTiles runs one at a time and may
// run on a worker thread (its progress callback runs there).
#include <memory>
#include <string>
#include <vector>

#include "base/ItemList.h"
#include "base/Mutex.h"
#include "base/Observable.h"
#include "base/TextLines.h"
#include "form/ColoursTab.h"
#include "imaging/PassProgress.h"
#include "imaging/TileReduction.h"
#include "profile/PortalTable.h"

namespace rzk {

class ReductionTab {
 public:
  // `colours` and `portals` must outlive the panel.
  ReductionTab(ColoursTab& colours, const PortalTable& portals);

  // "Сравнение цветов": the metric captions (ColourScience.h), CIEDE2000 chosen.
  ItemList ReduceMetric;
  // "Смешение": the dithering captions (TileReduction.h), kBestDithering chosen.
  ItemList ReduceDither;
  // "Учитывать запас плиток".
  BoolField ReduceStock{false};
  // The outcome of the last reduction, one line per portal and a total; replaced by each reduction.
  TextLines ReduceReport;

  // The options the controls stand for. Throws Error when a box holds no known choice.
  TileReductionOptions Options() const;
  // Choose the entry of ReduceMetric or ReduceDither that stands for the option, whatever its caption reads.
  void ChooseMetric(ColourMetric metric);
  void ChooseDithering(Dithering dithering);

  // "Уменьшить до цветов плиток": reduces the picture of ImageFire to PortalColors and puts the 24-bit result
  // on the tab (ColoursTab::ReplacePicture), keeping the view size and file name. Throws Error, changing
  // nothing, when there is no picture, no portal, a stock cell that is not a whole number (with ReduceStock
  // set), too few tiles for the picture, or when the picture on the tab changed while the reduction ran.
  // Returns false, changing nothing, when `progress` cancels.
  bool ReducePictureToTiles(const ProgressCallback& progress = {});

  // False while ReduceReport tells of another picture than the one on the tab: an undo took the reduced
  // picture back (a redo brings it, and the report with it, again), or another picture came since.
  bool ReportFitsPicture() const;
  // The fields that change with every change that can turn ReportFitsPicture; a view asks again after them.
  std::vector<const Observable*> ReportSources() const { return {&ReduceReport, &colours_.ImageFireRevision}; }

 private:
  ColoursTab& colours_;
  const PortalTable& portals_;
  Mutex operation_mutex_;
  mutable Mutex report_mutex_;
  // The reduced picture ReduceReport counts the tiles of: the picture itself, which an undo and its redo
  // take away and bring back.
  std::weak_ptr<const Bitmap> reported_picture_ GUARDED_BY(report_mutex_);
};

}  // namespace rzk
