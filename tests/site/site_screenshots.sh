#!/usr/bin/env bash
# Pictures of a site as a reader sees it, for a person to look at: the index
# and a person's page at the width of a phone (390) and of a desktop (1280),
# taken by headless chromium:
#   site_screenshots.sh SITE RIN OUTDIR
# writes OUTDIR/index-390.png, index-1280.png, person-RIN-390.png and
# person-RIN-1280.png, each checked to be a PNG of that width. Exit 0 when
# all four are written, 1 when not, 77 when chromium is not installed.
set -euo pipefail

script_name=site_screenshots
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

[ $# -eq 3 ] || { echo "usage: $script_name SITE RIN OUTDIR" >&2; exit 2; }
site=$1 rin=$2 out=$3
need_chromium
make_scratch
mkdir -p -- "$out"

# png_size FILE: "WIDTH HEIGHT" from the PNG's header, nothing when it is not one.
png_size() {
  [ "$(head -c 8 -- "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 0
  local width height
  width=$(od -An -tu4 --endian=big -j 16 -N 4 -- "$1" | tr -d ' ')
  height=$(od -An -tu4 --endian=big -j 20 -N 4 -- "$1" | tr -d ' ')
  echo "$width $height"
}

# Tall enough to show the whole of a short page, and the top of a long one.
declare -A heights=([390]=1600 [1280]=1200)
for page in index "person-$rin"; do
  file=$site/index.html
  [ "$page" = index ] || file=$site/people/$rin.html
  [ -f "$file" ] || fail "no page $file"
  for width in 390 1280; do
    picture=$out/$page-$width.png
    rm -f -- "$picture"
    browse "profile-$page-$width" "$scratch/$page-$width.log" --hide-scrollbars \
      "--window-size=$width,${heights[$width]}" "--screenshot=$(realpath -m -- "$picture")" "$(file_url "$file")" \
      > /dev/null || fail "chromium ended with status $? on $file (log: $(tail -3 "$scratch/$page-$width.log"))"
    size=$(png_size "$picture" 2> /dev/null || true)
    [ "${size%% *}" = "$width" ] || fail "$picture is not a PNG $width wide (${size:-none})"
    echo "$script_name: $picture ($size)"
  done
done
