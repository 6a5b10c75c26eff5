# shellcheck shell=bash
# What both importer checks share: the records a GEDCOM file holds, a
# temporary folder that goes away with the script, and the failure message.
# Sourced by gramps_import.sh and lifelines_import.sh.

# The number of level-0 records of a kind in a GEDCOM file: `record_count
# FILE I INDI` counts the lines "0 @I...@ INDI". The exporter ends lines with
# CR LF; a bare LF is counted as well.
record_count() {
  LC_ALL=C grep -c -E "^0 @$2[^@]*@ $3"$'\r'"?\$" "$1" || true
}

# A fresh folder, removed however the script ends. Everything the importer
# writes goes in there: its HOME, its configuration and its database.
make_scratch() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinscribe-importer-XXXXXX")
  trap 'cleanup_scratch' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Scripts may add their own clean-up (a tmux server) in this function.
before_cleanup() { :; }

cleanup_scratch() {
  before_cleanup
  rm -rf -- "$scratch"
}

# fail WHAT [LOG...]: the message, each log file in full, status 1.
fail() {
  local message=$1
  shift
  # shellcheck disable=SC2154 # set by the script that sources this file
  echo "$script_name: FAILED: $message" >&2
  local log
  for log in "$@"; do
    [ -e "$log" ] || continue
    echo "----- ${log#"$scratch"/} -----" >&2
    cat -- "$log" >&2
  done
  exit 1
}

# The file given on the command line, or a usage message.
take_gedcom_argument() {
  if [ $# -ne 1 ]; then
    echo "usage: $script_name GEDCOM_FILE" >&2
    exit 2
  fi
  if [ ! -r "$1" ] || [ ! -f "$1" ]; then
    echo "$script_name: cannot read $1" >&2
    exit 1
  fi
  # The importers run in the scratch folder.
  gedcom=$(realpath -- "$1")
  # shellcheck disable=SC2034 # used by the script that sources this file
  expected_people=$(record_count "$gedcom" I INDI)
  # shellcheck disable=SC2034
  expected_families=$(record_count "$gedcom" F FAM)
}
