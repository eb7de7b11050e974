#!/usr/bin/env bash
# Dinosaur jungle level 1 played by keys and mouse alone, as a window gets
# them: device lines only (pointer presses, motion, wheel, keys), never a
# `click`. From the instruction panel through the tutorial's skip and the
# cut-scene's Start, night vision, music and sound by their keys, the scope by
# the right button and the wheel, then both raptors shot until the complete
# panel opens. The script plays in the window on a virtual display of its own
# and headless; both must get there and write the same debug log.
# Usage: keys_and_mouse_test.sh HUNT
set -euo pipefail
HUNT="$1"
# shellcheck source=tests/window/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
window_setup

# Where the level's controls sit in the window's layout.
headless places <<EOF >"$tmp/places.txt"
windowed
play dino jungle 1
frames 1
locate HideInstruction
locate skip_taturial
locate start_game
EOF
read_places <"$tmp/places.txt"

frame() { echo "step 0.016667"; }
idle() {
    local i
    for ((i = 0; i < $1; i++)); do frame; done
}
# A left press and release at a layout place, as the free pointer gives it.
tap() {
    local at="${place[$1]:-}"
    [ -n "$at" ] || give_up "the headless run did not locate $1"
    # shellcheck disable=SC2086  # at is "X Y"
    set -- $at
    echo "pointer $1 $2"
    echo "down 0 $1 $2"
    frame
    echo "up 0 $1 $2"
    frame
}
key() {
    echo "key $1 1"
    frame
    echo "key $1 0"
    frame
}
# The held pointer presses at the middle of the view.
fire() {
    echo "down 0 640 360"
    frame
    echo "up 0 640 360"
    frame
}
zoom_button() {
    echo "down 1 640 360"
    frame
    echo "up 1 640 360"
    frame
}

script="$tmp/play.hunt"
{
    echo "windowed"
    echo "play dino jungle 1"
    idle 30
    tap Canvas/Instruction_Panel/HideInstruction
    idle 10
    tap Canvas/tutorial/skip_taturial
    # The cut-scene's caption and Start come a second after the level opens.
    idle 70
    tap CutScene/instructions/start_game
    idle 30
    key N
    idle 20
    key N
    idle 10
    key M
    key M
    key B
    key B
    echo "inspect Canvas/Hud/joy_stick"
    echo "inspect Canvas/Hud/key_hints"
} >"$script"

probes=0
# Runs the script so far and then the lines on stdin, headless, into a fresh
# data folder; prints what it prints.
probe() {
    probes=$((probes + 1))
    { cat "$script" && cat; } >"$tmp/probe.hunt"
    "$HUNT" --headless --data-dir "$tmp/probe$probes.data" --script "$tmp/probe.hunt" \
        2>"$tmp/probe.err" || give_up "probe $probes failed: $(tail -n 3 "$tmp/probe.err")"
}
line_of() { grep "^@ [^ ]*$1 " | tail -n 1; }

# Degrees of turn per pixel of motion.
turn_test="$(probe <<EOF
inspect PlayerMain
motion 100 0
step 0.016667
step 0.016667
inspect PlayerMain
EOF
)"
yaws="$(grep '^@ PlayerMain ' <<<"$turn_test" | sed 's/.* yaw=\([^ ]*\).*/\1/' | tr '\n' ' ')"
read -r start_yaw turned_yaw <<<"$yaws"
[ -n "${turned_yaw:-}" ] || give_up "the level did not start by its device lines: $tmp/probe.hunt"
per_px="$(awk -v a="$start_yaw" -v b="$turned_yaw" 'BEGIN { print ((b - a + 360) % 360) / 100 }')"
awk -v d="$per_px" 'BEGIN { exit !(d > 0) }' || give_up "mouse motion does not turn the view"

# Motion lines, at most 20 pixels a frame as a hand moves, for DX DY pixels.
motion_lines() {
    local dx="$1" dy="$2" sx sy
    while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
        sx=$((dx > 20 ? 20 : dx < -20 ? -20 : dx))
        sy=$((dy > 20 ? 20 : dy < -20 ? -20 : dy))
        echo "motion $sx $sy"
        frame
        dx=$((dx - sx))
        dy=$((dy - sy))
    done
    idle 3
}

# Turns the view onto TARGET (an object path's tail): from where the gun's aim
# point looks now, then nudged until the crosshair shows the animal under it.
aim_at() {
    local target="$1" now from yaw pitch at dx dy nudge
    now="$(probe <<EOF
inspect PlayerMain/head/AutoFire/Shootpoint
inspect $target
EOF
)"
    from="$(field "$(line_of /Shootpoint <<<"$now")" pos)"
    yaw="$(field "$(line_of /Shootpoint <<<"$now")" yaw)"
    pitch="$(field "$(line_of /Shootpoint <<<"$now")" pitch)"
    at="$(field "$(line_of "$target" <<<"$now")" pos)"
    [ -n "$from" ] && [ -n "$at" ] || give_up "cannot see $target from the aim point: $tmp/probe.hunt"
    read -r dx dy <<<"$(awk -v f="$from" -v t="$at" -v yaw="$yaw" -v pitch="$pitch" -v k="$per_px" '
        function round(x) { return x < 0 ? -int(-x + 0.5) : int(x + 0.5) }
        BEGIN {
            split(f, a, ","); split(t, b, ",")
            heading = atan2(b[1] - a[1], b[3] - a[3]) * 57.29578
            rise = atan2(b[2] - a[2], sqrt((b[1] - a[1])^2 + (b[3] - a[3])^2)) * 57.29578
            turn = heading - yaw
            turn -= 360 * round(turn / 360)
            print round(turn / k), round((pitch - rise) / k)
        }')"
    for nudge in 0 3 -3 6 -6 9 -9 12 -12; do
        if probe <<EOF | grep -q '^@ Canvas/Hud/cross_img .*color=#00FF00'; then
$(motion_lines "$dx" $((dy + nudge)))
inspect Canvas/Hud/cross_img
EOF
            motion_lines "$dx" $((dy + nudge)) >>"$script"
            return 0
        fi
    done
    give_up "no turn put $target under the crosshair: $tmp/probe.hunt"
}

# The nearer raptor through the scope: the right button zooms, the wheel
# zooms further and the slider follows.
aim_at Raptor_2/Body
{
    zoom_button
    echo "wheel 1"
    idle 2
    echo "inspect Canvas/Hud/slider_"
    fire
    idle 120
} >>"$script"
# The other one, from wherever the shot's kick left the view; the last kill
# goes through the slow-motion bullet and the great-job banner.
aim_at Raptor_1/Body
{
    fire
    idle 720
    echo "inspect Canvas/LevelComplete"
} >>"$script"

headless_out="$tmp/headless.out"
"$HUNT" --headless --data-dir "$tmp/headless.data" --script "$script" >"$headless_out" \
    2>"$tmp/headless.err" || check_failed "the headless play failed: $(tail -n 3 "$tmp/headless.err")"
# The window runs the same lines; its frames are drawn, and two are kept.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 240 "$HUNT" \
    --data-dir "$tmp/window.data" --script "$script" \
    --screenshot-at 6 "$tmp/hunt.png" --screenshot-at 8.5 "$tmp/scope.png" \
    >"$tmp/window.out" 2>"$tmp/window.err" ||
    check_failed "the window play failed: $(tail -n 3 "$tmp/window.err")"

for run in headless window; do
    log="$tmp/$run.data/debug.log"
    out="$tmp/$run.out"
    [ "$run" == window ] && out="$tmp/window.out"
    for text in "pointer: press on Canvas/Instruction_Panel/HideInstruction" \
        "pointer: press on Canvas/tutorial/skip_taturial" \
        "pointer: press on CutScene/instructions/start_game" \
        "pointer: fire" "kill remaining animals" "show panel"; do
        grep -qxF -- "$text" "$log" 2>/dev/null || check_failed "the $run play's log has no line '$text'"
    done
    # N twice after Start: the night button's count, on then off.
    presses="$(awk '/^pointer: press on CutScene\/instructions\/start_game$/ { on = 1; next }
                    on && /^[0-9]+$/ { printf "%s ", $0; if (++n == 2) exit }' "$log")"
    [ "$presses" == "1 2 " ] ||
        check_failed "the N key did not work the night button in the $run play (its lines: '$presses')"
    grep -q '^@ Canvas/Hud/joy_stick active=0' "$out" ||
        check_failed "the touch stick shows in the $run play: $(grep joy_stick "$out")"
    grep -q "^@ Canvas/Hud/key_hints active=1 text='.*N night" "$out" ||
        check_failed "no key hints in the $run play: $(grep key_hints "$out")"
    grep -q '^@ Canvas/Hud/slider_ active=1 .*value=2.5' "$out" ||
        check_failed "the zoom slider did not follow the zoom in the $run play: $(grep slider_ "$out")"
    grep -q '^@ Canvas/LevelComplete active=1' "$out" ||
        check_failed "the $run play did not reach the complete panel: $(grep LevelComplete "$out")"
done
diff "$tmp/headless.data/debug.log" "$tmp/window.data/debug.log" >"$tmp/log.diff" ||
    check_failed "the window's debug log differs from the headless one: $(head -n 10 "$tmp/log.diff")"
for shot in hunt scope; do
    if [ -f "$tmp/$shot.png" ]; then
        check_not_blank "$shot" "the window's $shot screenshot"
    else
        check_failed "the window took no $shot screenshot: $(tail -n 3 "$tmp/window.err")"
    fi
done

finish
