#!/usr/bin/env bash
# Runs a Windows program in the project's Wine prefix (CTest's cross-compiling emulator and the
# scripts' launcher). WINE_TIMEOUT bounds the run (seconds, default 600).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$here/build/wine-xdg}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
exec timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@"
