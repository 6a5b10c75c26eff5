#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(cmake ninja-build g++ make clang libclang-rt-14-dev libncurses-dev libcups2-dev libcairo2-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev tmux
  # `make lint`: clang-tidy and its parallel runner, run-clang-tidy; the
  # format test of `make test`: clang-format.
  clang-tidy clang-format
  # GNU time: the peak memory of a run in the benchmarks.
  time
  # Reading PDFs back in the tests, and a printer queue with a driver.
  poppler-utils printer-driver-cups-pdf
  # The scheduler of which the printer tests start a private copy (cupsd, lpadmin).
  cups
  # The Debian package: its library dependencies (dpkg-shlibdeps, which CPack
  # runs on the files that `file` calls ELF), the check of the manual page,
  # and lintian's of the whole package.
  dpkg-dev file man-db groff-base lintian
  # Genealogy programs the GEDCOM export is imported into by the tests (tests/importers).
  gramps lifelines
  # The web site of the database: a real browser that loads its pages and
  # drives its search (headless), and the HTML checker.
  chromium tidy
  # The Windows program: the cross compiler (with POSIX threads) and wine, in
  # which its tests run.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
