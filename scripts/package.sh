#!/usr/bin/env bash
# Builds the Debian package of RZK into build/ (CPack): rzk and rzk-cli in /usr/bin, the demo profile in
# /usr/share/rzk, the menu entry with its icons and the manual page of rzk-cli. Sets up what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --packages-only
# One commit, one package: every time stamp (the files' in the package, the manual pages' date) is the
# commit's own.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -- -j"$(nproc)" | { grep -v -E '^\[[0-9]+/[0-9]+\]' || true; }
(cd build && cpack -G DEB 2>&1 | grep 'package:')
