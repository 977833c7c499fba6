#!/usr/bin/env bash
# Prints which layer includes which, from the #include lines under src/:
#   from -> to  (number of #include lines)
# The layers' order is the top CMakeLists' (RZK_CORE_LAYERS, then cli and app side by side): an arrow that
# points up that order, or across from cli to app, is marked "UP" and makes the script exit with 1.
# Run from anywhere in the tree: bash scripts/layer-graph.sh [SRC_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="${1:-$root/src}"
layers="$(sed -nE 's/^set\(RZK_CORE_LAYERS ([^)]*)\)/\1/p' "$root/CMakeLists.txt")"
cd "$src"
for dir in */; do
  from="${dir%/}"
  grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' "$from" 2>/dev/null |
    sed -E 's/.*"([A-Za-z0-9_]+)\/$/\1/' |
    grep -vx "$from" |
    sed "s/^/$from -> /" || true
done | sort | uniq -c | awk -v layers="$layers cli app" '
  BEGIN {
    n = split(layers, order, " ")
    for (k = 1; k <= n; ++k) rank[order[k]] = k
    rank["app"] = rank["cli"]  # two views side by side: neither includes the other
  }
  {
    up = ($2 in rank) && ($4 in rank) && rank[$4] >= rank[$2]
    printf "%-8s -> %-8s (%d)%s\n", $2, $4, $1, up ? "  UP" : ""
    if (up) broken = 1
  }
  END { exit broken }'
