#!/usr/bin/env bash
# The first command of a new user: set up, build and start RZK on the simulated machine with the demo profile.
# Without a display it says so and plays the same job headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
PROFILE=data/profiles/demo.ini
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ARGS=(--port sim)
  [ -f "$PROFILE" ] && ARGS+=(--profile "$PROFILE")
  exec build/src/app/rzk "${ARGS[@]}" "$@"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing the demo job headless with rzk-cli."
exec build/src/cli/rzk-cli demo --out out/demo "$@"
