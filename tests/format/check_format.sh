#!/usr/bin/env bash
# The project's C++ sources as its .clang-format has them: lists each file
# that clang-format would change, and fails if there is one.
#   check_format.sh SOURCE_DIR
# Exit 77 (skipped) where clang-format is not installed. The style is that of
# Debian's clang-format 14; another version may place a few things otherwise.
set -euo pipefail
cd "$1"
if ! command -v clang-format > /dev/null; then
    echo "format check: skipped, clang-format is not installed"
    exit 77
fi
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format check: not as .clang-format has it (clang-format -i FILE, or git clang-format):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "format check: $(clang-format --version | head -1): every source as .clang-format has it"
