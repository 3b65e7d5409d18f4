#!/usr/bin/env bash
# Runs a Windows program in the project's Wine prefix (CTest's cross-compiling emulator and the
# scripts' launcher). WINE_TIMEOUT bounds the run (seconds, default 600).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$here/build/wine-xdg}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
# A test program's listing of its tests (CTest's discovery, run once per program before any test)
# has no side effects and is tried again when Wine fails to run it: under load Wine now and then
# ends a program at its start with exit code 1 and no output, and a failed listing stops CTest.
attempts=1
for arg in "$@"; do
  [ "$arg" = --gtest_list_tests ] && attempts=3
done
# Under CTest (WINE_RUN_CAPTURE set by scripts/test.sh) the program's output goes through a file:
# a Wine background process the program happens to start (the desktop's explorer.exe, say)
# inherits its output handles and would keep CTest's pipe open long after the test has ended.
if [ -n "${WINE_RUN_CAPTURE:-}" ] || [ "$attempts" -gt 1 ]; then
  out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
  for try in $(seq 1 "$attempts"); do
    timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@" >"$out" 2>&1 </dev/null
    rc=$?
    [ $rc -eq 0 ] && break
  done
  cat "$out"
  rm -f "$out"
  exit $rc
fi
exec timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@"
