// The text<->number conversions: every grid cell, edit and project attribute goes through them.
#include <benchmark/benchmark.h>

#include "base/NumberText.h"

namespace {

void BM_FloatToStr(benchmark::State& state) {
  double value = 0.05;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rzk::FloatToStr(value));
    value += 0.05;
  }
}
BENCHMARK(BM_FloatToStr);

void BM_StrToFloat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rzk::StrToFloat("123.456"));
}
BENCHMARK(BM_StrToFloat);

void BM_StrToInt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rzk::StrToInt(" 12345"));
}
BENCHMARK(BM_StrToInt);

}  // namespace
