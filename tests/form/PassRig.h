#pragma once
// The cycles on their own: WorkCycle driven pass by pass on the test thread, with a run thread that only
// records what the passes asked of it.
#include <atomic>

#include "WorkRig.h"
#include "form/OperatorNotice.h"
#include "project/WorkCycle.h"
#include "project/WorkProgress.h"

namespace rzk::testing {

class RecordingRunThread : public RunThread {
 public:
  void PauseRun() override { ++pauses; }
  void EndRun() override { ++ends; }
  std::atomic<int> pauses{0};
  std::atomic<int> ends{0};
};

class PassRig : public WorkBench {
 public:
  explicit PassRig(const BenchSetup& setup = {}) : WorkBench(setup) {}

  // Laying or burning passes until one asks to end the run; returns the passes made. A box is closed at once.
  int RunToEnd(bool burn, int bound = 2000000) {
    int passes = 0;
    while (thread.ends == 0 && passes < bound) {
      burn ? cycle.FireWorkPass() : cycle.MatrixWorkPass();
      ++passes;
    }
    EXPECT_LT(passes, bound) << "the run never ended";
    return passes;
  }
  // Passes until `done` holds; returns the passes made.
  int PassesUntil(bool burn, const std::function<bool()>& done, int bound = 2000000) {
    int passes = 0;
    while (!done() && passes < bound) {
      burn ? cycle.FireWorkPass() : cycle.MatrixWorkPass();
      ++passes;
    }
    EXPECT_LT(passes, bound) << "the condition never held";
    return passes;
  }
  std::vector<std::size_t> MarkedIndices() const {
    std::vector<std::size_t> indices;
    for (const WorkMark& mark : progress.Marks()) indices.push_back(mark.index);
    return indices;
  }

  RecordingRunThread thread;
  WorkLabels labels;
  OperatorNotice notice;
  WorkProgress progress;
  WorkCycle cycle{motion, portals, tab, labels, notice, progress, thread};
};

}  // namespace rzk::testing
