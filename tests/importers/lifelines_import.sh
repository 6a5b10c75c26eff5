#!/usr/bin/env bash
# Imports a GEDCOM file into a new LifeLines database and checks LifeLines'
# verdict: no error, no warning, and as many persons and families as the
# file has INDI and FAM records. Exit 0 when all is well, 1 when not (with
# LifeLines' screen and log), 77 when LifeLines is not installed.
#
# Only the interactive llines can read a GEDCOM file, so it is driven in a
# tmux server of this script's own: create the database, Utilities, Read in
# GEDCOM, the file's name. llines first checks the whole file and shows
# counts of records, errors and warnings; only when there are none does it
# add the records. The counts of the database are then read back by llexec
# with a small report program, independently of what the screen said.
set -euo pipefail

script_name=lifelines_import
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

take_gedcom_argument "$@"
for tool in llines llexec tmux; do
  if ! command -v "$tool" > /dev/null; then
    echo "$script_name: $tool is not installed (scripts/install-deps.sh installs it); skipped"
    exit 77
  fi
done
version=$(dpkg-query -W -f='${Version}' lifelines 2> /dev/null || echo unknown)

make_scratch
# A tmux of the user's own must not be talked to.
unset TMUX
tmux_socket=$scratch/tmux.sock
tmux_() { tmux -S "$tmux_socket" -f /dev/null "$@"; }
before_cleanup() { [ -S "$tmux_socket" ] && tmux_ kill-server 2> /dev/null || true; }

# The import screen takes the file's name from a short field: the file is
# copied to a plain name beside the database.
cp -- "$gedcom" "$scratch/import.ged"
mkdir "$scratch/home"
# A configuration of its own, so that nothing of the user's reaches it:
# import errors to a log in the scratch folder, new databases in UTF-8.
cat > "$scratch/lines.cfg" << EOF
LLDATABASES:=$scratch
InputPath:=$scratch
ImportLog:=$scratch/import.log
NewDbProps=codeset=UTF-8
EOF

# llines' exit status lands in a file when it ends; the pane then stays as
# it was, so that the last screen can still be read.
cat > "$scratch/run-llines.sh" << EOF
#!/bin/sh
cd "$scratch" || exit 1
env -i PATH=/usr/bin:/bin HOME="$scratch/home" TERM=xterm LANG=C.UTF-8 \\
  llines -z -C"$scratch/lines.cfg" database
echo \$? > "$scratch/llines.status"
exec sleep 3600
EOF
chmod +x "$scratch/run-llines.sh"

screen_file=$scratch/screen.txt
capture() { tmux_ capture-pane -p -J -t import > "$screen_file" 2> /dev/null || : > "$screen_file"; }
# wait_for SECONDS TEXT...: until the screen shows one of the TEXTs, which
# it leaves in $shown; fails when llines ends or the time is up.
wait_for() {
  local seconds=$1 text
  shift
  local deadline=$((SECONDS + seconds))
  while :; do
    capture
    for text in "$@"; do
      if grep -qF -- "$text" "$screen_file"; then
        shown=$text
        return 0
      fi
    done
    [ -e "$scratch/llines.status" ] && fail "llines ended (status $(cat "$scratch/llines.status")) before showing \"$1\"" "$screen_file"
    [ "$SECONDS" -ge "$deadline" ] && fail "llines did not show \"$1\" within $seconds s" "$screen_file"
    sleep 0.1
  done
}
keys() { tmux_ send-keys -t import -l -- "$1"; }

tmux_ new-session -d -s import -x 120 -y 50 "$scratch/run-llines.sh"

wait_for 30 "Do you want to create a database there?"
keys y
wait_for 30 "Please choose an operation:"
keys u
wait_for 30 "What utility do you want to perform?"
keys r
wait_for 30 "enter file name"
keys import.ged
tmux_ send-keys -t import Enter
# The check and the import of a large file take a while. After warnings
# alone llines asks whether to go on: it does not.
wait_for 600 "Strike any key to continue." "Proceed?"
# The screen less its blank lines and frames.
grep -v -E '^[-|+* ]*$' "$screen_file" > "$scratch/verdict.txt" || true
if [ "$shown" = "Proceed?" ]; then keys n; else keys " "; fi
# Back in the utilities menu, then the main menu, then out.
for _ in 1 2 3 4 5; do
  [ -e "$scratch/llines.status" ] && break
  sleep 0.3
  keys q
done
deadline=$((SECONDS + 30))
while [ ! -e "$scratch/llines.status" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
capture
[ -e "$scratch/llines.status" ] || fail "llines did not quit" "$scratch/verdict.txt" "$screen_file"
[ "$(cat "$scratch/llines.status")" = 0 ] ||
  fail "llines ended with status $(cat "$scratch/llines.status")" "$scratch/verdict.txt" "$screen_file"

# The verdict, as llines shows it: a block of counts after the check, and
# after "No errors; adding records" the same counts for what was added.
#        5 Persons
#        3 Families
#        0 Errors
#        0 Warnings
verdict_count() { # the first count of WHAT (singular) on the verdict screen
  sed -n -E "s/^[^0-9]*([0-9]+) $1([ s].*)?\$/\\1/p" "$scratch/verdict.txt" | head -n 1
}
errors=$(verdict_count Error)
warnings=$(verdict_count Warning)
logs=("$scratch/verdict.txt" "$scratch/import.log")
[ -n "$errors" ] && [ -n "$warnings" ] || fail "no counts of errors and warnings on llines' screen" "${logs[@]}"
[ "$errors" = 0 ] || fail "LifeLines reports errors in the file: $errors" "${logs[@]}"
[ "$warnings" = 0 ] || fail "LifeLines reports warnings on the file: $warnings" "${logs[@]}"
[ ! -s "$scratch/import.log" ] || fail "LifeLines wrote to its import log" "${logs[@]}"
grep -qF "No errors; adding records" "$scratch/verdict.txt" || fail "LifeLines did not add the records" "${logs[@]}"

# The database's own counts, read by a report program, and every date in it
# as LifeLines reads it. LifeLines keeps a date as the text of its DATE line
# and never checks it at import; its date reader shows, in GEDCOM's words,
# what it made of each one, and a date it cannot read comes out as something
# else (a year alone, nothing, a month's name put right).
cat > "$scratch/check.ll" << 'EOF'
proc main() {
  dateformat(0) dayformat(2) monthformat(9) yearformat(2)
  complexformat(3)
  complexpic(5, "BET %1 AND %2") complexpic(6, "FROM %1") complexpic(7, "TO %1")
  complexpic(8, "FROM %1 TO %2")
  set(people, 0)
  forindi(person, number) { incr(people) call dates(inode(person)) }
  set(couples, 0)
  forfam(couple, number) { incr(couples) call dates(fnode(couple)) }
  "people " d(people) nl()
  "families " d(couples) nl()
}
proc dates(record) {
  traverse(record, node, level) {
    if (eqstr(tag(node), "DATE")) { "date " value(node) "\t" complexdate(value(node)) nl() }
  }
}
EOF
# On a runtime error llexec asks on stdin whether to debug, and at the end
# of its input asks again for ever: it gets "q" to each question and a time
# limit, and what it prints is cut short.
(cd "$scratch" && yes q | env -i PATH=/usr/bin:/bin HOME="$scratch/home" LANG=C.UTF-8 \
  timeout 600 llexec -C"$scratch/lines.cfg" -o "$scratch/report.txt" -x "$scratch/check.ll" database 2>&1 |
  head -c 20000 > "$scratch/llexec.log") || true
# llexec ends with status 0 even when the report program fails.
grep -q "^families " "$scratch/report.txt" 2> /dev/null || fail "the checking report did not run" "$scratch/llexec.log"
people=$(sed -n 's/^people //p' "$scratch/report.txt")
families=$(sed -n 's/^families //p' "$scratch/report.txt")
[ "$people" = "$expected_people" ] && [ "$families" = "$expected_families" ] ||
  fail "LifeLines has $people persons and $families families, the file $expected_people INDI and $expected_families FAM records" \
    "${logs[@]}"
# Blanks aside (the reader pads a missing day or month), what LifeLines read
# must be what the file says.
misread=$(awk -F '\t' '
  function squeeze(text) { gsub(/ +/, " ", text); sub(/^ /, "", text); sub(/ $/, "", text); return text }
  sub(/^date /, "") { written = squeeze($1); read = squeeze($2)
    if (written == "" || written != read) print "  DATE " $1 "  (LifeLines reads: " read ")" }' "$scratch/report.txt")
[ -z "$misread" ] || fail "LifeLines cannot read these dates:
$misread" "${logs[@]}"

echo "LifeLines $version: imported $people persons and $families families, no errors, no warnings"
