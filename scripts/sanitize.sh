#!/usr/bin/env bash
# Builds the lower layers' tests (platform, device engine, simulated card, engine) with a
# sanitizer and runs them: "address" (AddressSanitizer with UndefinedBehaviorSanitizer, the
# default) or "thread" (ThreadSanitizer). Any report fails the run. Builds in build-<mode>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-address}"
case "$mode" in address | thread) ;; *) echo "usage: $0 [address|thread]" >&2; exit 2 ;; esac
"$root/scripts/deps.sh"
out="$root/build-$mode"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODEMDESK_SANITIZE="$mode" \
    -DMODEMDESK_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
suites=(platform_core_tests platform_tests devengine_tests modemsim_tests modemsim_engine_tests engine_tests)
cmake --build "$out" -j"$(nproc)" --target "${suites[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
export QT_QPA_PLATFORM=offscreen
failed=()
for suite in "${suites[@]}"; do
  binary="$(find "$out/tests" -type f -name "$suite" -perm -u+x | head -n1)"
  echo "== $suite ($mode)"
  (cd "$(dirname "$binary")" && "$binary" --gtest_brief=1) || failed+=("$suite")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed under the $mode sanitizer: ${failed[*]}" >&2
  exit 1
fi
echo "All ${#suites[@]} suites clean under the $mode sanitizer."
