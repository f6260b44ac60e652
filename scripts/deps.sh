#!/usr/bin/env bash
# Installs the Debian packages the build needs, once; with the argument "fuzz" also clang and
# its libFuzzer for scripts/fuzz.sh. Safe to run again.
set -euo pipefail

packages=(
  cmake g++ pkg-config ppp
  qt6-base-dev qt6-multimedia-dev
  libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev file
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang)
  # libFuzzer comes with the compiler's runtime package of the same version.
  version="$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p')"
  [ -n "$version" ] && packages+=("libclang-rt-$version-dev")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
