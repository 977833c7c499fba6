#pragma once
// The work state of the chosen matrix: its ordered work elements and where the work cycle stands in them.
// The matrix choice (UI thread) sets it up; the laying and burning cycles advance it from the work thread;
// the window shows it. Everything here is safe to read and write from any thread.
//
// Work element k of a matrix of R rows of L elements is row k / L, column k % L; X advances with the row,
// Y with the column, and P is the portal number that supplies the element's tile.
#include <cstddef>
#include <memory>
#include <vector>

#include "base/Mutex.h"
#include "base/Observable.h"

namespace rzk {

struct WorkElement {
  double X = 0;  // mm
  double Y = 0;  // mm
  int P = 0;     // portal number
  bool operator==(const WorkElement&) const = default;
};

class WorkState {
 public:
  using Elements = std::vector<WorkElement>;

  // The work elements of the chosen matrix (empty before any choice). A snapshot: it stays valid and
  // unchanged for its holder even when a new matrix is chosen meanwhile, so a pass takes it once and reads
  // it without a lock.
  std::shared_ptr<const Elements> SelectedElements() const {
    MutexLock lock(mutex_);
    return elements_;
  }
  std::size_t ElementCount() const { return SelectedElements()->size(); }
  // Called by the matrix choice only.
  void SetSelectedElements(Elements elements) {
    auto fresh = std::make_shared<const Elements>(std::move(elements));
    MutexLock lock(mutex_);
    elements_ = std::move(fresh);
  }

  IntField ElementIndex{0};  // index into SelectedElements; the cycle may push it past the end
  BoolField ElementDone{false};
  BoolField TilePicked{false};
  BoolField TilePlaced{false};

  // True from the start of a run until its work thread has ended (a paused run is still a run). Set by run
  // control; while it is true the project and the matrix choice refuse to change what the cycle reads.
  BoolField RunActive{false};

 private:
  mutable Mutex mutex_;
  std::shared_ptr<const Elements> elements_ GUARDED_BY(mutex_) = std::make_shared<const Elements>();
};

}  // namespace rzk
