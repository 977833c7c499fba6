#!/usr/bin/env bash
# Tile-colour reduction side by side: rzk-cli image reduce (every dithering) against ImageMagick's
# `convert -dither FloydSteinberg -remap` and pngquant's `--map`, on the same pictures and the same tile
# colours, in one run. Every result is scored by rzk_reduction_tool: the mean CIEDE2000 between the original
# and the result, both blurred with a Gaussian of sigma 2 px in linear light (lower is better). Times are
# whole program runs (reading and writing the files included), the best of three: on one processor (pinned
# with taskset, ImageMagick told to use one thread) the processor time the run took, user and system (on a
# shared machine the wall clock of a pinned run also counts the others' turns); on all processors the wall
# clock.
#
# Pictures: the park photo of the JPEG conformance files stretched to 1000 x 1000 and 4000 x 3000. Tiles:
# the six portals of data/profiles/demo.ini, and a set of sixteen. rzk-cli and convert read the BMP,
# pngquant (which reads only PNG) the same picture as PNG.
#
# Usage: bench/reduction_compare.sh [BUILD_DIR]     (default: build; needs rzk-cli and rzk_reduction_tool
# built there, and convert and pngquant on the path). Prints a Markdown table. RZK_COMPARE_SIZES picks
# other sizes ("1000x1000" for a quick look).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
cli=$build/src/cli/rzk-cli
tool=$build/bench/rzk_reduction_tool
convert=$(command -v convert-im6.q16 || command -v convert)
pngquant=$(command -v pngquant)
for program in "$cli" "$tool" "$convert" "$pngquant" /usr/bin/time; do
  [ -x "$program" ] || { echo "missing: $program" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The first processor this shell may run on.
one=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')

# Best of three runs of the command, in seconds: `wall` the wall clock, `cpu` user plus system time.
best_of_three() {
  local what=$1 best=""
  shift
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" > /dev/null 2>&1
    best=$(awk -v what="$what" -v b="$best" '{ t = what == "wall" ? $1 : $2 + $3 }
      END { if (b == "" || t < b) b = t; printf "%.3f", b }' "$work/time")
  done
  echo "$best"
}

# A profile like the demo's with the sixteen tile colours as its portals.
sixteen_profile() {
  awk -v colours="$("$tool" colours sixteen | tr '\n' ';')" '
    BEGIN { RS = "\r\n"; ORS = "\r\n"; n = split(colours, c, ";") - 1 }
    /^\[Portals\]/ {
      print; print "PortalCount=" n
      for (i = 1; i <= n; i++) {
        split(c[i], rgb, " ")
        print "P" i "N=" i; print "P" i "X=" (20 + 40 * (i - 1)); print "P" i "Y=380"; print "P" i "Z=3"
        print "P" i "R=" rgb[1]; print "P" i "G=" rgb[2]; print "P" i "B=" rgb[3]; print "P" i "I="
      }
      skipping = 1; next
    }
    /^\[/ { skipping = 0 }
    !skipping { print }' "$here/data/profiles/demo.ini" > "$work/sixteen.ini"
}
sixteen_profile
"$tool" tiles six "$work/six.bmp"
"$tool" tiles sixteen "$work/sixteen.bmp"
"$convert" "$work/six.bmp" "$work/six.png"
"$convert" "$work/sixteen.bmp" "$work/sixteen.png"

echo "| picture | tiles | method | blurred ΔE00 | 1 core: processor time (s) | all cores: wall time (s) |"
echo "|---|---|---|---|---|---|"
for size in ${RZK_COMPARE_SIZES:-1000x1000 4000x3000}; do
  photo=$work/photo-$size.bmp
  "$tool" photo "${size%x*}" "${size#*x}" "$photo"
  "$convert" "$photo" "$work/photo-$size.png"
  for tiles in six sixteen; do
    if [ "$tiles" = six ]; then profile=$here/data/profiles/demo.ini; else profile=$work/sixteen.ini; fi
    out=$work/out.bmp
    for dither in none fs ordered fs-linear; do
      run=("$cli" image reduce "$photo" --profile "$profile" --dither "$dither" -o "$out")
      t1=$(best_of_three cpu taskset -c "$one" "${run[@]}")
      tn=$(best_of_three wall "${run[@]}")
      echo "| $size | $tiles | RZK $dither | $("$tool" score "$photo" "$out") | $t1 | $tn |"
    done
    run=("$convert" "$photo" -dither FloydSteinberg -remap "$work/$tiles.png" -type TrueColor "BMP3:$out")
    t1=$(best_of_three cpu env MAGICK_THREAD_LIMIT=1 taskset -c "$one" "${run[@]}")
    tn=$(best_of_three wall "${run[@]}")
    echo "| $size | $tiles | ImageMagick FS remap | $("$tool" score "$photo" "$out") | $t1 | $tn |"
    run=("$pngquant" --map "$work/$tiles.png" --force --output "$work/out.png" "$work/photo-$size.png")
    t1=$(best_of_three cpu taskset -c "$one" "${run[@]}")
    tn=$(best_of_three wall "${run[@]}")
    "$convert" "$work/out.png" -type TrueColor "BMP3:$out"
    echo "| $size | $tiles | pngquant --map | $("$tool" score "$photo" "$out") | $t1 | $tn |"
  done
done
