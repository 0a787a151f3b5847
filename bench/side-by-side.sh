# Shared by the hyperfine benches: sourced, with `work` (a scratch folder),
# `rounds`, `runs` and `warmup` set by the script.

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs one pair ROUNDS times, the sides taking turns at going first, so that
# a change in the machine's load falls on both; prints "ours reference" in ms.
measure_pair() {
    local ours=$1 reference=$2 round
    : >"$work/ours" && : >"$work/reference"
    for ((round = 0; round < rounds; round++)); do
        local first=$ours second=$reference
        if ((round % 2)); then first=$reference second=$ours; fi
        # Its warnings about outliers are what the rounds and medians are for.
        if ! hyperfine --shell=none --style=none --warmup "$warmup" --runs "$runs" \
            --export-csv "$work/round.csv" "$first" "$second" >"$work/hyperfine.log" 2>&1; then
            cat "$work/hyperfine.log" >&2
            return 1
        fi
        # command,mean,stddev,median,... in seconds, one line per command.
        awk -F, -v ours="$ours" -v out="$work" 'NR > 1 {
            print $4 * 1000 >> (out "/" ($1 == ours ? "ours" : "reference"))
        }' "$work/round.csv"
    done
    echo "$(median <"$work/ours") $(median <"$work/reference")"
}
