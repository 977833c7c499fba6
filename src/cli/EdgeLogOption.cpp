/*
 * Ties the edge log option to a controller: the path taken from the arguments opens a log on its
 * simulator, and that log's pointer, null when nothing is recorded, decides whether cycles waits
 * are timed.
 */
#include "cli/EdgeLogOption.h"

#include <algorithm>

#include "base/NumberText.h"
#include "cli/Command.h"
#include "form/BusyWaitRate.h"
#include "machine/PassPacer.h"
#include "sim/SimulatedPort.h"

namespace rzk::cli {

Option EdgeLogOption() {
  return {"--edge-log", "FILE",
          "write every port write of the simulated machine into FILE, a line each: the simulated time in "
          "nanoseconds, data or control, the register's new byte in hex; simulated port only"};
}

std::optional<std::string> TakeEdgeLog(std::vector<std::string>& args, std::string_view port) {
  std::optional<std::string> path = TakeOption(args, "--edge-log");
  if (path && !IsSimulatedPortSpec(port)) throw UsageError("--edge-log records the simulated port only (--port sim)");
  return path;
}

std::unique_ptr<EdgeLogFile> StartEdgeLog(const std::optional<std::string>& path, Controller& controller) {
  // Null is a normal result here, which TimeCyclesWaits accepts as "no log".
  if (!path || !controller.Simulator()) return nullptr;
  return std::make_unique<EdgeLogFile>(*path, *controller.Simulator());
}

void TimeCyclesWaits(const EdgeLogFile* log, Controller& controller, const std::string& time_sleep) {
  if (!log || controller.motion.Pacer.Form() != PaceForm::Cycles) return;
  // Anything below -1 counts as -1, so the count never goes negative: -5 gives 0, 0 gives 1, 100
  // gives 101. Adding 1LL widens first, so the largest int cannot overflow.
  const long long iterations = std::max(StrToInt(time_sleep), -1) + 1LL;
  // Iterations divided by iterations per microsecond give microseconds: 101 at a rate of 50 is
  // 2.02.
  controller.motion.Pacer.SetCyclesWaitUs(static_cast<double>(iterations) / MeasureBusyWaitIterationsPerMicrosecond());
}

}  // namespace rzk::cli
