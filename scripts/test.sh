#!/usr/bin/env bash
# Runs every test: a normal build, then the same suite under AddressSanitizer + UBSan, and the core suite
# under ThreadSanitizer built by clang with its thread-safety analysis. Warnings are errors in all of them.
# The configurations are the presets of CMakePresets.json. Sets up what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --packages-only
jobs=$(nproc)

run_suite() {  # preset
  echo "== $1"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -- -j"$jobs" | { grep -v -E '^\[[0-9]+/[0-9]+\]' || true; }
  ctest --preset "$1" -j"$jobs"
}

run_suite normal
run_suite asan
# The Qt libraries are not instrumented for threads, so the window tests stay out of this one.
run_suite tsan
