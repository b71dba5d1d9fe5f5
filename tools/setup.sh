#!/usr/bin/env bash
# Installs what a fresh machine needs and prepares the Wine prefix of the build tree.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/.."

packages=(cmake ninja-build ccache g++ clang clang-format-14 libclang-rt-dev googletest mingw-w64 wine wine64 xvfb x11-apps xdotool imagemagick python3 fp-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

mkdir -p "$root/build"
if [ ! -f "$root/build/wineprefix/system.reg" ]; then
  echo "setup: creating the Wine prefix"
  "$here/wine-run" wineboot -i >/dev/null 2>&1 || true
  # wineboot returns before the server has written the registry files
  WINEPREFIX="$root/build/wineprefix" wineserver -w 2>/dev/null || true
fi
