#pragma once
// Manual motion (the jog buttons, the counted moves, auto-calibration) is refused while the machine works a
// project: the head belongs to the work cycle then, and one jog step would put every later tile off its place.
// The controller ties the guard to its run flag once, before any worker starts; unbound, nothing is refused.
//
// Thread-safe: Check may be called from any thread; Bind belongs to start-up.
#include <atomic>
#include <string>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/Observable.h"

namespace rzk {

class ManualMotionGuard {
 public:
  // While `busy` is true every Check throws Error(`reason`). `busy` must outlive the guard's use.
  void Bind(const BoolField& busy, std::string reason) {
    reason_ = std::move(reason);
    busy_.store(&busy);
  }
  // True while the bound flag is true.
  bool Refuses() const {
    const BoolField* busy = busy_.load();
    return busy && busy->Get();
  }
  // The bound flag, for a view that greys out the manual controls while it is true; null before Bind.
  const BoolField* BusyFlag() const { return busy_.load(); }
  // Throws Error with the reason, in the language in use, while the bound flag is true.
  void Check() const {
    if (Refuses()) throw Error(Translated(reason_));
  }

 private:
  std::string reason_;  // written before busy_ is published
  std::atomic<const BoolField*> busy_{nullptr};
};

}  // namespace rzk
