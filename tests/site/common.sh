# shellcheck shell=bash
# What the web site's checks share: a scratch folder that goes away with the
# script, the failure message, and headless chromium run with a profile of
# its own in the scratch folder, bounded in time, leaving no process behind.
# Sourced by the scripts of this folder, which set script_name first.

make_scratch() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/kinscribe-site-XXXXXX")
  trap 'cleanup_scratch' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Every chromium process of this script, found by the scratch folder its
# command line names (the profile, the crash reports' folder), ended by its
# id.
end_browsers() {
  [ -n "${scratch:-}" ] || return 0
  local pids tries=0
  while pids=$(pgrep -f -- "$scratch/" || true) && [ -n "$pids" ]; do
    if [ $tries -ge 10 ]; then
      # shellcheck disable=SC2086 # one id a word
      kill -9 $pids 2> /dev/null || true
    fi
    sleep 0.5
    tries=$((tries + 1))
    [ $tries -le 20 ] || break
  done
}

cleanup_scratch() {
  end_browsers
  rm -rf -- "$scratch"
}

fail() {
  # shellcheck disable=SC2154 # set by the script that sources this file
  echo "$script_name: FAILED: $*" >&2
  exit 1
}

# Skips the script (status 77) where chromium is not installed.
need_chromium() {
  if ! command -v chromium > /dev/null; then
    echo "$script_name: chromium is not installed (scripts/install-deps.sh installs it); skipped"
    exit 77
  fi
}

# browse PROFILE STDERR_FILE ARGUMENTS...: headless chromium with the profile
# scratch/PROFILE (made fresh) and a HOME of its own there (its settings and
# crash reports stay out of the user's), its log (console messages
# included) in STDERR_FILE, stdout as it is; ended after 60 s. Root has no
# sandbox.
browse() {
  local profile=$scratch/$1/ log=$2
  shift 2
  local flags=(--headless --disable-gpu --no-first-run --no-default-browser-check --disable-extensions
    --disable-sync --disable-background-networking --enable-logging=stderr --v=0 "--user-data-dir=$profile")
  [ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
  rm -rf -- "$profile"
  mkdir -p -- "$profile"
  mkdir -p -- "$profile/home"
  HOME=$profile/home XDG_CONFIG_HOME=$profile/home/.config XDG_CACHE_HOME=$profile/home/.cache \
    timeout -k 5 60 chromium "${flags[@]}" "$@" 2> "$log"
}

# A page of frames that report on the pages they hold, the head of it:
# `frames_page_head TITLE SCRIPT` prints it down to <body>, with SCRIPT after
# a function put(line) that adds a line to the report. The frames follow,
# then </body></html>; read_frames loads the page.
frames_page_head() {
  cat << HEAD
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>$1</title>
<script>
"use strict";
const lines = [];
function put(line) {
  lines.push(line);
  document.getElementById("out").textContent = lines.sort().join("\n");
}
$2
</script></head><body><pre id="out"></pre>
HEAD
}

# read_frames PAGE REPORT [EXPECTED]: the page of frames loaded (its frames'
# documents readable from it) and its report written to REPORT, a line
# each; a console message fails it, but those EXPECTED (an extended regular
# expression) matches. Every frame's load is done before the page's, so the
# report is whole.
read_frames() {
  local name
  name=$(basename -- "$1" .html)
  browse "$name" "$scratch/$name.log" --allow-file-access-from-files --dump-dom "$(file_url "$1")" \
    > "$scratch/$name.dom" || fail "chromium ended with status $? on $1 (log: $(tail -5 "$scratch/$name.log"))"
  local messages
  messages=$(console_messages "$scratch/$name.log")
  [ -z "${3:-}" ] || messages=$(grep -v -E -- "$3" <<< "$messages" || true)
  [ -z "$messages" ] || fail "the console of $1 says:
$messages"
  sed -n '/<pre id="out">/,/<\/pre>/p' "$scratch/$name.dom" |
    sed -e 's/^.*<pre id="out">//' -e 's/<\/pre>.*$//' > "$2"
}

# The console messages in a log of browse: one line each as chromium logs
# them, "[...:INFO:CONSOLE:12] "message", source: URL (12)".
console_messages() {
  grep -E ':CONSOLE[:(]' "$1" || true
}

# A file's absolute file:// address (percent-encoding what an address cannot hold).
file_url() {
  local path
  path=$(realpath -- "$1")
  printf 'file://%s' "$(percent_encoded "$path" /)"
}

# Each byte of the text outside A-Z a-z 0-9 - . _ ~ and those of $2 as %XX.
percent_encoded() {
  local text=$1 keep=${2:-} out="" i c
  local LC_ALL=C
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    case $c in
    [A-Za-z0-9._~-]) out+=$c ;;
    *)
      if [ -n "$keep" ] && [[ $keep == *"$c"* ]]; then
        out+=$c
      else
        out+=$(printf '%%%02X' "'$c")
      fi
      ;;
    esac
  done
  printf '%s' "$out"
}
