#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (preset "fuzz": libFuzzer, AddressSanitizer, UBSan) and runs each
# for SECONDS (default 60) on its seeds and dictionary. New inputs go to build-fuzz/corpus/, inputs that
# break a target to build-fuzz/artifacts/. Prints one line per target and fails when any target failed.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      e.g.  bash scripts/fuzz.sh 600 bmp project
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(bmp jpeg project profile number_text)
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (bash scripts/setup.sh installs it)" >&2
  exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j"$(nproc)" | { grep -v -E '^\[[0-9]+/[0-9]+\]' || true; }

# The conformance pictures are seeds where they stand: they are not ours to copy into the tree.
testdata=../shared/testdata
declare -A seeds_of=(
  [bmp]="$testdata/bmpsuite/g $testdata/bmpsuite/q $testdata/bmpsuite/b"
  [jpeg]="$testdata/jpeg/libjpeg-turbo $testdata/jpeg/jpeg-decoder/reftest $testdata/jpeg/jpeg-decoder/crashtest"
)

failed=()
for target in "${targets[@]}"; do
  seeds=()
  for dir in fuzz/corpus/"$target" ${seeds_of[$target]:-}; do [ -d "$dir" ] && seeds+=("$dir"); done
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  log=build-fuzz/fuzz-$target.log
  mkdir -p "$corpus" "$artifacts"
  # A unit that takes 10 s is a hang as far as a reader is concerned.
  if build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict=fuzz/dict/"$target".dict -artifact_prefix="$artifacts"/ "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed+=("$target")
  fi
  # The last status line carries the coverage (cov: edges, ft: features); the final stats the speed.
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  printf 'fuzz %-12s %-6s %s s, %s runs, %s exec/s, cov %s, ft %s, corpus %s\n' "$target" "$status" "$seconds" \
    "$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")" \
    "$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")" \
    "$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")" "$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")" \
    "$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")"
  [ "$status" = ok ] || tail -40 "$log"
done
if ((${#failed[@]})); then
  echo "fuzz: ${failed[*]} failed; the inputs are in build-fuzz/artifacts/, the logs in build-fuzz/fuzz-*.log" >&2
  exit 1
fi
