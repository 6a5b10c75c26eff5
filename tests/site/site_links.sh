#!/usr/bin/env bash
# Every link of each site leads to a file the site holds, as it must for a
# site read from the disk (file://) as well as from a server:
#   site_links.sh SITE...
# Each href and src of every page (quoted, as the site writes them), its
# query and fragment aside, is a relative path to a file inside the site; a
# fragment names an id of the page it leads to. Every person of names.js
# (whom the search links to) has a page. Exit 0 when all do, 1 when not.
set -euo pipefail

script_name=site_links
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

[ $# -ge 1 ] || { echo "usage: $script_name SITE..." >&2; exit 2; }

problems=()
links=0
for site in "$@"; do
  [ -f "$site/index.html" ] || fail "$site has no index.html"
  root=$(realpath -- "$site")
  while IFS= read -r -d '' page; do
    if unquoted=$(grep -o -E '\b(href|src)=[^"]' "$page"); then
      problems+=("$page: an attribute not in double quotes: $unquoted")
    fi
    while IFS= read -r value; do
      links=$((links + 1))
      link=${value//&amp;/&}
      fragment=""
      [[ $link != *'#'* ]] || fragment=${link#*#}
      link=${link%%#*}
      link=${link%%\?*}
      if [[ $link =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]] || [[ $link == //* ]]; then
        problems+=("$page: $value leads out of the site")
        continue
      fi
      if [[ $link == /* ]]; then
        problems+=("$page: $value is an absolute path")
        continue
      fi
      # Percent-encoded bytes as the bytes.
      printf -v link '%b' "${link//%/\\x}"
      if [ -z "$link" ]; then
        target=$page
      else
        target=$(realpath -m -- "$(dirname -- "$page")/$link")
      fi
      case $target in "$root"/*) ;; *)
        problems+=("$page: $value leads out of the site")
        continue
        ;;
      esac
      if [ ! -f "$target" ]; then
        problems+=("$page: $value: no file ${target#"$root"/}")
      elif [ -n "$fragment" ] && ! grep -q -F "id=\"$fragment\"" "$target"; then
        problems+=("$page: $value: no id \"$fragment\" in ${target#"$root"/}")
      fi
    done < <(grep -o -E '\b(href|src)="[^"]*"' "$page" | sed -E 's/^[a-z]+="(.*)"$/\1/')
  done < <(find "$site" -name '*.html' -print0 | sort -z)

  [ -f "$site/names.js" ] || problems+=("$site: no names.js")
  while IFS= read -r rin; do
    [ -f "$site/people/$rin.html" ] || problems+=("$site/names.js: RIN $rin has no page people/$rin.html")
  done < <(grep -o '"r":[0-9]*' "$site/names.js" 2> /dev/null | cut -d: -f2)
done

if [ ${#problems[@]} -gt 0 ]; then
  printf '%s\n' "${problems[@]}" >&2
  fail "${#problems[@]} links lead nowhere"
fi
echo "$script_name: $links links, each to a file of the site"
