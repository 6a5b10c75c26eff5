#!/usr/bin/env bash
# Builds the Debian package from a configured build tree, checks what it holds
# and what it depends on, and runs the program in a root that has nothing but
# the package's files and those of the packages its Depends line names (and
# theirs, all the way down), as this machine has them installed.
#   package_test.sh BUILD_DIR VERSION SOURCE_DIR
# Exit 77 (skipped) when not root: chroot needs it.
set -euo pipefail

build_dir=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$3" && pwd)
work="$build_dir/package-test"

fail() {
    echo "package test: $*" >&2
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    echo "package test: skipped, chroot needs root"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work/root"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/kinscribe_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

# --- The control fields ---------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kinscribe ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = misc ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
depended=$(sed -E 's/\([^)]*\)//g; s/[[:space:]]//g' <<< "$depends" | tr ',|' '\n\n')
for needed in libc6 libstdc++6 libncursesw6 libcups2 libcairo2 libfontconfig1 fonts-dejavu-core; do
    grep -qxF "$needed" <<< "$depended" || fail "Depends lacks $needed: $depends"
done

# --- The files: the program, its manual page and docs, modules; no tests ---
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' > "$work/files"
grep -qx usr/bin/kinscribe "$work/files" || fail "no usr/bin/kinscribe"
grep -qx usr/share/man/man1/kinscribe.1.gz "$work/files" || fail "no compressed manual page"
if unexpected=$(grep -Ev '^(usr/bin/kinscribe|usr/lib/.*|usr/share/man/man1/kinscribe\.1\.gz|usr/share/doc/kinscribe/(copyright|changelog\.gz))$' "$work/files"); then
    fail "files that are not the program's: $unexpected"
fi

# --- The installed manual page reads without a warning --------------------
mkdir -p "$work/root"
dpkg -x "$deb" "$work/root"
page="$work/root/usr/share/man/man1/kinscribe.1.gz"
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot format the page"
[ -z "$warnings" ] || fail "manual page warnings: $warnings"
lexgrog "$page" > /dev/null || fail "lexgrog finds no NAME line"
zcat "$page" | grep -q "^\.TH KINSCRIBE 1 .*\"kinscribe $version\"" || fail "the manual page is not of version $version"

# --- The dependency closure ----------------------------------------------
# Installed packages and the virtual packages they provide.
declare -A installed provider
while IFS='|' read -r status name provides; do
    [ "$status" = "ii " ] || continue
    installed[$name]=1
    IFS=',' read -ra virtuals <<< "$provides"
    for virtual in "${virtuals[@]}"; do
        virtual=$(sed -E 's/\(.*\)//; s/:.*//; s/[[:space:]]//g' <<< "$virtual")
        [ -n "$virtual" ] && provider[$virtual]=$name
    done
done < <(dpkg-query -W -f '${db:Status-Abbrev}|${Package}|${Provides}\n')

# The installed package that satisfies "a (>= 1) | b", or nothing.
satisfying() {
    local alternative name
    IFS='|' read -ra alternatives <<< "$1"
    for alternative in "${alternatives[@]}"; do
        name=$(sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g' <<< "$alternative")
        if [ -n "${installed[$name]:-}" ]; then echo "$name"; return; fi
        if [ -n "${provider[$name]:-}" ]; then echo "${provider[$name]}"; return; fi
    done
}

declare -A taken
pending=()
add_relations() {
    local relation package
    IFS=',' read -ra relations <<< "$1"
    for relation in "${relations[@]}"; do
        [ -n "${relation// /}" ] || continue
        package=$(satisfying "$relation")
        [ -n "$package" ] || fail "nothing installed here satisfies '$relation'"
        [ -n "${taken[$package]:-}" ] && continue
        taken[$package]=1
        pending+=("$package")
    done
}
add_relations "$depends, $(field Pre-Depends)"
while [ ${#pending[@]} -gt 0 ]; do
    package=${pending[0]}
    pending=("${pending[@]:1}")
    add_relations "$(dpkg-query -W -f '${Depends}, ${Pre-Depends}' "$package")"
done
echo "package test: the root holds ${#taken[@]} packages: ${!taken[*]}"

# The root: the top-level links of a merged /usr as this machine has them,
# then every file (not directory) of those packages, then the package.
for top in bin sbin lib lib32 lib64 libx32; do
    if [ -L "/$top" ]; then
        target=$(readlink "/$top")
        ln -s "$target" "$work/root/$top"
        mkdir -p "$work/root/$target"
    fi
done
for package in "${!taken[@]}"; do
    dpkg -L "$package"
done | grep '^/' | sort -u | while read -r path; do
    if [ -L "$path" ] || { [ -e "$path" ] && [ ! -d "$path" ]; }; then echo "${path#/}"; fi
done > "$work/root-files"
tar -C / --no-recursion -T "$work/root-files" -cf - | tar -C "$work/root" --keep-directory-symlink -xf -
dpkg -x "$deb" "$work/root"

# --- The program runs there ----------------------------------------------
shown=$(chroot "$work/root" /usr/bin/kinscribe --version) || fail "kinscribe --version failed in the root"
[ "$shown" = "kinscribe $version" ] || fail "kinscribe --version printed '$shown'"
chroot "$work/root" /usr/bin/kinscribe --help > /dev/null || fail "kinscribe --help failed in the root"
# Every program and module of the package finds each of its libraries there.
while read -r file; do
    [ -n "$file" ] || continue
    listed=$(chroot "$work/root" /lib64/ld-linux-x86-64.so.2 --list "/$file" 2>&1) ||
        fail "the loader cannot load /$file in the root: $listed"
    if grep -q 'not found' <<< "$listed"; then fail "/$file lacks libraries in the root: $listed"; fi
done < <(cd "$work/root" && grep -v '^usr/share/' "$work/files" | xargs -r file | awk -F: '/ELF/ { print $1 }')
# The commands on the sample database: a worksheet, a search, and a PDF,
# which needs the PDF's libraries and its font there.
mkdir -p "$work/root/db" "$work/root/tmp"
"$build_dir/build-fixture" "$source_dir/sample/family.txt" "$work/root/db" > /dev/null
chroot "$work/root" /usr/bin/kinscribe worksheet /db 1 > "$work/worksheet.txt" ||
    fail "kinscribe worksheet failed in the root"
grep -q 'Worksheet for Heinrich Wilhelm BRANDT' "$work/worksheet.txt" || fail "the worksheet lacks its heading"
found=$(chroot "$work/root" /usr/bin/kinscribe find --surname=Brandt --sex=F /db | head -1) ||
    fail "kinscribe find failed in the root"
[ -n "$found" ] || fail "kinscribe find found no one in the root"
chroot "$work/root" /usr/bin/kinscribe worksheet --format=pdf -o /tmp/w.pdf /db 1 ||
    fail "no PDF in the root"
[ "$(head -c 5 "$work/root/tmp/w.pdf")" = "%PDF-" ] || fail "the PDF made in the root is no PDF"
echo "package test: $deb runs in a root of its dependencies"
