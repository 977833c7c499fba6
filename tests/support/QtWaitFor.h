#pragma once
// Window tests wait with the event loop running: queued signals from a worker thread reach their widgets only
// there. The same poll and bound as Eventually.
#include <QTest>
#include <functional>

#include "support/Eventually.h"

namespace rzk::testing {

inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = kWaitBound) {
  return Eventually(condition, [] { QTest::qWait(1); }, bound);
}

}  // namespace rzk::testing
