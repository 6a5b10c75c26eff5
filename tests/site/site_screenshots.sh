#!/usr/bin/env bash
# Pictures of a site as a reader sees it, for a person to look at: the index,
# a person's page and the search page with the results of a query, at the
# width of a phone (390) and of a desktop (1280), taken by headless chromium:
#   site_screenshots.sh SITE RIN QUERY OUTDIR
# writes OUTDIR/index-390.png, index-1280.png, person-RIN-390.png,
# person-RIN-1280.png, search-390.png and search-1280.png, each checked to
# be a PNG of that width. Exit 0 when all are written, 1 when not, 77 when
# chromium is not installed.
set -euo pipefail

script_name=site_screenshots
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

[ $# -eq 4 ] || { echo "usage: $script_name SITE RIN QUERY OUTDIR" >&2; exit 2; }
site=$1 rin=$2 query=$3 out=$4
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

# Tall enough to show the whole of a person's page of the sample, charts
# and all.
declare -A heights=([390]=3600 [1280]=2600)
for page in index "person-$rin" search; do
  file=$site/index.html address=""
  case $page in
  person-*) file=$site/people/$rin.html ;;
  search)
    file=$site/search.html
    address="?q=$(percent_encoded "$query")"
    ;;
  esac
  [ -f "$file" ] || fail "no page $file"
  for width in 390 1280; do
    picture=$out/$page-$width.png
    rm -f -- "$picture"
    browse "profile-$page-$width" "$scratch/$page-$width.log" --hide-scrollbars \
      "--window-size=$width,${heights[$width]}" "--screenshot=$(realpath -m -- "$picture")" "$(file_url "$file")$address" \
      > /dev/null || fail "chromium ended with status $? on $file (log: $(tail -3 "$scratch/$page-$width.log"))"
    size=$(png_size "$picture" 2> /dev/null || true)
    [ "${size%% *}" = "$width" ] || fail "$picture is not a PNG $width wide (${size:-none})"
    echo "$script_name: $picture ($size)"
  done
done
