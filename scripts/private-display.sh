# Sourced by the benchmarks: a scratch folder removed at exit, a private Xvfb (DISPLAY set, its
# own runtime folder for the program's single-instance lock) and the simulated card, ready.
# Processes added to bench_pids are ended at exit. Needs Xvfb.
command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 2; }
scratch="$(mktemp -d)"
bench_pids=()
end_bench() {
  for p in "${bench_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${bench_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap end_bench EXIT
mkdir -m 700 "$scratch/runtime"
# -br: a black root, so a window's first paint shows; -noreset: the server stays as clients go.
Xvfb -displayfd 3 -noreset -br -nolisten tcp -screen 0 1280x800x24 3>"$scratch/display" >/dev/null 2>&1 &
bench_pids+=($!)
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
export MODEMDESK_DEVICE=sim:ready
