#!/usr/bin/env bash
# The first command of a new user: set up, build and start RZK on the simulated machine with the demo profile
# and the demo project ready on the project tab, so that one press of "Старт" lays its first matrix.
# Without a display it says so and plays the same job headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/app/rzk --port sim --profile data/profiles/demo.ini --demo out/demo "$@"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing the demo job headless with rzk-cli."
exec build/src/cli/rzk-cli demo --out out/demo --profile data/profiles/demo.ini "$@"
