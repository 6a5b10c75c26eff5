#!/usr/bin/env bash
# Times Gramps' own GEDCOM export of a tree imported from GEDCOM_FILE, to set
# the program's export beside (run by hand; no test runs it):
#   gramps_export_time.sh GEDCOM_FILE [RUNS]
# Prints the seconds of the import, of each export, and of Gramps' start
# alone (listing the trees), all wall-clock.
set -euo pipefail

script_name=gramps_export_time
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $script_name GEDCOM_FILE [RUNS]" >&2
  exit 2
fi
runs=${2:-3}
take_gedcom_argument "$1"
command -v gramps > /dev/null || { echo "$script_name: gramps is not installed"; exit 77; }
make_scratch
mkdir "$scratch/home"
gramps_() {
  env -i PATH=/usr/bin:/bin HOME="$scratch/home" LANG=C.UTF-8 gramps "$@" < /dev/null >> "$scratch/gramps.log" 2>&1 ||
    fail "gramps $*" "$scratch/gramps.log"
}
TIMEFORMAT=%R
echo "$expected_people INDI and $expected_families FAM records"
echo "import (gramps -y -q -C tree -i FILE): $( { time gramps_ -y -q -C tree -i "$gedcom"; } 2>&1 ) s"
for ((run = 1; run <= runs; run++)); do
  rm -f "$scratch/out.ged"
  echo "export (gramps -y -q -O tree -e out.ged): $( { time gramps_ -y -q -O tree -e "$scratch/out.ged"; } 2>&1 ) s"
done
echo "start alone (gramps -l): $( { time gramps_ -l; } 2>&1 ) s"
echo "the export has $(record_count "$scratch/out.ged" I INDI) INDI and $(record_count "$scratch/out.ged" F FAM) FAM records"
