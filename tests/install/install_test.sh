#!/usr/bin/env bash
# Installs the build to a temporary prefix, starts the installed program against the simulated
# card with a fresh XDG_DATA_HOME, and checks that the user's files are made there from the
# defaults, a file the user already has is kept, and the installed defaults stay untouched.
# Usage: install_test.sh <build dir>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/modemdesk lib/modemdesk/libmodemdesk_media.so share/modemdesk/language/english.lng share/modemdesk/allconfig.ran \
         share/modemdesk/77-modemdesk.rules share/applications/modemdesk.desktop \
         share/icons/hicolor/scalable/apps/modemdesk.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
defaults_before="$(cd "$prefix/share/modemdesk" && find . -type f -exec sha256sum {} + | sort)"

user="$work/data/modemdesk"
mkdir -p "$user" "$work/run"
chmod 700 "$work/run"
printf 'the user\047s own\n' > "$user/config.ran"

XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen MODEMDESK_DEVICE=sim \
  "$prefix/bin/modemdesk" >"$work/out.log" 2>&1 &
pid=$!
# The engine makes its database once the program is up; wait for it (bounded), then close.
if ! timeout 60 bash -c 'until [ -s "$1" ]; do sleep 0.1; done' _ "$user/db.dat"; then
  echo "the installed program made no db.dat in $user"; cat "$work/out.log"; exit 1
fi
kill -TERM "$pid"
wait "$pid" || true
pid=""

[ -f "$user/allconfig.ran" ] || { echo "allconfig.ran not seeded"; exit 1; }
[ -L "$user/language" ] && [ -f "$user/language/english.lng" ] || { echo "language not linked"; exit 1; }
[ "$(cat "$user/config.ran")" = "the user's own" ] || { echo "the user's config.ran was overwritten"; exit 1; }
defaults_after="$(cd "$prefix/share/modemdesk" && find . -type f -exec sha256sum {} + | sort)"
[ "$defaults_before" = "$defaults_after" ] || { echo "the installed defaults changed"; exit 1; }
[ ! -e "$prefix/bin/db.dat" ] || { echo "files written beside the installed binary"; exit 1; }
echo "1 passed, 0 failed"
