#!/usr/bin/env bash
# Prints which layer includes which, from the #include lines under src/:
#   from -> to  (number of #include lines)
# Run from anywhere in the tree: bash scripts/layer-graph.sh [SRC_DIR]
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
cd "$src"
for dir in */; do
  from="${dir%/}"
  grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' "$from" 2>/dev/null |
    sed -E 's/.*"([A-Za-z0-9_]+)\/$/\1/' |
    grep -vx "$from" |
    sed "s/^/$from -> /" || true
done | sort | uniq -c | awk '{ printf "%-8s -> %-8s (%d)\n", $2, $4, $1 }'
