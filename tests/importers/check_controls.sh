#!/usr/bin/env bash
# Checks an importer check on the fixture of the exporter's form and on
# copies of it with one fault each: it must pass the first and fail every
# other one, each for its own reason.
#   check_controls.sh IMPORTER_SCRIPT FORM_GED
# Exit 77 when the importer is not installed.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: check_controls.sh IMPORTER_SCRIPT FORM_GED" >&2
  exit 2
fi
importer=$1 form=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinscribe-controls-XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

status=0
"$importer" "$form" > "$scratch/out" 2>&1 || status=$?
[ "$status" -ne 77 ] || { cat "$scratch/out"; exit 77; }
if [ "$status" -ne 0 ]; then
  echo "FAILED: the check does not pass $form (status $status):"
  cat "$scratch/out"
  exit 1
fi
echo "passes: $(cat "$scratch/out")"

# One fault a line, fields apart by "%": a name, what the check must say
# (a regular expression), and the sed program that puts the fault into the
# form (whose lines end in CR LF).
controls=(
  "dangling pointer%reports (problems|errors)%s/^1 FAMS @F2@\r\$/&\n1 FAMS @F99@\r/"
  "line that is not GEDCOM%reports (problems|errors)%s/^0 @I3@ INDI\r\$/this line is not GEDCOM\r\n&/"
  "day out of range%cannot read these dates%s/^2 DATE 2 JAN 1858\r\$/2 DATE 32 JAN 1858\r/"
  "month's full name%cannot read these dates%s/^2 DATE 2 JAN 1858\r\$/2 DATE 2 JANUARY 1858\r/"
  "words after the date%cannot read these dates%s/^2 DATE 2 JAN 1858\r\$/2 DATE 2 JAN 1858 or so\r/"
  "person without an @I...@ pointer%the file 5 INDI%s/^0 TRLR\r\$/0 @P6@ INDI\r\n1 NAME Extra \/Person\/\r\n&/"
)
failures=0
for control in "${controls[@]}"; do
  IFS='%' read -r name expected program <<< "$control"
  faulty=$scratch/faulty.ged
  sed "$program" "$form" > "$faulty"
  if cmp -s "$form" "$faulty"; then
    echo "FAILED: the fault \"$name\" did not go into the form"
    failures=$((failures + 1))
    continue
  fi
  status=0
  "$importer" "$faulty" > "$scratch/out" 2>&1 || status=$?
  if [ "$status" -eq 1 ] && grep -qE -- "$expected" "$scratch/out"; then
    echo "fails on $name: $(grep -m 1 FAILED "$scratch/out")"
  else
    echo "FAILED: the check does not fail on $name as it should (status $status, expected \"$expected\"):"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
