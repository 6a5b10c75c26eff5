#!/usr/bin/env bash
# Every page of each site through HTML Tidy (HTML5, as the pages' doctype
# says): no error and no warning, but the one tidy gives for a link inside a
# drawn chart (SVG's own <a href>, which tidy does not know; the Nu Html
# Checker of site_webcheck.sh checks those pages whole).
#   site_html.sh SITE...
# Exit 0 when every page passes, 1 when one does not, 77 when tidy is not
# installed.
set -euo pipefail

script_name=site_html
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

[ $# -ge 1 ] || { echo "usage: $script_name SITE..." >&2; exit 2; }
if ! command -v tidy > /dev/null; then
  echo "$script_name: tidy is not installed (scripts/install-deps.sh installs it); skipped"
  exit 77
fi

failures=0
pages=0
for site in "$@"; do
  [ -f "$site/index.html" ] || fail "$site has no index.html"
  while IFS= read -r -d '' page; do
    pages=$((pages + 1))
    # tidy's status is 1 for warnings and 2 for errors; its messages tell which.
    messages=$(tidy -q -e -utf8 --show-warnings yes -- "$page" 2>&1 | grep -v -F '<a> proprietary attribute "href"' || true)
    if [ -n "$messages" ]; then
      echo "$script_name: $page:" >&2
      printf '%s\n' "$messages" >&2
      failures=$((failures + 1))
    fi
  done < <(find "$site" -name '*.html' -print0 | sort -z)
done
[ "$failures" -eq 0 ] || fail "$failures of $pages pages"
echo "$script_name: $pages pages, no error or warning"
