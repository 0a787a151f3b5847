#!/usr/bin/env bash
# Keeps includes pointing down in the two layered trees, src/core and src/gui:
# a file under src/<tree>/<layer> may include from its tree only its own layer
# and the layers listed before it. No file of the core includes a Qt header or
# a header of gui/ or platform/. Prints each offending file and include and
# exits with 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

core_layers=(base ini imaging icons document operations app)
gui_layers=(toolkit imaging operations services icons document app shell)

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
status=0

# check_tree TREE LAYER... checks that every include of TREE/<layer>/ in
# src/TREE names a layer listed no later than the file's own.
check_tree() {
    local tree=$1
    shift
    local layers=("$@")
    local -A rank
    local i hit file line own used
    for i in "${!layers[@]}"; do
        rank[${layers[$i]}]=$i
    done
    while IFS= read -r hit; do
        file=${hit%%:*}
        line=${hit#*:}
        line=${line#*:}
        own=${file#src/"$tree"/}
        own=${own%%/*}
        if [[ -z ${rank[$own]+set} ]]; then
            echo "$file: not in a layer of $tree (${layers[*]})"
            status=1
        elif [[ $line =~ ${include}[\"\<]$tree/([A-Za-z_]+)/ ]]; then
            used=${BASH_REMATCH[1]}
            if [[ -z ${rank[$used]+set} ]] || ((rank[$used] > rank[$own])); then
                echo "$file: includes a higher layer: $line"
                status=1
            fi
        elif [[ $tree == core && $line =~ ${include}\<(Q|qt) ]]; then
            echo "$file: includes a Qt header: $line"
            status=1
        elif [[ $tree == core && $line =~ ${include}[\"\<](gui|platform)/ ]]; then
            echo "$file: includes a header of ${BASH_REMATCH[1]}/: $line"
            status=1
        fi
    done < <(grep -rnE "$include" "src/$tree" --include='*.h' --include='*.cpp' --include='*.inc' --include='*.in' | sort)
}

check_tree core "${core_layers[@]}"
check_tree gui "${gui_layers[@]}"

if ((status == 0)); then
    echo "layers of src/core (${core_layers[*]}) and src/gui (${gui_layers[*]}): every include points down"
fi
exit "$status"
