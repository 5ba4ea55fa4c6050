#!/usr/bin/python3
"""scripts/balance on a small run: 2 seeds x 2 levels x 1 skill. Its report and tables parse, each
level's figures equal the program's own per-level line, and every level played has its map."""
import csv
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

root = Path(__file__).resolve().parents[2]
binary = sys.argv[1]
out = Path(tempfile.mkdtemp(prefix="balance-test-"))
subprocess.run([str(root / "scripts/balance"), "--no-build", "--binary", binary, "--seeds", "1-2",
                "--skills", "1.0", "--levels", "2", "--jobs", "2", "--out", str(out)],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

records = [json.loads(l) for l in (out / "report.jsonl").read_text().splitlines()]
rows = list(csv.DictReader(open(out / "levels.csv")))
check(len(records) == 4 and len(rows) == 4, f"4 level endings, got {len(records)} and {len(rows)}")

# "seed 1 skill 1: level 1 (build index 1): won, coins 36, distance 179.7, punches 43, ..."
line_re = re.compile(r"seed (\d+) skill \S+: level (\d+) \(build index (\d+)\): (won|lost), coins (-?\d+), "
                     r"distance (-?[\d.]+), punches (\d+), enemies (\d+), bags (\d+), meters (\d+), frames (\d+)")
printed = {}
for l in (out / "lines.txt").read_text().splitlines():
    m = line_re.match(l)
    check(m is not None, f"a per-level line: {l}")
    if m:
        seed, level = int(m[1]), int(m[2])
        printed[(seed, level)] = m
check(len(printed) == 4, f"4 printed level lines, got {len(printed)}")
for row in rows:
    m = printed.get((int(row["seed"]), int(row["level"])))
    check(m is not None, f"a printed line for {row['seed']}/{row['level']}")
    if not m:
        continue
    check(row["buildIndex"] == m[3], f"build index {row['buildIndex']} vs {m[3]}")
    check((row["won"] == "True") == (m[4] == "won"), "won")
    for key, group in [("coins", 5), ("punches", 7), ("enemies", 8), ("bags", 9), ("meters", 10),
                       ("frames", 11)]:
        check(int(row[key]) == int(m[group]), f"{key}: {row[key]} vs {m[group]}")
    check(abs(float(row["distance"]) - float(m[6])) < 0.051, f"distance {row['distance']} vs {m[6]}")
    check(int(row["balance"]) >= 0 and row["YearPrice"] != "", "the progression after the level")

losses = list(csv.DictReader(open(out / "losses.csv")))
check(sum(len(r["losses"]) for r in records) == len(losses), "every loss in losses.csv")
html = (out / "report.html").read_text(encoding="utf-8")
check(html.count("data:image/png;base64,") >= 2 + len({r["buildIndex"] for r in records}),
      "the plots and a map per level in the page")
for r in records:
    check((out / f"map_{r['buildIndex']}.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n",
          f"map of build index {r['buildIndex']}")

for f in failures:
    print("FAILED:", f)
print("balance report: ok" if not failures else "balance report: failed")
sys.exit(1 if failures else 0)
