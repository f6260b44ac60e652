#!/usr/bin/env bash
# Installs the Debian packages the build needs, once. Safe to run again.
set -euo pipefail

packages=(
  cmake g++ pkg-config
  qt6-base-dev qt6-multimedia-dev
  libsimpleini-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev file
)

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
