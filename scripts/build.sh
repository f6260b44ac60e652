#!/usr/bin/env bash
# Configures and builds ModemDesk into build/. Extra arguments go to cmake --build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
launcher=()
# A compiler cache, where the machine has one, makes rebuilds in other checkouts cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# MODEMDESK_WERROR=ON (as CI sets it) turns warnings into errors.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODEMDESK_WERROR="${MODEMDESK_WERROR:-OFF}" \
    "${launcher[@]}" >/dev/null
cmake --build "$root/build" -j"$(nproc)" "$@"
