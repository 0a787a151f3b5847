#!/usr/bin/env bash
# Keeps the core's includes pointing down: a file under src/core/<layer> may
# include only its own layer and the layers listed before it, and no file of
# the core includes a Qt header. Prints each offending file and include and
# exits with 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(base ini imaging icons document operations app)
declare -A rank
for i in "${!layers[@]}"; do
    rank[${layers[$i]}]=$i
done

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
status=0
while IFS= read -r hit; do
    file=${hit%%:*}
    line=${hit#*:}
    line=${line#*:}
    own=${file#src/core/}
    own=${own%%/*}
    if [[ -z ${rank[$own]+set} ]]; then
        echo "$file: not in a layer (${layers[*]})"
        status=1
    elif [[ $line =~ ${include}[\"\<]core/([A-Za-z_]+)/ ]]; then
        used=${BASH_REMATCH[1]}
        if [[ -z ${rank[$used]+set} ]] || ((rank[$used] > rank[$own])); then
            echo "$file: includes a higher layer: $line"
            status=1
        fi
    elif [[ $line =~ ${include}\<(Q|qt) ]]; then
        echo "$file: includes a Qt header: $line"
        status=1
    fi
done < <(grep -rnE "$include" src/core --include='*.h' --include='*.cpp' --include='*.inc' --include='*.in' | sort)

if ((status == 0)); then
    echo "layers ${layers[*]}: every include of src/core points down"
fi
exit "$status"
