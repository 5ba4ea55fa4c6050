#!/bin/sh
# A screenshot runs on the headless clock: frame N of a bot's run drawn offscreen is N/60 s into
# the game, its summary line (frames, seconds, hash) is the headless run's for the same seed, scene
# and frames, and the picture is the same on every run. Usage: screenshot_clock_test.sh PUNCHLINE WORKDIR
set -eu
punchline=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
shoot() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
    "$punchline" --autoplay --seed 3 --screenshot "$1.png" --at-frame 600 --data-dir "$1" --quiet > "$1.txt"
}
shoot first
shoot second
"$punchline" --headless --autoplay --seed 3 --frames 601 --data-dir headless --quiet > headless.txt
grep '^frames=' first.txt > first_summary.txt
grep '^frames=' headless.txt > headless_summary.txt
grep -q '^frames=601 seconds=10.017 hash=' first_summary.txt || fail "frame 600 is 10 s of game: $(cat first_summary.txt)"
cmp first_summary.txt headless_summary.txt || fail "the screenshot's run differs from the headless one"
cmp first.png second.png || fail "the picture changed between runs"
echo "screenshot clock: ok"
