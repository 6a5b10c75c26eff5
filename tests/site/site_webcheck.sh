#!/usr/bin/env bash
# The site checked by the web's own tools, installed by npm into a folder of
# the build: the Nu Html Checker (vnu-jar, on Java) finds no error on any
# page, and Lighthouse 12.2.3 (on chromium headless, the site served from a
# loopback server at its root) scores accessibility, best practices and SEO
# 100 on the index, a person's page, a surname's page, the places, the
# statistics and the search.
#   site_webcheck.sh SITE RIN SURNAME_SLUG TOOLS_DIR
# Exit 0 when all pass, 1 when one does not, 77 when npm, java, python3 or
# chromium is missing or npm cannot reach its registry.
set -euo pipefail

script_name=site_webcheck
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

[ $# -eq 4 ] || { echo "usage: $script_name SITE RIN SURNAME_SLUG TOOLS_DIR" >&2; exit 2; }
site=$(realpath -- "$1") rin=$2 slug=$3 tools=$4
need_chromium
for program in npm java python3 node; do
  if ! command -v "$program" > /dev/null; then
    echo "$script_name: $program is not installed; skipped"
    exit 77
  fi
done
make_scratch

mkdir -p -- "$tools"
vnu=$tools/node_modules/vnu-jar/build/dist/vnu.jar
lighthouse=$tools/node_modules/.bin/lighthouse
if [ ! -f "$vnu" ] || [ ! -x "$lighthouse" ]; then
  # Exact versions, no install scripts: neither package needs one.
  if ! (cd -- "$tools" && timeout 300 npm install --no-audit --no-fund --ignore-scripts -E lighthouse@12.2.3 \
    vnu-jar@26.10.12 > "$scratch/npm.log" 2>&1); then
    echo "$script_name: npm could not install lighthouse and vnu-jar (no registry?); skipped"
    tail -3 "$scratch/npm.log"
    exit 77
  fi
fi

messages=$(java -jar "$vnu" --errors-only --skip-non-html "$site" 2>&1 || true)
[ -z "$messages" ] || fail "the Nu Html Checker says:
$messages"
echo "$script_name: every page valid (Nu Html Checker)"

# A loopback server at the site's root, on a port the system gives.
python3 -c '
import http.server, socketserver, sys, functools
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
with socketserver.TCPServer(("127.0.0.1", 0), handler) as server:
    print(server.server_address[1], flush=True)
    server.serve_forever()
' "$site" > "$scratch/port" &
server=$!
trap 'kill "$server" 2> /dev/null || true; cleanup_scratch' EXIT
for _ in $(seq 50); do [ -s "$scratch/port" ] && break; sleep 0.1; done
port=$(cat "$scratch/port")
[ -n "$port" ] || fail "the loopback server did not start"

flags="--headless=new --disable-gpu --no-first-run --user-data-dir=$scratch/lighthouse-profile"
[ "$(id -u)" -ne 0 ] || flags+=" --no-sandbox"
failures=0
for page in index.html "people/$rin.html" "surnames/$slug.html" places.html statistics.html search.html; do
  report=$scratch/report.json
  HOME=$scratch CHROME_PATH=$(command -v chromium) timeout -k 5 180 "$lighthouse" "http://127.0.0.1:$port/$page" \
    --only-categories=accessibility,best-practices,seo "--chrome-flags=$flags" --output=json \
    "--output-path=$report" --quiet > /dev/null 2>&1 || fail "lighthouse ended with status $? on $page"
  scores=$(python3 -c '
import json, sys
report = json.load(open(sys.argv[1]))
line = []
for key, category in report["categories"].items():
    line.append("%s %d" % (key, round(category["score"] * 100)))
    for ref in category["auditRefs"]:
        audit = report["audits"][ref["id"]]
        if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
            line.append("(%s)" % ref["id"])
print(" ".join(line))
' "$report")
  echo "$script_name: $page: $scores"
  [[ $scores != *"("* ]] || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || fail "$failures pages score below 100"
