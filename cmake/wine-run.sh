#!/usr/bin/env bash
# Runs a Windows program in the project's Wine prefix (CTest's cross-compiling emulator and the
# scripts' launcher). WINE_TIMEOUT bounds the run (seconds, default 600).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$here/build/wine-xdg}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
# Under CTest (WINE_RUN_CAPTURE set by scripts/test.sh) the program's output goes through a file:
# a Wine background process the program happens to start (the desktop's explorer.exe, say)
# inherits its output handles and would keep CTest's pipe open long after the test has ended.
if [ -n "${WINE_RUN_CAPTURE:-}" ]; then
  out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
  timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@" >"$out" 2>&1 </dev/null
  rc=$?
  cat "$out"
  rm -f "$out"
  exit $rc
fi
exec timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@"
