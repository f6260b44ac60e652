#!/usr/bin/env bash
# Fuzzes the device engine's answer parsers, line reader and PDU decoder for a short time each, starting from
# the corpora kept in devengine/fuzz/corpus. MODEMDESK_FUZZ_SECONDS sets the time per target
# (default 60). New inputs go to build-fuzz/found/; a crash fails the run and leaves its input
# as build-fuzz/crash-*. Builds with clang in build-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" fuzz
# A first run installs clang; its runtime package is known only once clang is there.
"$root/scripts/deps.sh" fuzz
seconds="${MODEMDESK_FUZZ_SECONDS:-60}"
out="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DMODEMDESK_FUZZ=ON -DMODEMDESK_BUILD_TESTS=OFF \
    -DMODEMDESK_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$out" -j"$(nproc)" --target fuzz_parsers fuzz_line_reader fuzz_pdu

for spec in parsers:fuzz_parsers:512 line_reader:fuzz_line_reader:4096 pdu:fuzz_pdu:400; do
  IFS=: read -r corpus target maxlen <<<"$spec"
  mkdir -p "$out/found/$corpus"
  echo "Fuzzing $target for ${seconds}s"
  "$out/devengine/fuzz/$target" -max_total_time="$seconds" -max_len="$maxlen" \
      -artifact_prefix="$out/" -print_final_stats=1 \
      "$out/found/$corpus" "$root/devengine/fuzz/corpus/$corpus" 2>&1 | tail -12
done
