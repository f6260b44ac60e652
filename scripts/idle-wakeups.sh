#!/usr/bin/env bash
# Idle benchmark: how often the program's threads wake up while nothing changes.
#
#   scripts/idle-wakeups.sh [--settle SECONDS] [--seconds SECONDS] [--appdir DIR]
#
# Starts the program on a private Xvfb with the simulated card in its ready scenario, lets it
# settle (90 s: the splash step at 10 s, the signal poll's first quick ticks, the SMS windows'
# first reading of the card), then counts each thread's voluntary context switches (each one a
# sleep after a wake-up) over 60 s from /proc/PID/task/*/status, and prints them per thread and
# in total, per second. The card runs inside the program's process: its threads (named sim-*)
# are shown but not counted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
settle=90
seconds=60
appdir="$build/appdir"
while [ $# -gt 0 ]; do
  case "$1" in
    --settle) settle="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --appdir) appdir="$2"; shift 2 ;;
    *) echo "usage: $0 [--settle S] [--seconds S] [--appdir DIR]" >&2; exit 2 ;;
  esac
done
[ -x "$appdir/modemdesk" ] || { echo "missing $appdir/modemdesk: cmake --build build --target modemdesk" >&2; exit 2; }
. "$root/scripts/private-display.sh"

cp -a "$appdir" "$scratch/app"
rm -f "$scratch/app/db.dat"
"$scratch/app/modemdesk" >"$scratch/program.log" 2>&1 &
program=$!
bench_pids=("$program" "${bench_pids[@]}")
sleep "$settle"

snapshot() {
  for task in /proc/"$program"/task/*; do
    printf '%s\t%s\t%s\t%s\n' "${task##*/}" "$(cat "$task/comm")" \
      "$(sed -n 's/^voluntary_ctxt_switches:\s*//p' "$task/status")" \
      "$(sed -n 's/^nonvoluntary_ctxt_switches:\s*//p' "$task/status")"
  done
}
snapshot >"$scratch/before"
sleep "$seconds"
snapshot >"$scratch/after"

echo "settled ${settle} s, counted over ${seconds} s, load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$scratch/before" "$scratch/after" "$seconds" <<'EOF'
import sys
def read(path):
    out = {}
    for line in open(path):
        tid, name, vol, invol = line.rstrip("\n").split("\t")
        out[tid] = (name, int(vol), int(invol))
    return out
before, after, seconds = read(sys.argv[1]), read(sys.argv[2]), float(sys.argv[3])
total = 0.0
for tid, (name, vol, invol) in sorted(after.items(), key=lambda kv: int(kv[0])):
    vol0 = before.get(tid, (name, 0, 0))[1]
    rate = (vol - vol0) / seconds
    card = name.startswith("sim-")
    if not card:
        total += rate
    print(f"  {tid:>8} {name:16s} {rate:6.2f} wake-ups/s{'  (the card, not counted)' if card else ''}")
print(f"program: {total:.2f} wake-ups/s")
EOF
