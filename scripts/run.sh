#!/usr/bin/env bash
# The first command: installs what is needed, builds x86_64, registers pexa.ax and the test
# bed's devices in the prefix, and starts corvasel.exe against the simulated camera.
#   - DISPLAY set: the window opens there; the script ends when the application is closed.
#   - no DISPLAY: under Xvfb, waits for the live picture, saves a screenshot of the window as
#     build/corvasel-window.png, takes one snapshot and records a 5-second clip with the
#     application's buttons, closes the application and prints the paths of the screenshot, the
#     picture and the clip; the application's trace log stays in build/corvasel-demo.log.
# Arguments choose another test bed scenario (testbed_register install options), for example
#   bash scripts/run.sh --camera 1             (a VGA module: two resolutions)
#   bash scripts/run.sh --camera u1            (only an unsupported camera: the error box)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" || exit 1
source "$here/scripts/lib.sh"
build x86_64 || exit 1

user_display=${DISPLAY:-}
trap stop_runtime EXIT
start_display || exit 1
start_wineserver
install_devices "$@" || { echo "run: the test bed devices or pexa.ax could not be installed" >&2; exit 1; }

bin=$here/build/x86_64/bin
if [ -n "$user_display" ]; then
  echo "run: corvasel.exe on $DISPLAY; close its window to end"
  # No time limit: the user closes the application.
  WINE_TIMEOUT=0 "$here/cmake/wine-run.sh" "$bin/corvasel.exe"
else
  shot=$here/build/corvasel-window.png
  applog=$here/build/corvasel-demo.log
  rm -f "$shot" "$applog"
  out=$(WINE_TIMEOUT=300 "$here/cmake/wine-run.sh" "$bin/corvasel_demo.exe" --screenshot "$(winepath_of "$shot")" \
    --log "$(winepath_of "$applog")" | tr -d '\r')
  rc=$?
  printf '%s\n' "$out" | grep -v -e '^screenshot:' -e '^picture:' -e '^clip:'
  [ $rc -eq 0 ] || { echo "run: the demo failed; the application's whole trace log: $applog" >&2; exit 1; }
  [ -f "$shot" ] || { echo "run: no screenshot was saved" >&2; exit 1; }
  # The picture and the clip are in the prefix's My Pictures and My Videos: their Linux paths.
  unix_path() {
    local p
    p=$("$here/cmake/wine-run.sh" winepath.exe -u "$1" 2>/dev/null | tr -d '\r')
    realpath -m "$p"
  }
  picture=$(printf '%s\n' "$out" | sed -n 's/^picture: //p')
  clip=$(printf '%s\n' "$out" | sed -n 's/^clip: //p')
  echo "screenshot: $shot"
  echo "picture: $(unix_path "$picture")"
  echo "clip: $(unix_path "$clip")"
fi
