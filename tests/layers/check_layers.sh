#!/usr/bin/env bash
# The folders of src/ as layers, each reaching only down: a unit includes
# headers of its own folder and of the folders below it in this order (the
# order of CONTRIBUTING.md's layout table, read from the foot), none above.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1/src"
layers=(platform database document report ui search output render exchange site driver)
rank_of() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
    done
    echo -1
}
failures=0
for folder in */; do
    folder=${folder%/}
    own=$(rank_of "$folder")
    if [ "$own" -lt 0 ]; then
        echo "layers: src/$folder is no layer of this check" >&2
        failures=1
        continue
    fi
    while IFS=: read -r file included; do
        reached=$(rank_of "$included")
        if [ "$reached" -lt 0 ] || [ "$reached" -gt "$own" ]; then
            echo "layers: $file reaches up to $included/" >&2
            failures=1
        fi
    done < <(grep -Ho '^#include "[a-z_]*/' "$folder"/* | sed 's|:#include "|:|; s|/$||')
done
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "layers: each folder of src/ reaches only down (${layers[*]})"
