#!/usr/bin/env bash
# The site's search, driven in headless chromium, against `kinscribe find
# --name` on the database the site was written from:
#   site_search.sh KINSCRIBE DATABASE SITE QUERIES [LIVING]
# QUERIES holds a line "EXPECT|QUERY" for each query (# comments and blank
# lines aside). Each query is put to SITE/search.html twice, in the page's
# address (?q=, as the index's form sends it) and typed into its box a
# character at a time; both times the list must hold the RINs that find
# finds, in the order of names.js, with the count said above it. LIVING
# (RINs, comma-separated) are the people the site keeps private: for a query
# whose EXPECT is "-living" they are not to be found (their given names and
# years are not in the site), for "=" they are (by their surnames). Exit 0
# when all agree, 1 when not, 77 when chromium is not installed.
set -euo pipefail

script_name=site_search
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

if [ $# -lt 4 ] || [ $# -gt 5 ]; then
  echo "usage: $script_name KINSCRIBE DATABASE SITE QUERIES [LIVING]" >&2
  exit 2
fi
kinscribe=$1 database=$2 site=$3 queries_file=$4 living=${5:-}
need_chromium
if [ ! -f "$site/search.html" ] || [ ! -f "$site/names.js" ]; then fail "$site has no search.html and names.js"; fi
make_scratch

# The RINs of names.js in its order, one a line.
grep -o '"r":[0-9]*' "$site/names.js" | cut -d: -f2 > "$scratch/order"
tr ',' '\n' <<< "$living" | sed '/^$/d' > "$scratch/living"

queries=()
expects=()
while IFS= read -r line || [ -n "$line" ]; do
  case $line in '' | '#'*) continue ;; esac
  expects+=("${line%%|*}")
  queries+=("${line#*|}")
done < "$queries_file"
[ ${#queries[@]} -gt 0 ] || fail "no queries in $queries_file"

# What find finds, in names.js's order: scratch/expected.N, one RIN a line.
for i in "${!queries[@]}"; do
  status=0
  "$kinscribe" find "--name=${queries[i]}" --format=json "$database" > "$scratch/find.json" 2> "$scratch/find.err" ||
    status=$?
  if [ "$status" -ne 0 ] && ! grep -q 'no match found' "$scratch/find.err"; then
    fail "kinscribe find --name='${queries[i]}' ended with status $status: $(cat "$scratch/find.err")"
  fi
  grep -o '"rin":[0-9]*' "$scratch/find.json" | cut -d: -f2 | sort -u > "$scratch/found" || true
  case ${expects[i]} in
  =) cp "$scratch/found" "$scratch/wanted" ;;
  -living) grep -vxF -f "$scratch/living" "$scratch/found" > "$scratch/wanted" || true ;;
  *) fail "$queries_file: '${expects[i]}' is neither = nor -living" ;;
  esac
  grep -xF -f "$scratch/wanted" "$scratch/order" | tr '\n' ' ' | sed 's/ $//' > "$scratch/expected.$i" || true
done

# The page that drives the search: two frames a query, each reporting when
# loaded. The query comes into the frame's address percent-encoded, a blank
# as "+" (as a form sends it), and into the script as its encoded UTF-8.
search_url=$(file_url "$site/search.html")
{
  frames_page_head "search check" '
function rins(page) {
  return Array.from(page.querySelectorAll("#results > li"), (item) => item.getAttribute("data-rin")).join(" ");
}
// Elements in the list other than the items, their links and years: database
// text taken as markup.
function strays(page) {
  return Array.from(page.querySelectorAll("#results *")).filter(
    (e) => !["LI", "A", "SPAN"].includes(e.tagName) || (e.tagName === "LI" && e.parentNode.id !== "results")).length;
}
function summary(page) {
  const line = page.getElementById("summary");
  return line ? line.textContent : "";
}
function report(n, how, frame) {
  const page = frame.contentDocument;
  put([n, how, rins(page), strays(page), summary(page)].join("\t"));
}
function typed(n, frame, encoded) {
  const page = frame.contentDocument;
  const box = page.querySelector("input[name=q]");
  const characters = Array.from(decodeURIComponent(encoded));
  for (let end = 1; end <= characters.length; ++end) {
    box.value = characters.slice(0, end).join("");
    box.dispatchEvent(new Event("input", { bubbles: true }));
  }
  report(n, "typed", frame);
}'
  for i in "${!queries[@]}"; do
    encoded=$(percent_encoded "${queries[i]}")
    printf '<iframe src="%s?q=%s" onload="report(%d, &quot;address&quot;, this)"></iframe>\n' \
      "$search_url" "${encoded//%20/+}" "$i"
    printf '<iframe src="%s" onload="typed(%d, this, &quot;%s&quot;)"></iframe>\n' "$search_url" "$i" "$encoded"
  done
  echo '</body></html>'
} > "$scratch/drive.html"

read_frames "$scratch/drive.html" "$scratch/report"

failures=0
for i in "${!queries[@]}"; do
  expected=$(cat "$scratch/expected.$i")
  count=$(wc -w < "$scratch/expected.$i")
  case $count in
  0) said="No one found." ;;
  1) said="1 person found." ;;
  *) said="$count people found." ;;
  esac
  for how in address typed; do
    line=$(grep -P "^$i\t$how\t" "$scratch/report" || true)
    if [ -z "$line" ]; then
      echo "$script_name: '${queries[i]}' ($how): the page did not report" >&2
      failures=$((failures + 1))
      continue
    fi
    got=$(cut -f3 <<< "$line")
    strays=$(cut -f4 <<< "$line")
    summary=$(cut -f5 <<< "$line")
    if [ "$got" != "$expected" ] || [ "$strays" != 0 ] || [ "$summary" != "$said" ]; then
      echo "$script_name: '${queries[i]}' ($how): listed [$got], find [$expected]; $strays stray elements;" \
        "said '$summary', not '$said'" >&2
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || fail "$failures of $((2 * ${#queries[@]})) searches differ from find"
echo "$script_name: ${#queries[@]} queries, by address and typed, list what find finds"
