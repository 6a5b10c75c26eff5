#!/usr/bin/env bash
# Writes a database as GEDCOM with the program and imports the file with one
# of the importer checks beside this script:
#   run_import.sh KINSCRIBE DATABASE IMPORTER_SCRIPT OUTDIR
# The file is OUTDIR/sample.ged, left there to look at. The importer check's
# status is this script's (77: the importer is not installed).
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: run_import.sh KINSCRIBE DATABASE IMPORTER_SCRIPT OUTDIR" >&2
  exit 2
fi
kinscribe=$1 database=$2 importer=$3 outdir=$4

mkdir -p -- "$outdir"
gedcom=$outdir/sample.ged
rm -f -- "$gedcom"
if ! "$kinscribe" gedcom -o "$gedcom" "$database"; then
  echo "run_import: FAILED: kinscribe gedcom -o $gedcom $database" >&2
  exit 1
fi
exec "$importer" "$gedcom"
