#!/usr/bin/env bash
# Set-up for a fresh Debian machine (run as root, or with sudo available). Idempotent:
# installs the cross compilers, CMake, Wine (64-bit only), GStreamer plug-ins and Xvfb,
# then creates the project's Wine prefix under build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/lib.sh"

packages=(
  cmake ninja-build googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 libwine gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "set-up: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  # Recommended packages stay on: Wine needs its fonts. Never wine32 or the i386 architecture.
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

create_prefix
configure_prefix
