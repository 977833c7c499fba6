// Machine profile: parsing, loading into the settings and writing back, for tables up to the largest
// profile a file may name (kMaxPortalCount portals).
#include <benchmark/benchmark.h>

#include <string>

#include "machine/MotionSettings.h"
#include "machine/PinSettings.h"
#include "profile/MachineProfile.h"
#include "profile/ProfileLayout.h"

namespace rzk {
namespace {

// Goes through the same WriteMachineProfile that the save cases time, so the reading cases parse
// text in the writer's own layout. Motion and pin settings keep their defaults; only the portal
// table grows with `portals`.
std::string ProfileBytes(int portals) {
  MotionSettings motion;
  PinSettings pins;
  PortalTable table;
  table.SetPortalCount(portals);
  for (int row = 1; row <= portals; ++row) {
    table.Rows.SetCell(PortalTable::kNumberCol, row, std::to_string(row));
    // Adding the column number makes the three coordinates of a row differ: row 2 gets 20 plus the
    // column in each cell.
    for (int col : {PortalTable::kXCol, PortalTable::kYCol, PortalTable::kZCol})
      table.Rows.SetCell(col, row, std::to_string(row * 10 + col));
    table.Rows.SetCell(PortalTable::kLabelCol, row, "Портал " + std::to_string(row));
    table.SetPortalColor(row, RGBToColor(row, row * 3, row * 7));
  }
  PrivateProfile profile;
  WriteMachineProfile(profile, motion, pins, table);
  return profile.Serialize();
}

void BM_ParseProfile(benchmark::State& state) {
  const std::string bytes = ProfileBytes(static_cast<int>(state.range(0)));
  // The text is built before the loop, so the time covers the parse and the destruction of its
  // result, not the making of the input.
  for (auto _ : state) benchmark::DoNotOptimize(PrivateProfile::Parse(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseProfile)->Arg(6)->Arg(kMaxPortalCount);

void BM_LoadIntoSettings(benchmark::State& state) {
  const PrivateProfile profile = PrivateProfile::Parse(ProfileBytes(static_cast<int>(state.range(0))));
  MotionSettings motion;
  PinSettings pins;
  PortalTable table;
  for (auto _ : state) {
    // The same three objects are filled again on every pass, so from the second pass on this times
    // a load over settings that already hold these values.
    ReadMachineProfile(profile, motion, pins, table);
    benchmark::DoNotOptimize(table.PortalCount());
  }
}
BENCHMARK(BM_LoadIntoSettings)->Arg(6)->Arg(kMaxPortalCount);

void BM_WriteOverExisting(benchmark::State& state) {
  const PrivateProfile existing = PrivateProfile::Parse(ProfileBytes(static_cast<int>(state.range(0))));
  MotionSettings motion;
  PinSettings pins;
  PortalTable table;
  ReadMachineProfile(existing, motion, pins, table);
  for (auto _ : state) {
    // WriteMachineProfile changes the profile it is given, so each pass starts from a fresh copy;
    // the copy is part of the measured time.
    PrivateProfile profile = existing;
    WriteMachineProfile(profile, motion, pins, table);
    benchmark::DoNotOptimize(profile.Serialize());
  }
}
BENCHMARK(BM_WriteOverExisting)->Arg(6)->Arg(kMaxPortalCount);

// A hand-edited file that ends in a long run of blank lines: every key the save adds goes before them.
void BM_SaveBeforeTrailingBlankLines(benchmark::State& state) {
  std::string bytes = "[MechOptions]\r\nXd=0,1\r\n";
  // Even steps add a line holding one space and odd steps an empty one, so both kinds of blank
  // line are in the run.
  for (std::int64_t i = 0; i < state.range(0); ++i) bytes += (i % 2 ? "\r\n" : " \r\n");
  const PrivateProfile existing = PrivateProfile::Parse(bytes);
  MotionSettings motion;
  PinSettings pins;
  PortalTable table;
  for (auto _ : state) {
    // Without a fresh copy, the second pass would find the keys already added and time overwriting
    // instead of insertion.
    PrivateProfile profile = existing;
    WriteMachineProfile(profile, motion, pins, table);
    benchmark::DoNotOptimize(profile.Serialize());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveBeforeTrailingBlankLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A file of nothing but empty lines, as large as a profile may be.
void BM_ParseEmptyLines(benchmark::State& state) {
  const std::string bytes(static_cast<std::size_t>(state.range(0)), '\n');
  for (auto _ : state) benchmark::DoNotOptimize(PrivateProfile::Parse(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// 16 << 20 is 16777216, which is both the size in bytes and the number of line ends.
BENCHMARK(BM_ParseEmptyLines)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rzk
