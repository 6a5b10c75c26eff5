#!/usr/bin/env bash
# Runs a Windows program under wine: wine-run.sh PREFIX PROGRAM [ARGUMENTS...].
# PREFIX is a wine prefix of the caller's own (made on first use, quietly and
# without a display: no window, no offer to install Mono or Gecko). Exits 77,
# ctest's skip, when wine is not installed.
set -euo pipefail

prefix=$1
shift
if ! command -v wine >/dev/null 2>&1; then
  echo "wine is not installed: the Windows tests are skipped (scripts/install-deps.sh installs it)"
  exit 77
fi

export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No .NET and no HTML engine: nothing here needs them, and their installers
# would ask on the screen.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

status=0
wine "$@" || status=$?
exit $status
