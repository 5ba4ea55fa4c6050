#!/bin/sh
# Every `scripts/play ...` example of the README runs as written (the game binary for
# scripts/play, a scratch folder for /tmp, offscreen drawing) and does what the README says of it.
# Usage: readme_examples_test.sh README PUNCHLINE WORKDIR
set -eu
readme=$1
punchline=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work"
export PUNCHLINE_DATA_DIR="$work/data"  # for the examples that name no folder
fail() { echo "FAIL: $*" >&2; exit 1; }
says() { tr '\n' ' ' < "$readme" | grep -q -F "$1" || fail "the README no longer says: $1"; }

grep -o '`scripts/play [^`]*`' "$readme" | tr -d '`' > examples.txt
test "$(wc -l < examples.txt)" -ge 4 || fail "examples went missing from the README"
n=0
while IFS= read -r example; do
  n=$((n + 1))
  # /tmp/ first: the game's own path may lie under /tmp (a fresh clone there).
  command=$(printf '%s\n' "$example" | sed -e "s|/tmp/|$work/tmp/|g" -e "s|^scripts/play|\"$punchline\"|")
  mkdir -p tmp
  echo "example $n: $example"
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen sh -c "$command" > "out$n.txt" 2> "err$n.txt" ||
    fail "$example exited $?: $(tail -n 2 "err$n.txt")"
  report="out$n.txt"
  case "$example" in *"> "*) report=$(printf '%s\n' "$example" | sed 's/.*> *//') ;; esac
  grep -q '^frames=[0-9]* seconds=[0-9.]* hash=[0-9a-f]\{16\}$' "$report" ||
    fail "$example printed no summary line"
  case "$example" in
    *"--frames 600 "*)
      grep -q '^frames=600 seconds=10.000 ' "$report" || fail "600 frames are 10 s: $(cat "$report")" ;;
    *"--levels 9 "*)
      says "plays levels 1 to 9, and run again on the same folder it carries on from level 10"
      test "$(sed -n 's/^level \([0-9]*\) .*/\1/p' "$report" | tr '\n' ' ')" = "1 2 3 4 5 6 7 8 9 " ||
        fail "--levels 9 played: $(grep '^level ' "$report" | cut -c1-30)"
      sh -c "$command" > again.txt 2> /dev/null
      grep '^level ' again.txt | head -n 1 | grep -q '^level 10 ' || fail "a second run did not carry on" ;;
    *"> report.txt"*)
      says "Standard output holds only the report"
      if grep -v -E '^(spend rule: |bought |level [0-9]+ \(build index|frames=)' report.txt; then
        fail "report.txt holds more than the report"
      fi
      grep -q '^\[info\]' "err$n.txt" || fail "the log is not on stderr" ;;
    *"--screenshot shot.png --at-frame 3"*)
      head -c 8 shot.png | grep -q PNG || fail "no PNG written"
      says "its summary line is that of \`--headless --frames N+1\`"
      "$punchline" --headless --scene 14 --frames 4 --data-dir "$work/tmp/shot_headless" > headless.txt 2> /dev/null
      test "$(grep '^frames=' "$report")" = "$(cat headless.txt)" || fail "the screenshot's summary is not the headless run's" ;;
    *) fail "an example no check knows: $example (add its claim here)" ;;
  esac
done < examples.txt
echo "README examples: $n ok"
