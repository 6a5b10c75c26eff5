#!/usr/bin/env bash
# Builds the Debian package from a configured build tree and has lintian
# check it: no error and no warning. Checks too that the package holds the
# licence terms and the changelog as the tree has them, that the changelog's
# latest entry is of the project's version, and that it has no maintainer
# scripts (it needs none).
#   lintian_test.sh BUILD_DIR VERSION SOURCE_DIR
# Exit 77 (skipped) where lintian is not installed.
set -euo pipefail

build_dir=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$3" && pwd)
work="$build_dir/lintian-test"

fail() {
    echo "lintian test: $*" >&2
    exit 1
}

if ! command -v lintian > /dev/null; then
    echo "lintian test: skipped, lintian is not installed"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/kinscribe_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/kinscribe"
cmp -s "$doc/copyright" "$source_dir/doc/copyright" || fail "usr/share/doc/kinscribe/copyright is not doc/copyright"
[ -f "$doc/changelog.gz" ] || fail "no usr/share/doc/kinscribe/changelog.gz"
zcat "$doc/changelog.gz" | cmp -s - "$source_dir/doc/changelog" || fail "changelog.gz is not doc/changelog"
latest=$(dpkg-parsechangelog -l "$source_dir/doc/changelog" -S Version) || fail "doc/changelog does not parse"
[ "$latest" = "$version" ] || fail "the changelog's latest entry is $latest, the project's version $version"

dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    [ ! -e "$work/control/$script" ] || fail "the package has a $script: $(cat "$work/control/$script")"
done

# lintian warns on stderr when run as root; its tags go to stdout.
if ! lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2> "$work/lintian.err"; then
    cat "$work/lintian.log" "$work/lintian.err" >&2
    fail "lintian reports errors or warnings"
fi
cat "$work/lintian.log"
echo "lintian test: $deb has no lintian error or warning"
