#!/usr/bin/env bash
# Installs what RZK needs to build, test and run (Debian packages), then builds it into build/.
# Run as root (or with sudo available). Quiet and quick when everything is already there. With --packages-only
# it stops after the packages (the test command builds its own configurations).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libjpeg62-turbo-dev libpugixml-dev liblcms2-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick locales
  dpkg-dev help2man librsvg2-bin qt6-tools-dev qt6-l10n-tools
  lintian desktop-file-utils appstream
  qemu-system-x86 busybox-static cpio
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Two comma locales: the tests run rzk-cli under them, as an operator with a Russian or German system would.
LOCALES=(ru_RU.UTF-8 de_DE.UTF-8)
for wanted in "${LOCALES[@]}"; do
  if ! locale -a 2>/dev/null | grep -qi "^${wanted%%.*}\.utf-\?8$"; then
    SUDO=""
    [ "$(id -u)" = 0 ] || SUDO="sudo"
    $SUDO sed -i "s/^# *\(${wanted} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${wanted} UTF-8" /etc/locale.gen || echo "${wanted} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    need_locale_gen=1
  fi
done
if [ -n "${need_locale_gen:-}" ]; then
  echo "setup: generating ${LOCALES[*]}"
  $SUDO locale-gen >/dev/null
fi

[ "${1:-}" = --packages-only ] && exit 0

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -- -j"$(nproc)" | grep -v -E '^\[[0-9]+/[0-9]+\]' || true
test -x "$BUILD_DIR/src/cli/rzk-cli"
