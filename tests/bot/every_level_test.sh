#!/usr/bin/env bash
# The hunting bot wins every level of every set (6 sets x 20 levels), and in
# each free-hunting variant keeps five animals on the map over ten minutes of
# play. Runs headless, in parallel; prints the slowest level (wall and game time).
# Usage: every_level_test.sh HUNT
set -u
hunt=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${HUNT_BOT_JOBS:-$(nproc)}

# One run: its words, exit code, wall seconds and the bot's line.
run_one() {
    local work=$1 hunt=$2 name=$3
    shift 3
    local dir=$work/$name
    mkdir -p "$dir/data"
    # Enough coins for free hunting's refills of bullets and time.
    "$hunt" prefs set mycoins 1000000 --data-dir "$dir/data" >/dev/null || return 1
    local start code
    start=$EPOCHREALTIME
    "$hunt" --headless --data-dir "$dir/data" --seed 7 --play "$@" --bot \
        >"$dir/out" 2>"$dir/err"
    code=$?
    echo "$code $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }') \
$(grep '^bot: ' "$dir/err" | tail -1)" >"$dir/result"
}
export -f run_one

# Every level of every set: the game itself says how many levels a set has.
: >"$work/runs"
for mode in deer dino safari; do
    for place in jungle snow; do
        levels=$("$hunt" --headless --data-dir "$work/ask" --play $mode $place 10000 2>&1 |
            sed -n 's/.* has \([0-9]*\) levels*,.*/\1/p')
        [ -n "$levels" ] || {
            echo "cannot tell how many levels $mode $place has"
            exit 1
        }
        for n in $(seq 1 "$levels"); do echo "${mode}_${place}_$n $mode $place $n"; done >>"$work/runs"
    done
done
for variant in 0 1 2 3 4 5; do echo "free_$variant free $variant" >>"$work/runs"; done
[ "$(grep -c -v '^free' "$work/runs")" -ge 120 ] || {
    echo "expected 120 levels, found $(grep -c -v '^free' "$work/runs")"
    exit 1
}

# The free-hunting runs are the longest: start them first.
sort -r "$work/runs" | grep '^free' >"$work/order"
grep -v '^free' "$work/runs" >>"$work/order"
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" "$2" "${@:3}"' "$work" "$hunt" <"$work/order"

failed=0
while read -r name words; do
    result=$(cat "$work/$name/result" 2>/dev/null || echo "? 0 (no result)")
    read -r code wall line <<<"$result"
    if [ "$code" != 0 ]; then
        echo "FAIL $words (exit $code): $line"
        grep -v '^bot: ' "$work/$name/err" | tail -5 | sed 's/^/    /'
        failed=1
    fi
    case $name in
    free_*)
        echo "$line  [wall ${wall}s]"
        grep -q "(fewest 5)" <<<"$line" || {
            echo "FAIL $words: free hunting did not keep five animals"
            failed=1
        }
        ;;
    esac
done <"$work/runs"

# The slowest level by game time, and by wall time.
for name in $(grep -v '^free' "$work/runs" | cut -d' ' -f1); do
    read -r code wall line <<<"$(cat "$work/$name/result" 2>/dev/null)"
    game=$(sed -n 's/.* in \([0-9.]*\) s.*/\1/p' <<<"$line")
    echo "${game:-0} $wall $line"
done >"$work/times"
echo "slowest in game time: $(sort -g -r "$work/times" | head -1 | cut -d' ' -f3-)" \
    "[wall $(sort -g -r "$work/times" | head -1 | cut -d' ' -f2)s]"
echo "slowest in wall time: $(sort -g -r -k2 "$work/times" | head -1 | cut -d' ' -f3-)" \
    "[wall $(sort -g -r -k2 "$work/times" | head -1 | cut -d' ' -f2)s]"
echo "levels won: $(grep -c ' complete in ' "$work/times") of $(wc -l <"$work/times")"
exit $failed
