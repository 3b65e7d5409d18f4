#!/usr/bin/env bash
# Runs a Windows program in the project's Wine prefix (CTest's cross-compiling emulator and the
# scripts' launcher). WINE_TIMEOUT bounds the run (seconds, default 600).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$here/build/wine-xdg}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe=d}
# Under load Wine now and then ends a program at its start with exit code 1 and no output at all.
# A test program (one given a --gtest_ option) always prints before it runs anything, so such a run
# of it did nothing and is tried again; a failed listing of its tests (CTest's discovery) would
# otherwise stop the whole CTest run.
attempts=1
for arg in "$@"; do
  case $arg in --gtest_*) attempts=3 ;; esac
done
# Under CTest (WINE_RUN_CAPTURE set by scripts/test.sh) the program's output goes through a file:
# a Wine background process the program happens to start (the desktop's explorer.exe, say)
# inherits its output handles and would keep CTest's pipe open long after the test has ended.
# The file is copied to our output as it grows (tail follows it until the program ends), so what a
# test printed reaches the log also when CTest's timeout kills us all at once (SIGKILL, no trap).
if [ -n "${WINE_RUN_CAPTURE:-}" ] || [ "$attempts" -gt 1 ]; then
  out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
  trap 'rm -f "$out"' EXIT
  for try in $(seq 1 "$attempts"); do
    : >"$out"
    timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@" >"$out" 2>&1 </dev/null &
    pid=$!
    # Polled (no inotify): inotify would let the end of the program wait for tail up to a second.
    tail ---disable-inotify -s 0.05 -c +1 -f --pid="$pid" "$out"
    wait "$pid"
    rc=$?
    [ $rc -eq 1 ] && [ ! -s "$out" ] && continue
    break
  done
  exit $rc
fi
exec timeout -k 10 "${WINE_TIMEOUT:-600}" /usr/lib/wine/wine64 "$@"
