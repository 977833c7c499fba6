#!/usr/bin/env bash
# Builds the Debian package of BUILD_DIR, unpacks it into a fresh root as dpkg would install it, and runs the
# unpacked programs from there: they must find their data inside that root, not in the checkout.
# Usage: InstalledPackage.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/rzk-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Packed twice at one time stamp, the same bytes: nothing of the moment of packing goes in.
export SOURCE_DATE_EPOCH=1767225600
for out in out again; do
  (cd "$build" && cpack -G DEB -B "$work/$out" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
  sleep 1
done
debs=("$work"/out/rzk_*.deb)
[ -f "${debs[0]}" ] || fail "no rzk_*.deb from cpack"
deb=${debs[0]}
cmp "$deb" "$work/again/$(basename "$deb")" || fail "two packings of one build differ"

# The package names its libraries as Debian packages, Qt's among them.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 libjpeg62-turbo liblcms2-2 libpugixml1v5; do
  [[ ",$depends" == *", $package "* || ",$depends" == *",$package "* ]] || fail "Depends lacks $package: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/rzk usr/bin/rzk-cli usr/share/rzk/profiles/demo.ini usr/share/rzk/translations/rzk_en.ts \
  usr/share/applications/rzk.desktop \
  usr/share/icons/hicolor/scalable/apps/rzk.svg usr/share/icons/hicolor/48x48/apps/rzk.png \
  usr/share/man/man1/rzk-cli.1.gz usr/share/man/man1/rzk.1.gz usr/share/doc/rzk/copyright \
  usr/share/doc/rzk/changelog.gz; do
  [ -s "$root/$file" ] || fail "the package holds no $file"
done
for page in rzk rzk-cli; do
  for section in OPTIONS EXAMPLES '"EXIT STATUS"' FILES ENVIRONMENT '"SEE ALSO"'; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -qxF ".SH $section" || fail "man $page has no $section"
  done
done
# Debian's package checks, where they are installed: no error or warning of lintian (its informational
# tags are left to the reader), a menu entry and an AppStream file that their validators accept.
if command -v lintian >/dev/null; then
  said=$(lintian --allow-root "$deb" 2>&1) || fail "lintian: $said"
  ! grep -E '^[EW]: ' <<<"$said" || fail "lintian found the errors or warnings above"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/rzk.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.rzkproject.rzk.metainfo.xml" >"$work/appstream.log" ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
fi

# The licence in Debian's machine-readable form, and a changelog that gzip reads.
grep -qx 'License: GPL-3+' "$root/usr/share/doc/rzk/copyright" || fail "the copyright names no GPL-3+"
zcat "$root/usr/share/doc/rzk/changelog.gz" | head -1 | grep -q '^rzk (' || fail "the changelog does not read"
grep -q '^Exec=rzk$' "$root/usr/share/applications/rzk.desktop" || fail "the menu entry starts no rzk"

# Far from the checkout, so that nothing but the unpacked root can hold the data.
cd "$work"
version=$("$root/usr/bin/rzk-cli" --version)
[[ "$version" == "rzk-cli "[0-9]* ]] || fail "rzk-cli --version said: $version"
# The window's --version and --help print without a display, as over ssh.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
window_version=$("${headless[@]}" "$root/usr/bin/rzk" --version 2>&1) || fail "rzk --version failed: $window_version"
[[ "$window_version" == *[0-9].[0-9]* ]] || fail "rzk --version said: $window_version"
window_help=$("${headless[@]}" "$root/usr/bin/rzk" --help 2>&1) || fail "rzk --help failed: $window_help"
[[ "$window_help" == *--profile* ]] || fail "rzk --help said: $window_help"
# Under English the help names the window's captions in English, from the installed table.
english_help=$("${headless[@]}" "$root/usr/bin/rzk" --lang en --help 2>&1) || fail "rzk --lang en --help failed"
[[ "$english_help" == *'"Colours"'* && "$english_help" != *Цвета* ]] || fail "rzk --lang en --help said: $english_help"

# In English, whose texts also come from the root's data folder.
"$root/usr/bin/rzk-cli" --lang en demo --out "$work/demo" >"$work/demo.log" 2>&1 ||
  { cat "$work/demo.log"; fail "rzk-cli demo"; }
grep -qxF "Machine profile: $root/usr/share/rzk/profiles/demo.ini" "$work/demo.log" ||
  { cat "$work/demo.log"; fail "the demo did not take the unpacked root's profile and English texts"; }
for file in demo.rzk picture.bmp reduced.bmp laid.bmp summary.txt; do
  [ -s "$work/demo/$file" ] || fail "the demo wrote no $file"
done
echo "installed package: $deb ($(stat -c %s "$deb") bytes), $version, demo laid into $work/demo"
