#!/usr/bin/env bash
# Writes a database as GEDCOM with --private-living and imports the file with
# one of the importer checks beside this script:
#   run_private_import.sh KINSCRIBE DATABASE IMPORTER_SCRIPT OUTDIR PEOPLE NAME...
# The file (OUTDIR/private.ged, left there to look at) must hold PEOPLE
# individuals and none of the NAMEs, the given names of the living; the
# importer check then takes it as it takes any export (Gramps' check also
# looks for the NAMEs in the tree it imported, through ABSENT_NAMES). The
# importer check's status is this script's (77: the importer is not
# installed).
set -euo pipefail

if [ $# -lt 5 ]; then
  echo "usage: run_private_import.sh KINSCRIBE DATABASE IMPORTER_SCRIPT OUTDIR PEOPLE NAME..." >&2
  exit 2
fi
kinscribe=$1 database=$2 importer=$3 outdir=$4 people=$5
shift 5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
script_name=run_private_import

mkdir -p -- "$outdir"
gedcom=$outdir/private.ged
rm -f -- "$gedcom"
"$kinscribe" gedcom --private-living -o "$gedcom" "$database" ||
  fail "kinscribe gedcom --private-living -o $gedcom $database"
found=$(record_count "$gedcom" I INDI)
[ "$found" = "$people" ] || fail "$gedcom has $found INDI records, not $people"
for name in "$@"; do
  if LC_ALL=C grep -q -F -- "$name" "$gedcom"; then fail "$gedcom holds the given name $name of a living person"; fi
done
LC_ALL=C grep -q -F '1 NAME Living /Ahlgren/' "$gedcom" || fail "$gedcom has no one as Living"
ABSENT_NAMES="$*" exec "$importer" "$gedcom"
