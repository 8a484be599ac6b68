#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer under the address and undefined-behaviour
# sanitizers: builds the fuzz preset, then runs every target (or those named) for RUNS executions
# each (default 100000), JOBS targets at a time (default 4), from the committed corpus and the
# shipped content. An input that crashes, trips a sanitizer, takes over a second or over 2 GB
# stops its target and is kept in build/fuzz/findings/; put it in tests/fuzz/corpus/TARGET/ with
# its fix, and the tests replay it from then on. New inputs gather in build/fuzz/corpus/TARGET.
#
#   bash tools/fuzz.sh                  # every target, 100,000 runs each
#   RUNS=1000000 bash tools/fuzz.sh sound road
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-100000}
jobs=${JOBS:-4}
all=(scene template project skies road sound wav ogg input savestore model)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")

seeds() {
    case $1 in
        scene) echo content/scenes ;;
        template) echo content/templates ;;
        project) echo content/project.json ;;
        skies) echo content/skies.json ;;
        road) echo content/roads ;;
        sound) echo content/audio ;;
        ogg) echo tests/data/audio ;;
        input) echo content/demo ;;
        model) echo content/models ;;
    esac
}

# libFuzzer takes folders; a seed that is one file gets a folder of its own.
seedFolders() {
    for seed in $(seeds "$1"); do
        if [[ -f $seed ]]; then
            mkdir -p "build/fuzz/seeds/$1"
            cp "$seed" "build/fuzz/seeds/$1/"
            echo "build/fuzz/seeds/$1"
        else
            echo "$seed"
        fi
    done
}

tools/setup.sh fuzz
mkdir -p build/fuzz/findings build/fuzz/logs
for t in "${targets[@]}"; do
    [[ " ${all[*]} " == *" $t "* ]] || { echo "no fuzz target \"$t\" (there are: ${all[*]})" >&2; exit 2; }
    mkdir -p "build/fuzz/corpus/$t"
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    # shellcheck disable=SC2046
    build/fuzz/tests/fuzz/"fuzz_$t" -runs="$runs" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$t-" "build/fuzz/corpus/$t" "tests/fuzz/corpus/$t" $(seedFolders "$t") \
        >"build/fuzz/logs/$t.log" 2>&1 &
done
wait || true

failed=0
printf '%-10s %12s %10s %10s  %s\n' target executions seconds "per s" result
for t in "${targets[@]}"; do
    log=build/fuzz/logs/$t.log
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    seconds=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    result=clean
    if ! grep -q '^Done [0-9]* runs' "$log"; then
        result="FOUND: $(grep -m1 -E 'ERROR: |SUMMARY: |==[0-9]+== ' "$log" || echo 'see the log') ($log)"
        failed=1
    fi
    printf '%-10s %12s %10s %10s  %s\n' "$t" "${executed:-?}" "${seconds:-?}" "${rate:-?}" "$result"
done
exit $failed
