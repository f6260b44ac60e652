#!/usr/bin/env bash
# Builds the Debian package from the install rules and checks its contents and dependencies.
# Usage: deb_test.sh <build dir>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) \
  || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/modemdesk_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/modemdesk ./usr/lib/modemdesk/libmodemdesk_media.so ./usr/share/modemdesk/language/english.lng ./usr/share/modemdesk/allconfig.ran \
         ./usr/share/modemdesk/77-modemdesk.rules ./usr/share/applications/modemdesk.desktop \
         ./usr/share/icons/hicolor/scalable/apps/modemdesk.svg; do
  grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q '\bppp\b' <<<"$depends" || { echo "no ppp in Depends: $depends"; exit 1; }
grep -q 'libqt6widgets6' <<<"$depends" || { echo "dpkg-shlibdeps found no Qt: $depends"; exit 1; }
grep -q 'libqt6multimedia6' <<<"$depends" || { echo "dpkg-shlibdeps found no Qt Multimedia for the media module: $depends"; exit 1; }
echo "1 passed, 0 failed"
