#!/usr/bin/env bash
# The hunting bot's free hunting, SECONDS of headless play in each variant at
# once: memory at the end within 5% of the first minute's, no object, component
# or timed-work count growing, no warning that keeps coming. Prints each
# variant's soak line; HUNT_SOAK_KEEP=DIR keeps the reports (JSON) there.
# Usage: soak_test.sh HUNT SECONDS [VARIANT...]
set -u
hunt=$1
seconds=$2
shift 2
variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=(0 1 2 3 4 5)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${HUNT_SOAK_KEEP:-}
[ -z "$keep" ] || mkdir -p "$keep" || exit 1

run_one() {
    local work=$1 hunt=$2 seconds=$3 variant=$4
    local dir=$work/free_$variant
    mkdir -p "$dir/data"
    # Enough coins for two hours of refills of bullets and time.
    "$hunt" prefs set mycoins 1000000 --data-dir "$dir/data" >/dev/null || return 1
    "$hunt" --headless --data-dir "$dir/data" --seed 7 --play free "$variant" --bot \
        --seconds "$seconds" --soak-report "$dir/report.json" >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/code"
}
export -f run_one

printf '%s\n' "${variants[@]}" |
    xargs -P "${HUNT_SOAK_JOBS:-6}" -I{} bash -c 'run_one "$0" "$1" "$2" {}' "$work" "$hunt" "$seconds"

failed=0
for variant in "${variants[@]}"; do
    dir=$work/free_$variant
    code=$(cat "$dir/code" 2>/dev/null || echo "?")
    grep -E '^(bot|soak): ' "$dir/err" 2>/dev/null
    if [ "$code" != 0 ]; then
        echo "FAIL free $variant (exit $code)"
        grep -v -E '^(bot|soak): ' "$dir/err" 2>/dev/null | tail -5 | sed 's/^/    /'
        failed=1
    elif ! grep -q '"pass": true' "$dir/report.json" 2>/dev/null; then
        echo "FAIL free $variant: the report does not say the soak passed"
        failed=1
    fi
    [ -z "$keep" ] || cp "$dir/report.json" "$keep/free_$variant.json" 2>/dev/null
done
exit $failed
