#!/usr/bin/env bash
# Start-up benchmark: how long after its start the program's windows are mapped, side by side
# with an empty 640x476 Qt window built by the same CMake (app/bench), on a private Xvfb.
#
#   scripts/startup-bench.sh [-n RUNS] [--rows N] [--appdir DIR]
#
# Each round runs, in turn: the empty window; the program without its skin (no splash, so the
# main window is its first window); the program with its skin (the splash is its first window).
# The program runs on a copy of the appdir with the simulated card in its ready scenario; with
# --rows its db.dat holds N call entries (needs the sqlite3 command). For each, the time from its
# start until the window is mapped and until it is painted: the median, the range, and for the
# program the median of its ratios to the empty window of the same round.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
runs=40
rows=0
appdir="$build/appdir"
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --rows) rows="$2"; shift 2 ;;
    --appdir) appdir="$2"; shift 2 ;;
    *) echo "usage: $0 [-n RUNS] [--rows N] [--appdir DIR]" >&2; exit 2 ;;
  esac
done

probe="$build/app/bench/startup_map_probe"
empty="$build/app/bench/startup_empty_window"
for f in "$probe" "$empty" "$appdir/modemdesk"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build build --target modemdesk startup_map_probe startup_empty_window" >&2; exit 2; }
done
. "$root/scripts/private-display.sh"

# Two copies of the program's folder: with and without the skin. The program writes there, and
# its single-instance lock goes to a runtime folder of its own.
cp -a "$appdir" "$scratch/skinned"
rm -f "$scratch/skinned/db.dat"
cp -a "$scratch/skinned" "$scratch/plain"
rm -rf "$scratch/plain/resource/image"

# "mapped painted" of the window the probe waits for.
times() { "$probe" "$@" | sed -n 's/.*target=\([0-9.-]*\) painted=\([0-9.-]*\).*/\1 \2/p'; }
time_empty() { times -- "$empty"; }
time_plain() { times -- "$scratch/plain/modemdesk"; }
time_skinned() { times --size any -- "$scratch/skinned/modemdesk"; }

# The first start creates db.dat; then the rows go in.
time_plain >/dev/null
time_skinned >/dev/null
if [ "$rows" -gt 0 ]; then
  command -v sqlite3 >/dev/null || { echo "--rows needs the sqlite3 command" >&2; exit 2; }
  sqlite3 "$scratch/plain/db.dat" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
    INSERT INTO call_entries (kind, number, started_at, duration, bytes_sent, bytes_received, ip_address)
    SELECT 1 + i % 4, '+8613900' || (100000 + i), '2026-01-01 10:00:00', i % 3600, i * 10.0, i * 40.0, '10.0.0.1' FROM n;"
  cp "$scratch/plain/db.dat" "$scratch/skinned/db.dat"
fi
# Warm-up: the files in the page cache, Qt's caches filled.
time_empty >/dev/null; time_plain >/dev/null; time_skinned >/dev/null

: >"$scratch/figures"
for i in $(seq "$runs"); do
  echo "$(time_empty) $(time_plain) $(time_skinned)" >>"$scratch/figures"
done

echo "$runs rounds, db.dat with $rows extra rows, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$scratch/figures" <<'EOF'
import statistics, sys
rounds = [list(map(float, line.split())) for line in open(sys.argv[1]) if len(line.split()) == 6]
rounds = [r for r in rounds if min(r) > 0]
names = ["empty 640x476 window", "main window, no skin", "first window (splash)"]
for k, name in enumerate(names):
    for j, what in enumerate(["mapped", "painted"]):
        i = 2 * k + j
        v = [r[i] for r in rounds]
        line = f"{name:22s} {what:8s} median {statistics.median(v):7.1f} ms  (min {min(v):6.1f}, max {max(v):6.1f})"
        if k:
            line += f"  ratio {statistics.median(r[i] / r[j] for r in rounds):.2f}x"
        print(line)
print(f"{len(rounds)} complete rounds")
EOF
