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
# Of the window's options only the language means something to the headless job; rzk-cli takes it before
# the verb.
lang=()
while (($#)); do
  case $1 in
    --lang) lang=(--lang "${2:-}"); shift 2 || shift ;;
    --lang=*) lang=("$1"); shift ;;
    *) echo "start.sh: '$1' is for the window and is left out of the headless job" >&2; shift ;;
  esac
done
exec build/src/cli/rzk-cli "${lang[@]}" demo --out out/demo --profile data/profiles/demo.ini
