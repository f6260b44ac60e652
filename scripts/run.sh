#!/usr/bin/env bash
# Builds ModemDesk and starts it against the simulated card (scenario: ready).
# MODEMDESK_DEVICE=sim:pin-locked scripts/run.sh starts it with another scenario.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" --target modemdesk
cd "$root/build/appdir"
MODEMDESK_DEVICE="${MODEMDESK_DEVICE:-sim}" exec ./modemdesk "$@"
