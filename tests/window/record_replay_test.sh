#!/usr/bin/env bash
# Records a window session in which dinosaur jungle level 1 is won by aiming
# with the mouse and firing with its left button, replays the recording
# headless into a fresh data folder, and checks that the replay saved the same
# values and wrote the same debug log as the session.
# Usage: record_replay_test.sh HUNT
set -euo pipefail
HUNT="$1"
# shellcheck source=tests/window/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
window_setup

# The level without a window: where its buttons sit, where the gun fires from
# and where the raptors stand (they stand still), and how far a pixel of mouse
# motion turns the view (the turn shows a frame after the motion).
headless aims --play dino jungle 1 >"$tmp/aims.txt" <<EOF
$level_start
inspect PlayerMain/head/AutoFire/Shootpoint
inspect Raptor_1/Body
inspect Raptor_2/Body
inspect PlayerMain
motion 100 0
step 0.02
step 0.02
inspect PlayerMain
aim Raptor_2
frames 1
inspect cross_img
inspect MuzzlePoint
press Fire1
wait 2
inspect MuzzlePoint
click TestObjectiveCompleteBtnClick
wait 6
locate MainMenu_1
click MainMenu_1
wait 2.5
locate open_exit_
click open_exit_
frames 2
locate Canvas/exit_/Exit
EOF
read_places <"$tmp/aims.txt"
pos() { field "$(grep "^@ .*$1 " "$tmp/aims.txt" | head -n 1)" pos; }
from="$(pos /Shootpoint)"
raptor_1="$(pos Raptor_1/Body)"
raptor_2="$(pos Raptor_2/Body)"
yaws="$(grep '^@ PlayerMain ' "$tmp/aims.txt" | sed 's/.* yaw=\([^ ]*\).*/\1/' | tr '\n' ' ')"
[ -n "$from" ] && [ -n "$raptor_1" ] && [ -n "$raptor_2" ] && [ -n "$yaws" ] ||
    give_up "the headless run did not reach the level: $tmp/aims.txt"
read -r start_yaw turned_yaw <<<"$yaws"
degrees_per_px="$(awk -v a="$start_yaw" -v b="$turned_yaw" 'BEGIN { print ((b - a + 360) % 360) / 100 }')"
awk -v d="$degrees_per_px" 'BEGIN { exit !(d > 0) }' || give_up "mouse motion does not turn the view headless"

# The mouse motion "DX DY" in pixels that turns the view from aiming at A to
# aiming at B (world points "x,y,z" seen from the gun). Up and down go by the
# same degrees per pixel as left and right; a pixel down looks down.
motion_between() {
    awk -v from="$from" -v a="$1" -v b="$2" -v k="$degrees_per_px" '
        function heading(p) { split(p, q, ","); return atan2(q[1] - f[1], q[3] - f[3]) * 57.29578 }
        function drop(p) { split(p, q, ","); return atan2(f[2] - q[2], sqrt((q[1] - f[1])^2 + (q[3] - f[3])^2)) * 57.29578 }
        function round(x) { return x < 0 ? -int(-x + 0.5) : int(x + 0.5) }
        BEGIN {
            split(from, f, ",")
            turn = heading(b) - heading(a)
            turn -= 360 * round(turn / 360)
            print round(turn / k), round((drop(b) - drop(a)) / k)
        }'
}
ahead="$(awk -v f="$from" 'BEGIN { split(f, p, ","); print p[1] "," p[2] "," p[3] + 100 }')"

# A shot kicks the view up; the muzzle, below and ahead of the gun, shows by
# how much (to a few tenths of a degree). In pixels of motion down.
muzzles="$(grep '^@ .*/MuzzlePoint ' "$tmp/aims.txt" | sed 's/.* pos=\([^ ]*\).*/\1/' | tr '\n' ' ')"
kick_px="$(awk -v m="$muzzles" -v from="$from" -v k="$degrees_per_px" '
    function below(p) { split(p, q, ","); return atan2(f[2] - q[2], q[3] - f[3]) * 57.29578 }
    BEGIN {
        split(from, f, ","); split(m, both, " ")
        x = (below(both[1]) - below(both[2])) / k
        print x < 0 ? -int(-x + 0.5) : int(x + 0.5)
    }')"
on_target="$(field "$(grep '^@ Canvas/Hud/cross_img ' "$tmp/aims.txt")" color)"
[ -n "$kick_px" ] && [ -n "$on_target" ] || give_up "the headless shot did not go as planned: $tmp/aims.txt"

# The crosshair takes its on-target colour over an animal. A player nudges
# the view up and down round the planned aim until it does.
settle_aim() {
    local k dy
    for ((k = 0; k < 12; k++)); do
        sleep 0.3
        shot aim
        [ "$(pixels_of aim 40x40+620+340 "$on_target")" -ge 30 ] && return 0
        dy=$((k % 2 == 0 ? 3 * (k + 1) : -3 * (k + 1)))
        turn 0 "$dy"
    done
    return 1
}

# The session: the level's panels by the pointer, then the nearer raptor
# straight ahead and the other one to its left, each shot until it falls.
log="$tmp/session.data/debug.log"
# --seconds only bounds a session that goes wrong; it ends by its exit button.
start_hunt session --data-dir "$tmp/session.data" --seconds 200 --record "$tmp/session.rec" \
    --play dino jungle 1
sleep 3
press "$log" Canvas/Instruction_Panel/HideInstruction
sleep 1
press "$log" Canvas/tutorial/skip_taturial
sleep 2.5
press "$log" CutScene/instructions/start_game
sleep 2

# Fires at the locked cursor until the log has TEXT: a shot may miss while the
# view still settles, and the gun takes its bolt cycle between shots.
shoot_until() {
    local text="$1" seconds="$2" shots
    for ((shots = 0; shots < 3; shots++)); do
        xdotool click 1
        wait_log "$log" "$text" "$seconds" && return 0
    done
    return 1
}
# shellcheck disable=SC2046  # "DX DY"
turn $(motion_between "$ahead" "$raptor_2")
settle_aim || check_failed "the crosshair never showed Raptor_2 under it"
# The level's first kill leaves animals to hunt; the last one ends it, after
# the slow-motion bullet and the great-job banner.
shoot_until "kill remaining animals" 2.5 || check_failed "three shots at Raptor_2 did not kill it"
read -r dx dy <<<"$(motion_between "$raptor_2" "$raptor_1")"
sleep 1
turn "$dx" $((dy + kick_px))
settle_aim || check_failed "the crosshair never showed Raptor_1 under it"
shoot_until "show panel" 12 || check_failed "three shots at Raptor_1 did not end the level"

# The level-complete panel's way home, then out of the game; the replay goes
# through the scene change as well.
sleep 1
quit_by_menu "$log" Canvas/LevelComplete/MainMenu_1
wait_hunt 30 || check_failed "the window session exited with an error: $(tail -n 5 "$tmp/session.out")"
"$HUNT" prefs list --data-dir "$tmp/session.data" >"$tmp/session.prefs"
grep -qx "level_new int 2" "$tmp/session.prefs" ||
    check_failed "the session did not open level 2 (its saved values: $tmp/session.prefs)"

# The replay, into a fresh data folder.
"$HUNT" --headless --data-dir "$tmp/replay.data" --script "$tmp/session.rec" \
    >"$tmp/replay.out" 2>&1 || check_failed "the replay failed: $(tail -n 3 "$tmp/replay.out")"
"$HUNT" prefs list --data-dir "$tmp/replay.data" >"$tmp/replay.prefs"
diff "$tmp/session.prefs" "$tmp/replay.prefs" >"$tmp/prefs.diff" ||
    check_failed "the replay saved other values than the session: $(head -n 10 "$tmp/prefs.diff")"

# A headless run starts on the start scene before its script's "play" line
# enters the level, and that start writes its own lines first; the window
# session entered the level directly. Both made the ad manager with their first
# scene, so both begin with its lines. What a bare headless start writes is
# dropped from the front of the replay's log, and the lines the session's log
# begins with in common with it from the session's, nothing else.
"$HUNT" --headless --data-dir "$tmp/bare.data" --seconds 0 >/dev/null 2>&1 ||
    give_up "a bare headless start failed"
bare_lines="$(wc -l <"$tmp/bare.data/debug.log")"
common="$(awk 'NR == FNR { bare[FNR] = $0; n = FNR; next }
               FNR <= n && $0 == bare[FNR] && !differs { same = FNR; next }
               { differs = 1 }
               END { print same + 0 }' "$tmp/bare.data/debug.log" "$log")"
cp "$tmp/replay.data/debug.log" "$tmp/replay.log"
cp "$log" "$tmp/session.log"
if [ "$bare_lines" -gt 0 ] && head -n "$bare_lines" "$tmp/replay.log" | cmp -s - "$tmp/bare.data/debug.log" &&
    [ "$common" -lt "$bare_lines" ]; then
    tail -n +$((bare_lines + 1)) "$tmp/replay.data/debug.log" >"$tmp/replay.log"
    tail -n +$((common + 1)) "$log" >"$tmp/session.log"
fi
diff "$tmp/session.log" "$tmp/replay.log" >"$tmp/log.diff" ||
    check_failed "the replay's debug log differs from the session's: $(head -n 10 "$tmp/log.diff")"

finish
