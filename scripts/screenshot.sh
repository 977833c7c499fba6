#!/usr/bin/env bash
# Takes a screenshot of the started window under a private Xvfb: docs/screenshot.png.
# Usage: scripts/screenshot.sh [OUT.png] [rzk arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
shift || true
mkdir -p "$(dirname "$out")"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $rzk $xvfb 2>/dev/null || true' EXIT
sleep 1
profile=()
[ -f data/profiles/demo.ini ] && profile=(--profile data/profiles/demo.ini)
DISPLAY=$display build/src/app/rzk --port sim "${profile[@]}" "$@" >/dev/null 2>&1 &
rzk=$!
sleep "${RZK_SCREENSHOT_WAIT:-3}"
DISPLAY=$display import -window root -crop 900x660+0+0 "$out"
echo "$out"
