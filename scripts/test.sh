#!/usr/bin/env bash
# Runs every test: a normal build, then the same suite under AddressSanitizer + UBSan, and the core suite
# under ThreadSanitizer. Sets up what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_suite() {  # build-dir, extra cmake args...
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -- -j"$jobs" | grep -v -E '^\[[0-9]+/[0-9]+\]' || true
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_suite build
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DRZK_SANITIZE=address,undefined -DRZK_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
# The Qt libraries are not instrumented for threads, so the window tests stay out of this one.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  run_suite build-tsan -DRZK_SANITIZE=thread -DRZK_BUILD_BENCH=OFF -DRZK_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
