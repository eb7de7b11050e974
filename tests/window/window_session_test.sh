#!/usr/bin/env bash
# A player's first session in the window, on a virtual display of its own:
# from the start screen to dinosaur jungle level 1 by clicking only, then a
# drag to look round, one shot, and out through the pause panel and the main
# menu's exit. Checks that the start screen, the main menu
# and the level are drawn and differ, that the crosshair is drawn, that clicks
# on buttons are not shots, and that the drag turned the view.
# Usage: window_session_test.sh HUNT
set -euo pipefail
HUNT="$1"
# shellcheck source=tests/window/session_lib.sh
source "$(dirname "$0")/session_lib.sh"
window_setup

# The same flow without a window: where each button sits, the crosshair's
# colour in the level's first view, the view's turn at the start, and how far
# a pixel of mouse motion turns it (the turn shows a frame after the motion).
headless flow >"$tmp/flow.txt" <<EOF
frames 1
locate AcceptPrivacy
click AcceptPrivacy
wait 2.5
locate PlayWithLoading
click PlayWithLoading
wait 2.5
locate mode_select_btn_auto
click mode_select_btn_auto
frames 2
locate env_select_btn_auto
click env_select_btn_auto
wait 5
locate dino_jungle/content/PlayLevel_1
click PlayLevel_1
locate Canvas/select_btn
click Canvas/select_btn
wait 2.5
locate select_btn
click select_btn
wait 2.5
$level_start
inspect cross_img
inspect PlayerMain
motion 100 0
step 0.02
step 0.02
inspect PlayerMain
key Escape 1
step 0.02
key Escape 0
step 0.02
locate Canvas/pause_panel/MainMenu
click Canvas/pause_panel/MainMenu
wait 2.5
locate open_exit_
click open_exit_
frames 2
locate Canvas/exit_/Exit
EOF
read_places <"$tmp/flow.txt"
cross_color="$(field "$(grep '^@ Canvas/Hud/cross_img ' "$tmp/flow.txt")" color)"
start_yaw="$(field "$(grep '^@ PlayerMain ' "$tmp/flow.txt" | head -n 1)" yaw)"
turned_yaw="$(field "$(grep '^@ PlayerMain ' "$tmp/flow.txt" | tail -n 1)" yaw)"
[ -n "$cross_color" ] && [ -n "$start_yaw" ] && [ -n "$turned_yaw" ] ||
    give_up "the headless flow did not reach the level: $tmp/flow.txt"
degrees_per_100px=$(((turned_yaw - start_yaw + 360) % 360))

# The session, recorded so that its end state can be read back headless.
log="$tmp/session.data/debug.log"
# --seconds only bounds a session that goes wrong; it ends by its exit button.
start_hunt session --data-dir "$tmp/session.data" --seconds 200 --record "$tmp/session.rec"

# The start screen: the privacy notice over the start scene.
sleep 3
shot start
press "$log" Canvas/Start/privacyPanal/AcceptPrivacy

# The main menu, after the loading bar.
sleep 3.5
shot menu
press "$log" Canvas/mainmenu_/PlayWithLoading

# Mode and environment by their automatic buttons, then level 1 from the list
# once it has scrolled, the level's select button and the gun shop's.
sleep 3.5
press "$log" Canvas/modes/mode_select_btn_auto
sleep 1
press "$log" Canvas/env_panel/env_select_btn_auto
sleep 6
press "$log" Canvas/dino_jungle/content/PlayLevel_1
sleep 0.5
press "$log" Canvas/select_btn
sleep 3.5
press "$log" "Canvas/select_btn#2"

# The level: its instruction panel, the tutorial skipped, the cut-scene's start.
sleep 5
press "$log" Canvas/Instruction_Panel/HideInstruction
sleep 1
press "$log" Canvas/tutorial/skip_taturial
sleep 2.5
press "$log" CutScene/instructions/start_game
sleep 2
shot level

# A drag with the middle button (the left one would fire) turns the view.
drag_px=150
xdotool mousedown 2
turn "$drag_px" 0
xdotool mouseup 2
sleep 1.5
shot turned

# The player's first shot, a left click at the locked cursor.
before_shot="$(wc -l <"$log")"
xdotool click 1
sleep 1.5

# Escape pauses, which frees the cursor for the pause panel; from there to
# the main menu and out of the game.
xdotool key Escape
sleep 1
quit_by_menu "$log" Canvas/pause_panel/MainMenu
wait_hunt 30 || check_failed "the window session exited with an error: $(tail -n 5 "$tmp/session.out")"

check_not_blank start "the start screen"
check_not_blank menu "the main menu"
check_not_blank level "the level"
check_differ start menu "the start screen and the main menu"
check_differ menu level "the main menu and the level"
check_differ start level "the start screen and the level"
check_differ level turned "the level before and after the drag"

# The crosshair (a 40x40 image at 620,340) is drawn in the game's colour at
# the middle of the view, and that colour is not simply the scenery's.
at_cross="$(pixels_of level 40x40+620+340 "$cross_color")"
beside="$(pixels_of level 40x40+540+340 "$cross_color")"
[ "$at_cross" -ge 30 ] && [ "$at_cross" -gt $((beside * 4)) ] ||
    check_failed "no crosshair in $cross_color at the view's middle ($at_cross pixels there, $beside beside it)"

# Clicks on the panels' buttons are presses on them, never shots; the left
# click in the level is.
grep -qx "pointer: press on Canvas/Instruction_Panel/HideInstruction" "$log" ||
    check_failed "the debug log has no press on HideInstruction"
if head -n "$before_shot" "$log" | grep -qx "pointer: fire"; then
    check_failed "a click meant for a button fired: $(head -n "$before_shot" "$log" | grep -n -x 'pointer: fire' | head -n 3 | tr '\n' ' ')"
fi
tail -n +$((before_shot + 1)) "$log" | grep -qx "pointer: fire" ||
    check_failed "the left click in the level was not a shot"

# The recording played back headless has the view turned by the drag when
# the player pauses (the first Escape).
awk '/^key Escape 1$/ && !seen { print "inspect PlayerMain"; seen = 1 } { print }' \
    "$tmp/session.rec" >"$tmp/replay.hunt"
"$HUNT" --headless --data-dir "$tmp/replay.data" --script "$tmp/replay.hunt" \
    >"$tmp/replay.txt" 2>"$tmp/replay.err" || check_failed "the replay failed: $(tail -n 3 "$tmp/replay.err")"
yaw="$(field "$(grep '^@ PlayerMain ' "$tmp/replay.txt" | tail -n 1)" yaw)"
expected=$(((start_yaw + drag_px * degrees_per_100px / 100) % 360))
if [ -z "$yaw" ]; then
    check_failed "the replay did not reach the level: $tmp/replay.txt"
elif [ "$yaw" == "$start_yaw" ]; then
    check_failed "the drag did not turn the view (yaw $yaw, as at the start)"
elif [ $(((yaw - expected + 361) % 360)) -gt 2 ]; then
    check_failed "the drag of $drag_px pixels turned the view to yaw $yaw, not $expected"
fi

finish
