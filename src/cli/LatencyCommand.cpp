// rzk-cli latency: how steadily this PC steps, as the operator checks it before choosing PulseUs.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "cli/Command.h"
#include "form/LatencyProbe.h"

namespace rzk::cli {
namespace {

// An absent option yields the fallback unchecked. The test is written !(value > 0) rather than
// value <= 0 so that a NaN is refused along with zero and negatives.
double DecimalOption(std::vector<std::string>& args, const std::string& name, double fallback) {
  const std::optional<std::string> text = TakeOption(args, name);
  if (!text) return fallback;
  double value = 0;
  if (!TryStrToFloat(DecimalArgument(*text), value) || !(value > 0))
    throw UsageError(name + " takes a number above 0, not '" + *text + "'");
  return value;
}

int RunLatency(std::vector<std::string>& args) {
  LatencyRequest request;
  // The request's own initial value serves as the fallback, so without the option LatencyRequest
  // decides the default.
  request.pulse_us = DecimalOption(args, "--pulse-us", request.pulse_us);
  request.seconds = DecimalOption(args, "--seconds", request.seconds);
  request.realtime = TakeFlag(args, "--realtime");
  // Has to follow the last option taken: whatever is still in args here counts as a usage error.
  ExpectNoMore(args);
  // On a terminal the figures are redrawn in place; to a file or a pipe, a line each second.
  const bool redraw = isatty(STDOUT_FILENO) != 0;
  // Flushed so that the heading is visible before the measurement, which takes seconds, begins.
  std::cout << Tr("Проверка задержек: импульс %1 мкс, %2 с%3",
                  {FloatToStr(request.pulse_us), FloatToStr(request.seconds),
                   request.realtime ? Tr(", реальное время") : std::string()})
            << "\n"
            << std::flush;
  const LatencyReport report = MeasureLatency(
      request,
      [redraw](const LatencyReport& now) {
        // \r goes back to the first column and \033[K erases to the end of the line, so a shorter
        // line leaves no tail of a longer one. Without a newline the flush is what makes the
        // figures appear.
        std::cout << (redraw ? "\r\033[K" : "") << LatencyFiguresLine(now) << (redraw ? "" : "\n") << std::flush;
        return true;
      },
      redraw ? 0.5 : 1.0);
  // On a terminal the final figures overwrite the last live ones; in a file they are one more
  // line.
  std::cout << (redraw ? "\r\033[K" : "") << LatencyFiguresLine(report) << "\n";
  for (const std::string& notice : report.notices) std::cerr << notice << "\n";
  for (const std::string& line : LatencyVerdictLines(report)) std::cout << line << "\n";
  // A script can tell from exit code 1 that no held pulse was reported.
  return report.held_pulse_us ? 0 : 1;
}

// The defaults 50 and 10 are plain text here and must be kept in step with LatencyRequest.
const CommandRegistration kLatency{
    {"latency",
     "latency [--pulse-us N] [--seconds S] [--realtime]",
     "step a simulated axis at a pulse of N us (default 50) for S seconds (default 10) with the real stepping "
     "thread; print live the median, p99, p99.9 and longest gap between step edges and the steal time, and at "
     "the end the shortest PulseUs this PC holds: its p99.9 gap at most 25% above the pulse and its longest gap "
     "at most 3 pulses (never shorter than the pulse tested)",
     &RunLatency,
     {{"--pulse-us", "N", "the step pulse to test, in microseconds, a decimal; default 50"},
      {"--seconds", "S", "how long to step, in seconds, a decimal; default 10"},
      {"--realtime", "",
       "ask the system for real-time scheduling of the stepping thread, as a run with "
       "--realtime does"}},
     "latency --pulse-us 40 --seconds 5 --realtime"}};

}  // namespace
}  // namespace rzk::cli
