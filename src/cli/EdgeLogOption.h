#pragma once
// --edge-log FILE of the verbs that drive the simulated machine (run, demo, jog, calibrate): the simulator's
// record of every port write (sim/EdgeLog.h) goes into FILE when the verb has done its moving.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Command.h"
#include "form/Controller.h"
#include "sim/EdgeLog.h"

namespace rzk::cli {

// The line of --edge-log in a verb's option table.
Option EdgeLogOption();

// Takes "--edge-log FILE" from `args`. UsageError when it is given with a port other than the simulated one
// (only the simulator sees its own time).
std::optional<std::string> TakeEdgeLog(std::vector<std::string>& args, std::string_view port = "sim");

// Starts recording on `controller`'s simulated machine when `path` is set; call it before the controller's
// Start, so that the log has the presence test's writes too. Throws Error when the file cannot be written.
std::unique_ptr<EdgeLogFile> StartEdgeLog(const std::optional<std::string>& path, Controller& controller);

// With the edge log on, each wait of the cycles form counts as `time_sleep` + 1 iterations of the busy-wait
// loop at the rate measured on this processor (the passes' simulated time is otherwise not known in that
// form). Nothing changes for the paced forms, which have their own time.
void TimeCyclesWaits(const EdgeLogFile* log, Controller& controller, const std::string& time_sleep);

}  // namespace rzk::cli
