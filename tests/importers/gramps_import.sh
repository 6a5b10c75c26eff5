#!/usr/bin/env bash
# Imports a GEDCOM file into a new Gramps family tree and checks Gramps'
# verdict: no problem reported, every date read, and as many people and
# families as the file has INDI and FAM records. Exit 0 when all is well, 1
# when not (with Gramps' own output), 77 when Gramps is not installed.
#
# One run of the command-line Gramps creates the tree, imports the file and
# exports the tree as Gramps XML, from which the people, families and dates
# are read back.
set -euo pipefail

script_name=gramps_import
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

take_gedcom_argument "$@"
if ! command -v gramps > /dev/null; then
  echo "$script_name: gramps is not installed (scripts/install-deps.sh installs it); skipped"
  exit 77
fi
version=$(dpkg-query -W -f='${Version}' gramps 2> /dev/null || echo unknown)

make_scratch
mkdir -p "$scratch/home/.run"
chmod 700 "$scratch/home/.run"
log=$scratch/gramps.log
# A clean environment: no display (Gramps stays on the command line), the
# trees and settings in the scratch HOME (GRAMPSHOME, which would move them,
# is not passed on), English messages.
status=0
(cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$scratch/home" LANG=C.UTF-8 \
  XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share" \
  XDG_CACHE_HOME="$scratch/home/.cache" XDG_RUNTIME_DIR="$scratch/home/.run" \
  timeout 600 gramps --yes --quiet --create=import --import="$gedcom" --export="$scratch/tree.gramps" \
  < /dev/null > "$log" 2>&1) || status=$?
[ "$status" -ne 124 ] || fail "gramps did not finish within 600 s" "$log"
[ "$status" -eq 0 ] || fail "gramps ended with status $status" "$log"

# What Gramps prints, stdout and stderr together:
#   (gramps:1234): Gtk-WARNING **: 05:54:38.003: Locale not supported by C library.
#   	Using the fallback 'C' locale.
#   (gramps:1234): Gtk-CRITICAL **: ...: gtk_icon_theme_get_for_screen: assertion ... failed
#   Created empty Family Tree successfully
#   Importing: file /path/file.ged, format ged.
#   GEDCOM import report: No errors detected
#   Exporting: file /path/tree.gramps, format gramps.
#   Cleaning up.
# The GLib messages come from GTK starting without a display and are not
# about the import; nor is anything before "Importing:" or from "Exporting:"
# on. The import's own report is every line from "Importing:" up to the next
# of Gramps' step lines, GLib's messages (a line "(gramps:PID): Domain-LEVEL
# **: ..." and its indented continuation) and blank lines left out; it must
# be the one line "GEDCOM import report: No errors detected". When the
# importer has something to say, that line reads "N errors detected" and
# goes on with one line per problem (a line it ignored, a tag it does not
# support, a record it had to make up for a dangling pointer); a crash of
# the importer prints its traceback there instead.
import_report=$(sed -n '/^Importing: file /,/^\(Exporting: file \|Cleaning up\.\)/p' "$log" | sed '1d;$d' |
  grep -v -E -e '^[[:space:]]*$' -e '^	' -e '^(\(gramps:[0-9]+\): )?[A-Za-z]+-(WARNING|CRITICAL|Message|DEBUG|INFO) \**:' |
  sed 's/ *$//' || true)
[ -n "$import_report" ] || fail "Gramps did not import the file" "$log"
[ "$import_report" = "GEDCOM import report: No errors detected" ] ||
  fail "Gramps reports problems in the file" "$log"
[ -s "$scratch/tree.gramps" ] || fail "Gramps did not export the tree" "$log"

# The tree, one element a line as Gramps writes it (gzip-compressed XML).
gzip -dc "$scratch/tree.gramps" > "$scratch/tree.xml" || fail "the exported tree is not gzip" "$log"
people=$(grep -c '^ *<person handle=' "$scratch/tree.xml" || true)
families=$(grep -c '^ *<family handle=' "$scratch/tree.xml" || true)
[ "$people" = "$expected_people" ] && [ "$families" = "$expected_families" ] ||
  fail "Gramps has $people people and $families families, the file $expected_people INDI and $expected_families FAM records" "$log"
# A DATE Gramps cannot read it keeps as text, <datestr val="..."/>, without
# a word in its report. Only a date phrase, "(...)", is meant to be text.
unread=$(sed -n 's/^ *<datestr val="\(.*\)"\/>$/\1/p' "$scratch/tree.xml" | grep -v '^(.*)$' || true)
[ -z "$unread" ] || fail "Gramps cannot read these dates (kept as text):
$unread" "$log"

# Names the tree must not hold (the living of a --private-living export).
for name in ${ABSENT_NAMES:-}; do
  if grep -q -F -- "$name" "$scratch/tree.xml"; then fail "Gramps' tree holds $name" "$log"; fi
done

echo "Gramps $version: imported $people people and $families families, no problems reported"
