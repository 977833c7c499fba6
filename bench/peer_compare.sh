#!/usr/bin/env bash
# RZK side by side with its peers: each measure is a whole run of rzk-cli beside the program that does the same
# job on the same file, run in turns (RZK first in odd rounds, the peer first in even ones, so that a busy host
# slows both alike), seven rounds, on the processors given. Prints a Markdown table: the median wall time of
# each, their ratio RZK / peer (below 1: RZK is faster) and the peak memory (largest resident set of the
# seven runs).
#
# The pictures are made here: a 4000 x 3000 plasma fractal of a fixed seed (12 megapixels, a few million
# colours, like a phone photo) and ImageMagick's rose. The measure "copy" is the floor of every filter: the
# same read and write with nothing done in between (pixelate 1 x 1 rewrites the bytes it read).
#
# Needs ImageMagick (Debian package imagemagick: `sudo apt-get install imagemagick`; run as root the script
# installs it itself), for the project rows xmllint (libxml2-utils), and rzk-cli built in BUILD_DIR. Not run
# by the tests.
#
# Usage: bench/peer_compare.sh [BUILD_DIR]        (default: build)
#   RZK_PEER_CORES=0,1   the processors to run on (default: those this shell may use); the "one core" rows
#                        take the first of them, and ImageMagick gets as many threads as there are processors
#   RZK_PEER_GROUPS="imaging project"   which groups of rows to run
#   RZK_PEER_ROUNDS=7    rounds per measure
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
cli=$build/src/cli/rzk-cli

if ! command -v convert-im6.q16 > /dev/null; then
  if [ "$(id -u)" = 0 ] && command -v apt-get > /dev/null; then
    apt-get install -y --no-install-recommends imagemagick > /dev/null
  else
    echo "ImageMagick is missing: sudo apt-get install imagemagick" >&2
    exit 1
  fi
fi
# The programs themselves, not whatever a convert or identify earlier on the path is.
convert=$(command -v convert-im6.q16)
identify=$(command -v identify-im6.q16)
for program in "$cli" "$convert" "$identify" /usr/bin/time; do
  [ -x "$program" ] || { echo "missing: $program" >&2; exit 1; }
done

cores=${RZK_PEER_CORES:-$(taskset -pc $$ | sed 's/.*: *//')}
one=${cores%%[,-]*}
rounds=${RZK_PEER_ROUNDS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "SECONDS KILOBYTES" (wall time to the microsecond, largest resident set). A run that fails stops
# the script with its error output, so no table is made of runs that did nothing.
run_once() {
  local start end
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f "%M" -o "$work/rss" "$@" > /dev/null 2> "$work/err"; then
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  echo "$start $end $(tail -n 1 "$work/rss")" | awk '{ printf "%.6f %d\n", $2 - $1, $3 }'
}

# The median of the first column and the largest of the second of the lines on stdin: "SECONDS MEGABYTES".
summarise() {
  sort -n -k1,1 | awk '{ t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "%.3f %.0f\n", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2, m / 1024 }'
}

echo "| measure | processors | RZK (s) | peer | peer (s) | RZK / peer | RZK peak (MB) | peer peak (MB) |"
echo "|---|---|---|---|---|---|---|---|"

# row NAME PEER_NAME PROCESSORS -- RZK COMMAND... -- PEER COMMAND...
# Runs both in turns on PROCESSORS and prints one line of the table.
row() {
  local name=$1 peer_name=$2 on=$3
  shift 4
  local ours=() theirs=()
  while [ "$1" != -- ]; do
    ours+=("$1")
    shift
  done
  shift
  theirs=("$@")
  local limit
  limit=$(taskset -c "$on" nproc)
  : > "$work/ours"
  : > "$work/theirs"
  for ((round = 1; round <= rounds; round++)); do
    if ((round % 2)); then
      run_once taskset -c "$on" "${ours[@]}" >> "$work/ours"
      run_once env MAGICK_THREAD_LIMIT="$limit" taskset -c "$on" "${theirs[@]}" >> "$work/theirs"
    else
      run_once env MAGICK_THREAD_LIMIT="$limit" taskset -c "$on" "${theirs[@]}" >> "$work/theirs"
      run_once taskset -c "$on" "${ours[@]}" >> "$work/ours"
    fi
  done
  read -r our_time our_memory < <(summarise < "$work/ours")
  read -r their_time their_memory < <(summarise < "$work/theirs")
  local ratio
  ratio=$(awk -v a="$our_time" -v b="$their_time" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  echo "| $name | $on | $our_time | $peer_name | $their_time | $ratio | $our_memory | $their_memory |"
}

photo=$work/photo.bmp
"$convert" -size 4000x3000 -seed 7 plasma:fractal -type TrueColor "BMP3:$photo"
"$convert" rose: -type TrueColor "BMP3:$work/rose.bmp"

# The tile colours of the demo profile's portals as a one-row picture, the map ImageMagick remaps to.
tile_map() {
  local colours=()
  mapfile -t colours < <(tr -d '\r' < "$here/data/profiles/demo.ini" |
    awk -F= '/^P[0-9]+[RGB]=/ { n = substr($1, 2, length($1) - 2); c[n, substr($1, length($1))] = $2
                                 if (n + 0 > max) max = n + 0 }
             END { for (i = 1; i <= max; i++) printf "xc:rgb(%d,%d,%d)\n", c[i, "R"], c[i, "G"], c[i, "B"] }')
  "$convert" -size 1x1 "${colours[@]}" +append -type TrueColor "PNG24:$work/tiles.png"
}

imaging_rows() {
  local out=$work/out.bmp profile=$here/data/profiles/demo.ini
  tile_map
  local remap=(-remap "$work/tiles.png" -type TrueColor "BMP3:$out")
  # A colour that the photo has: its first pixel (the bottom-left one, the rows are stored bottom-up).
  local first
  first=$(od -An -tx1 -j54 -N3 "$photo" | awk '{ printf "%s%s%s", toupper($3), toupper($2), toupper($1) }')

  row palette "identify -format %k" "$cores" -- "$cli" palette "$photo" -- "$identify" -format %k "$photo"
  for dither in fs-linear fs; do
    row "image reduce --dither $dither" "convert -dither FloydSteinberg -remap" "$one" -- \
      "$cli" image reduce "$photo" --profile "$profile" --dither "$dither" -o "$out" -- \
      "$convert" "$photo" -dither FloydSteinberg "${remap[@]}"
  done
  row "copy: image pixelate 1 1" "convert" "$cores" -- "$cli" image pixelate 1 1 "$photo" -o "$out" -- \
    "$convert" "$photo" -type TrueColor "BMP3:$out"
  row "image mirror-v" "convert -flop" "$cores" -- "$cli" image mirror-v "$photo" -o "$out" -- \
    "$convert" "$photo" -flop -type TrueColor "BMP3:$out"
  row "image mirror-h" "convert -flip" "$cores" -- "$cli" image mirror-h "$photo" -o "$out" -- \
    "$convert" "$photo" -flip -type TrueColor "BMP3:$out"
  row "image gray" "convert -grayscale Rec601Luma" "$cores" -- "$cli" image gray "$photo" -o "$out" -- \
    "$convert" "$photo" -grayscale Rec601Luma -type TrueColor "BMP3:$out"
  # Blocks of 8 x 8 with their mean: ImageMagick's box scale down, then each pixel repeated.
  row "image pixelate 8 8" "convert -scale 12.5% -sample 800%" "$cores" -- \
    "$cli" image pixelate 8 8 "$photo" -o "$out" -- \
    "$convert" "$photo" -scale 12.5% -sample 800% -type TrueColor "BMP3:$out"
  row "image resize 2000 1500" "convert -sample 2000x1500!" "$cores" -- \
    "$cli" image resize 2000 1500 "$photo" -o "$out" -- \
    "$convert" "$photo" -sample '2000x1500!' -type TrueColor "BMP3:$out"
  row "image resize 6000 4500" "convert -sample 6000x4500!" "$cores" -- \
    "$cli" image resize 6000 4500 "$photo" -o "$out" -- \
    "$convert" "$photo" -sample '6000x4500!' -type TrueColor "BMP3:$out"
  row "image replace $first 00FF00" "convert -fill -opaque" "$cores" -- \
    "$cli" image replace "$first" 00FF00 "$photo" -o "$out" -- \
    "$convert" "$photo" -fill '#00FF00' -opaque "#$first" -type TrueColor "BMP3:$out"
  row "image mirror-v, rose" "convert -flop" "$cores" -- "$cli" image mirror-v "$work/rose.bmp" -o "$out" -- \
    "$convert" "$work/rose.bmp" -flop -type TrueColor "BMP3:$out"
}

# The project rows: `image info` against identify; `project show` of a project of 1.21 M elements (a 1090 x 1090
# picture of 32 colours in matrices of 10 x 10, 1100 x 1100 elements with the edge) against xmllint reading the
# same file whole and as a stream; `generate` of that project beside copying the file it writes (the peer of
# generate is its own time of a month before, 0.27 s, printed for the comparison).
project_rows() {
  row "image info" "identify" "$cores" -- "$cli" image info "$photo" -- "$identify" "$photo"
  if ! command -v xmllint > /dev/null; then
    echo "xmllint is missing (Debian package libxml2-utils): no project show rows" >&2
  else
    local picture=$work/mosaic.bmp project=$work/mosaic.rzk profile=$here/data/profiles/demo.ini
    "$convert" -size 1090x1090 -seed 7 plasma:fractal -colors 32 -type TrueColor "BMP3:$picture"
    "$cli" generate "$picture" --profile "$profile" -o "$project" --element 10,10,5 --matrix 10,10 > /dev/null
    row "project show, 1.21 M elements" "xmllint --noout" "$cores" -- "$cli" project show "$project" -- \
      xmllint --noout "$project"
    row "project show, 1.21 M elements" "xmllint --stream --noout" "$cores" -- "$cli" project show "$project" -- \
      xmllint --stream --noout "$project"
    row "generate, 1.21 M elements (goal 0.27 s)" "cp of its file" "$cores" -- \
      "$cli" generate "$picture" --profile "$profile" -o "$work/again.rzk" --element 10,10,5 --matrix 10,10 -- \
      cp "$project" "$work/copy.rzk"
    echo "| project file | | $(stat -c %s "$project" | awk '{ printf "%.0f MB", $1 / 1048576 }') | | | | | |"
  fi
}

for group in ${RZK_PEER_GROUPS:-imaging project}; do
  "${group}_rows"
done
