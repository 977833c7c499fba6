// rzk-cli latency through the real program: the figures while it runs and at the end, the verdict with its
// rule, and the options it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixtures.h"
#include "CliRunner.h"

namespace rzk::testing {
namespace {

TEST(CliLatency, PrintsTheFiguresAndTheShortestPulseHeld) {
  const CliResult result = RunCli({"latency", "--pulse-us", "120", "--seconds", "1.2"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_GE(lines.size(), 5u) << result.out;
  // The time as the machine writes decimals, whichever separator it was given with.
  EXPECT_TRUE(lines[0] == "Проверка задержек: импульс 120 мкс, 1,2 с" ||
              lines[0] == "Проверка задержек: импульс 120 мкс, 1.2 с")
      << lines[0];
  // Not a terminal: a plain line a second (one here) and the last figures, no redrawing.
  EXPECT_EQ(result.out.find('\r'), std::string::npos);
  std::size_t figures = 0;
  for (const std::string& line : lines)
    if (line.find("промежутков") != std::string::npos && line.find("медиана") != std::string::npos &&
        line.find("p99,9") != std::string::npos && line.find("максимум") != std::string::npos &&
        line.find("steal") != std::string::npos)
      ++figures;
  EXPECT_EQ(figures, 2u) << result.out;
  // The verdict names its number and its rule; it is never below the pulse tested.
  const std::string verdict = "Самый короткий PulseUs, который держит этот ПК: ";
  const std::size_t at = result.out.find(verdict);
  ASSERT_NE(at, std::string::npos) << result.out;
  EXPECT_GE(std::stoi(result.out.substr(at + verdict.size())), 120);
  EXPECT_NE(
      result.out.find("(правило: p99,9 промежутков не больше импульса + 25 %, самый длинный не больше 3 импульсов; "
                      "измерено при импульсе 120 мкс)"),
      std::string::npos)
      << result.out;
}

TEST(CliLatency, RefusesOptionsThatAreNoLength) {
  const std::vector<std::vector<std::string>> cases = {
      {"latency", "--pulse-us", "0"}, {"latency", "--pulse-us", "abc"},
      {"latency", "--seconds", "-1"}, {"latency", "--seconds"},
      {"latency", "extra"},
  };
  for (const std::vector<std::string>& args : cases) {
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exit_code, 2) << args.back();
    EXPECT_NE(result.err.find("Usage: rzk-cli latency"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace rzk::testing
