#!/usr/bin/env bash
# Every page of each site loaded in headless chromium, as a reader opens it
# from the disk: no message on the console (no script error, nothing
# logged). A page written for the purpose with a script error is loaded
# first, to show that such a message is seen. With scripts off, each site's
# search page shows a link to the surname pages instead.
#   site_pages.sh SITE...
# Exit 0 when no page says anything, 1 when one does, 77 when chromium is
# not installed.
set -euo pipefail

script_name=site_pages
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

[ $# -ge 1 ] || { echo "usage: $script_name SITE..." >&2; exit 2; }
need_chromium
make_scratch

# load N PAGE: the page loaded by a browser of its own (profile N), its log
# in scratch/N.log.
load() {
  browse "profile-$1" "$scratch/$1.log" --dump-dom "$(file_url "$2")" > /dev/null ||
    echo "chromium ended with status $? on $2" >> "$scratch/$1.log"
}

printf '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>control</title></head>
<body><script>notDefinedAnywhere();</script></body></html>\n' > "$scratch/control.html"
load control "$scratch/control.html"
grep -q 'notDefinedAnywhere' <<< "$(console_messages "$scratch/control.log")" ||
  fail "a script error is not seen in chromium's log: $(tail -3 "$scratch/control.log")"

pages=()
for site in "$@"; do
  [ -f "$site/index.html" ] || fail "$site has no index.html"
  while IFS= read -r -d '' page; do pages+=("$page"); done < <(find "$site" -name '*.html' -print0 | sort -z)
done

# Three browsers at a time, each page's log apart: scratch/N.log for page N.
export -f load browse file_url percent_encoded
export scratch
# shellcheck disable=SC2016 # expanded by the shell xargs starts
for i in "${!pages[@]}"; do printf '%s\0%s\0' "$i" "${pages[i]}"; done |
  xargs -0 -n 2 -P 3 bash -c 'load "$0" "$1"'

failures=0
for i in "${!pages[@]}"; do
  messages=$(console_messages "$scratch/$i.log")
  ended=$(grep '^chromium ended' "$scratch/$i.log" || true)
  if [ -n "$messages$ended" ]; then
    echo "$script_name: ${pages[i]}:" >&2
    printf '%s\n' "$messages$ended" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || fail "$failures of ${#pages[@]} pages"

# Each search page in a frame whose scripts are off (sandboxed, its
# document still readable): the links it shows whose text says "surname".
{
  frames_page_head "scripts off" '
function seen(n, frame) {
  const links = Array.from(frame.contentDocument.querySelectorAll("a"))
    .filter((link) => /surname/i.test(link.textContent)).map((link) => link.getAttribute("href"));
  put(n + "\t" + links.join(" "));
}'
  n=0
  for site in "$@"; do
    printf '<iframe sandbox="allow-same-origin" src="%s" onload="seen(%d, this)"></iframe>\n' \
      "$(file_url "$site/search.html")" "$n"
    n=$((n + 1))
  done
  echo '</body></html>'
} > "$scratch/scripts-off.html"
read_frames "$scratch/scripts-off.html" "$scratch/scripts-off.report" \
  "\"Blocked script execution in '[^']*' because the document's frame is sandboxed"
n=0
for site in "$@"; do
  links=$(grep -P -o "^$n\t\K.*" "$scratch/scripts-off.report" || true)
  [[ " $links " == *" index.html "* ]] || [[ " $links " == *" surnames/"* ]] ||
    fail "$site/search.html without scripts shows no link to the surname pages (only: '${links}')"
  n=$((n + 1))
done

echo "$script_name: ${#pages[@]} pages loaded, none with a console message; without scripts the search leads to the surnames"
