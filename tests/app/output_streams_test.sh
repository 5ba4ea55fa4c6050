#!/bin/sh
# The program's two streams: stdout holds only what a caller reads (the bot's rule and purchases,
# a line per level, the summary), stderr the game's log and the progress; --quiet leaves stderr
# only warnings and errors. Usage: output_streams_test.sh PUNCHLINE WORKDIR
set -eu
punchline=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$punchline" --headless --autoplay --levels 2 --data-dir a --record run.json > out.txt 2> err.txt
# Every stdout line is a report line.
if grep -v -E '^(spend rule: |bought |level [0-9]+ \(build index [0-9]+\): (won|lost), |frames=[0-9]+ seconds=)' out.txt; then
  fail "stdout holds lines that are not the report"
fi
test "$(grep -c '^level ' out.txt)" -eq 2 || fail "two level lines on stdout"
tail -n 1 out.txt | grep -q '^frames=.* hash=' || fail "the summary is stdout's last line"
# The log's plain lines (a gate's "Power +5", a block's damage) and the progress are on stderr.
grep -q '^\[info\] Power +' err.txt || fail "gate texts logged on stderr"
grep -q '^progress: level 2 of 2, ' err.txt || fail "progress on stderr"
if grep -q -E '^(level |frames=)' err.txt; then fail "report lines on stderr"; fi

# --quiet: the same report, and nothing on stderr when nothing is wrong.
"$punchline" --headless --autoplay --levels 2 --data-dir b --quiet > quiet_out.txt 2> quiet_err.txt
cmp out.txt quiet_out.txt || fail "--quiet changed the report"
test ! -s quiet_err.txt || fail "--quiet left lines on stderr: $(head -n 3 quiet_err.txt)"

# ...but a warning still shows: replaying on data that has moved on since the recording.
"$punchline" --headless --replay run.json --data-dir a --quiet > replay_out.txt 2> replay_err.txt
grep -q 'warning.*replay: the stored progress is at' replay_err.txt || fail "--quiet hid a warning"
if grep -q -E '^(\[info\]|progress:)' replay_err.txt; then fail "--quiet kept log lines"; fi
tail -n 1 replay_out.txt | grep -q '^frames=' || fail "the replay's summary on stdout"
echo "output streams: ok"
