# shellcheck shell=bash
# Shared steps of the window tests: a virtual display of their own, the game in
# a window on it, clicks through xdotool, and checks that say what failed.
# Sourced by the tests, which set HUNT (the binary) and call window_setup first.

failures=0
tmp=""
xvfb_pid=""
hunt_pid=""
window=""
declare -A place

# A failed check is reported and the run goes on, so one run shows every fault.
check_failed() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Later steps would only fail for the same reason.
give_up() {
    echo "FAIL: $*" >&2
    keep_tmp=1
    exit 1
}

finish() {
    if [ "$failures" -gt 0 ]; then
        keep_tmp=1
        echo "$failures check(s) failed; the run's files are in $tmp" >&2
        exit 1
    fi
    echo "all checks passed"
}

cleanup() {
    if [ -n "$hunt_pid" ]; then kill "$hunt_pid" 2>/dev/null && wait "$hunt_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null; fi
    if [ -n "$tmp" ] && [ -z "${keep_tmp:-}" ]; then rm -rf "$tmp"; fi
    return 0
}

# A folder for the run (kept when a check failed, to look at) and an X server.
window_setup() {
    [ -x "$HUNT" ] || give_up "no hunt binary at '$HUNT'"
    local tool
    for tool in Xvfb xdotool import convert compare; do
        command -v "$tool" >/dev/null || give_up "$tool is not installed"
    done
    tmp="$(mktemp -d "${TMPDIR:-/tmp}/hunt-window-XXXXXX")"
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    start_display
}

# Xvfb picks a free display by itself and writes its number to fd 3.
start_display() {
    local fifo="$tmp/displayfd" number=""
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fifo" 2>"$tmp/xvfb.log" &
    xvfb_pid=$!
    read -r -t 30 number <"$fifo" || true
    [ -n "$number" ] || give_up "Xvfb did not start: $(tail -n 3 "$tmp/xvfb.log")"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# Script lines that take a shown level from its instruction to the hunt: the
# instruction's button, the tutorial's skip, the cut-scene's start.
level_start='frames 1
locate HideInstruction
click HideInstruction
locate skip_taturial
click skip_taturial
wait 1
locate start_game
click start_game
frames 2'

# Runs a headless script (from stdin) into a fresh data folder and prints what
# it prints; the layout and the aims a window session needs come from the same
# game without a window.
headless() {
    local name="$1"
    shift
    cat >"$tmp/$name.hunt"
    "$HUNT" --headless --data-dir "$tmp/$name.data" --script "$tmp/$name.hunt" "$@" \
        2>"$tmp/$name.err" || give_up "the headless run $name failed: $(tail -n 3 "$tmp/$name.err")"
}

# Reads "@ PATH at=X,Y" lines (from locate) into place[PATH]="X Y"; a path met
# again (a later screen's widget of the same name) is PATH#2, PATH#3...
read_places() {
    local line path at key n
    while read -r line; do
        [[ "$line" == "@ "*" at="* ]] || continue
        path="${line#@ }"
        path="${path% at=*}"
        at="${line##* at=}"
        key="$path"
        n=1
        while [ -n "${place[$key]+known}" ]; do
            n=$((n + 1))
            key="$path#$n"
        done
        place["$key"]="$(printf '%.0f %.0f' "${at%,*}" "${at#*,}")"
    done
}

# The value of KEY=VALUE in an inspect line.
field() {
    local line="$1" key="$2"
    sed -n "s/.* $key=\([^ ]*\).*/\1/p" <<<"$line"
}

# Starts the game in a window, in the background; its output goes to $tmp/NAME.out.
start_hunt() {
    local name="$1"
    shift
    # No leak check at the window's exit: the leak checker stops every thread
    # to read it, and the GL driver's own threads, going down at that moment,
    # now and then crash it. The headless runs and the unit tests keep it.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$HUNT" "$@" >"$tmp/$name.out" 2>&1 &
    hunt_pid=$!
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Hunt$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] || give_up "no game window appeared: $(tail -n 5 "$tmp/$name.out")"
}

# Waits for the game to end (it was told to quit); a hang fails. False when
# it exited with an error.
wait_hunt() {
    local seconds="$1" code=0 i
    for ((i = 0; i < seconds * 10; i++)); do
        kill -0 "$hunt_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$hunt_pid" 2>/dev/null; then
        kill "$hunt_pid"
        check_failed "the game was still running $seconds s after it was told to quit"
    fi
    wait "$hunt_pid" || code=$?
    hunt_pid=""
    return "$code"
}

log_lines() {
    grep -c '^pointer: ' "$1" 2>/dev/null || true
}

# Clicks PATH (a place read_places learned) and waits for the debug log to say
# where the press went. The screen may still be coming in (the window runs on
# the real clock, and slowly under the sanitizers), so a press that did not
# reach PATH is tried again; a shot it fired still fails the shot check.
press() {
    local log="$1" path="$2" at before last try i
    at="${place[$path]:-}"
    [ -n "$at" ] || give_up "the headless run did not locate $path"
    for ((try = 0; try < 4; try++)); do
        before="$(log_lines "$log")"
        # shellcheck disable=SC2086  # at is "X Y"
        xdotool mousemove --window "$window" $at
        sleep 0.3
        xdotool click 1
        for ((i = 0; i < 40; i++)); do
            [ "$(log_lines "$log")" -gt "$before" ] && break
            sleep 0.1
        done
        last="$(grep '^pointer: ' "$log" | tail -n 1)"
        [ "$last" == "pointer: press on ${path%#*}" ] && return 0
        sleep 1.5
    done
    give_up "a click on $path at ($at) did not reach it; the log's last press: '$last'"
}

# Waits until the debug log has a line TEXT; false after SECONDS (tenths too).
wait_log() {
    local log="$1" text="$2" tenths i
    tenths="$(awk -v s="$3" 'BEGIN { print int(s * 10) }')"
    for ((i = 0; i < tenths; i++)); do
        grep -qxF -- "$text" "$log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Leaves a level for the main menu by PATH (a panel's main-menu button) and
# quits the game from there with the menu's exit button and its "Yes", which
# ends the session (and its recording) as a player would.
quit_by_menu() {
    local log="$1" path="$2"
    press "$log" "$path"
    sleep 4
    press "$log" Canvas/mainmenu_/open_exit_
    sleep 1
    press "$log" Canvas/exit_/Exit
}

# Turns the view with the cursor held (relative motion), in steps of at most
# 20 pixels as a hand would.
turn() {
    local dx="$1" dy="$2" sx sy
    while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
        sx=$((dx > 20 ? 20 : dx < -20 ? -20 : dx))
        sy=$((dy > 20 ? 20 : dy < -20 ? -20 : dy))
        xdotool mousemove_relative -- "$sx" "$sy"
        dx=$((dx - sx))
        dy=$((dy - sy))
        sleep 0.05
    done
}

# A screenshot of the whole display (the window fills it).
shot() {
    import -window root "$tmp/$1.png" 2>>"$tmp/import.log" || give_up "cannot take a screenshot $1"
}

check_not_blank() {
    local name="$1" what="$2" spread
    spread="$(convert "$tmp/$name.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)"
    awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' ||
        check_failed "$what is blank (grey spread $spread, $tmp/$name.png)"
}

# Two screens differ when more than 2% of their pixels differ by more than 5%.
check_differ() {
    local a="$1" b="$2" what="$3" n
    n="$(compare -metric AE -fuzz 5% "$tmp/$a.png" "$tmp/$b.png" null: 2>&1 || true)"
    n="${n%% *}"
    awk -v n="$n" 'BEGIN { exit !(n + 0 > 18432) }' ||
        check_failed "$what look the same ($n pixels differ; $tmp/$a.png, $tmp/$b.png)"
}

# Pixels of a WxH+X+Y crop of a screenshot within 25% of a colour.
pixels_of() {
    local name="$1" crop="$2" color="$3"
    convert "$tmp/$name.png" -crop "$crop" +repage -fuzz 25% -fill black +opaque "$color" \
        -fill white -opaque "$color" -colorspace Gray -format '%[fx:round(mean*w*h)]' info:
}
