#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays a level from there, from
# another working folder and without HUNT_ASSETS_DIR; then checks which assets
# folder wins and that a missing one is reported on one line.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake="$1"
build="$2"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/hunt-install-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
unset HUNT_ASSETS_DIR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$tmp/p" >/dev/null
[ -x "$tmp/p/bin/hunt" ] || fail "no bin/hunt in the prefix"
[ -f "$tmp/p/share/hunt/assets/levels.json" ] || fail "no share/hunt/assets/levels.json"

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
play=(--headless --seconds 1 --play dino jungle 1)

# Runs the installed game; sets code and err.
run() {
    set +e
    err="$("$tmp/p/bin/hunt" "${play[@]}" --data-dir "$tmp/data" 2>&1 >/dev/null)"
    code=$?
    set -e
}

run
[ "$code" -eq 0 ] || fail "the installed game exited $code: $err"

# A bad table in a folder proves that folder was the one read.
expect_read() {
    local folder="$1"
    mkdir -p "$folder"
    echo '{"showcase_animals": []}' >"$folder/levels.json"
    run
    [ "$code" -eq 1 ] || fail "exited $code with a bad $folder/levels.json"
    [[ "$err" == "hunt: $folder/levels.json: "* ]] || fail "did not read $folder: $err"
}
expect_read "$tmp/p/share/hunt/assets"  # the prefix's, not the source tree's
expect_read "$tmp/p/bin/assets"         # beside the executable comes first

export HUNT_ASSETS_DIR="$tmp/nowhere"
run
[ "$code" -eq 1 ] || fail "exited $code with HUNT_ASSETS_DIR missing"
[ "$err" == "hunt: no assets folder at HUNT_ASSETS_DIR=$tmp/nowhere" ] ||
    fail "unexpected message for a missing HUNT_ASSETS_DIR: $err"
echo "installed game runs from $tmp/p"
