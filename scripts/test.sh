#!/usr/bin/env bash
# Runs every test: a normal build, then the same suite under AddressSanitizer + UBSan, and the core suite under
# ThreadSanitizer built by clang with its thread-safety analysis; then each fuzz target of fuzz/ for 20 s. Warnings
# are errors in every build. The configurations are the presets of CMakePresets.json. Sets up what is missing
# first. The sanitizer stages leave out the demo-length runs (the whole demo matrix, under each locale too, and
# twenty kills of one run): the normal stage runs them, and under a sanitizer their length only repeats the passes
# that the shorter runs already take through the same code. The window and rzk-cli tests run under ru_RU.UTF-8 as
# well as C in the normal stage.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --packages-only
jobs=$(nproc)

run_suite() {  # preset, extra configure arguments...
  local preset=$1 start=$SECONDS
  shift
  echo "== $preset"
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -- -j"$jobs" | { grep -v -E '^\[[0-9]+/[0-9]+\]' || true; }
  echo "== $preset: built in $((SECONDS - start)) s"
  ctest --preset "$preset" -j"$jobs" -LE port
  echo "== $preset: built and tested in $((SECONDS - start)) s"
}

have_clang=$(command -v clang++ || true)
run_suite normal
# The real parallel-port drivers in a qemu guest (scripts/port-test.sh): the stage of the label "port".
echo "== port"
port_start=$SECONDS
ctest --preset normal -L port --verbose | { grep -E "port-test:|FAIL|guest:|tests passed|tests failed|Skipped" || true; }
echo "== port: $((SECONDS - port_start)) s"
run_suite asan
# The Qt libraries are not instrumented for threads, so the window tests stay out of this one.
if [ -n "$have_clang" ]; then
  run_suite tsan
else
  echo "== tsan with g++: clang++ is not installed, so no thread-safety analysis and no fuzzing"
  run_suite tsan -DCMAKE_CXX_COMPILER=g++
fi
# A short run on the seeds still catches a reader that crashes on a file like its own.
if [ -n "$have_clang" ]; then
  echo "== fuzz"
  fuzz_start=$SECONDS
  bash scripts/fuzz.sh 20
  echo "== fuzz: built and run in $((SECONDS - fuzz_start)) s"
else
  echo "== fuzz: skipped, clang++ is not installed (bash scripts/setup.sh installs it)"
fi
