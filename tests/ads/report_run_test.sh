#!/usr/bin/env bash
# A headless run of a few minutes over a simulated ad network with known
# interstitial fill rates per tier: the player opens and closes the main menu's
# shop again and again (each opening requests an interstitial, each closing
# shows the one loaded). `hunt ads report` of that data folder must give back
# the configured rates within three standard deviations of a binomial.
# Usage: report_run_test.sh HUNT [HTML_OUT]
# With HTML_OUT the run's report is also written there as a page.
set -euo pipefail
HUNT="$1"
HTML_OUT="${2:-}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

declare -A rate=([H]=0.3 [M]=0.6 [L]=1.0)
cycles=200

cat >"$tmp/ads.json" <<EOF
{"formats": {"interstitial": {
  "high": {"latency": 0.05, "fill_rate": ${rate[H]}, "errors": ["No fill."], "close_after": 0.2},
  "medium": {"latency": 0.05, "fill_rate": ${rate[M]}, "errors": ["No fill."], "close_after": 0.2},
  "low": {"latency": 0.05, "fill_rate": ${rate[L]}, "errors": ["No fill."], "close_after": 0.2}}}}
EOF

{
    echo "wait 2"
    echo "click AcceptPrivacy"
    echo "click LoadMenuScene"
    echo "frames 1"
    # The shop's request comes 0.2 s after it opens and walks the tiers at
    # 0.05 s each; the viewer closes the ad on show after 0.2 s.
    for ((i = 0; i < cycles; ++i)); do
        echo "click open_store_"
        echo "wait 0.5"
        echo "click close_store_"
        echo "wait 0.4"
    done
} >"$tmp/script.hunt"

mkdir -p "$tmp/data"
if ! "$HUNT" --headless --seed 7 --data-dir "$tmp/data" --ads "$tmp/ads.json" \
    --script "$tmp/script.hunt" >"$tmp/run.out" 2>"$tmp/run.err"; then
    echo "the run failed:" >&2
    tail -20 "$tmp/run.err" >&2
    exit 1
fi
"$HUNT" ads report --data-dir "$tmp/data" >"$tmp/report.txt"
if [[ -n "$HTML_OUT" ]]; then
    "$HUNT" ads report --data-dir "$tmp/data" --html "$HTML_OUT" >/dev/null
fi
cat "$tmp/report.txt"

status=0
for tier in H M L; do
    # The interstitial's rows: iad TIER REQUESTS FILLS ...
    read -r requests fills < <(awk -v t="$tier" '$1 == "iad" && $2 == t {print $3, $4}' \
        "$tmp/report.txt")
    if [[ -z "${requests:-}" ]]; then
        echo "FAIL: no interstitial $tier row in the report" >&2
        status=1
        continue
    fi
    verdict="$(awk -v n="$requests" -v k="$fills" -v p="${rate[$tier]}" 'BEGIN {
        if (n < 20) { print "too few requests"; exit }
        sigma = sqrt(n * p * (1 - p)); off = k - n * p; if (off < 0) off = -off
        if (off > 3 * sigma + 1e-9) printf "off by %.1f fills, 3 sigma is %.1f", off, 3 * sigma
        else print "ok" }')"
    measured="$(awk -v n="$requests" -v k="$fills" 'BEGIN {printf "%.3f", k / n}')"
    echo "interstitial $tier: requested rate ${rate[$tier]}, measured $measured ($fills of $requests): $verdict"
    [[ "$verdict" == ok ]] || status=1
done
exit $status
