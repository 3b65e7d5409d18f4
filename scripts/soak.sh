#!/usr/bin/env bash
# The endurance run (not part of CI, which runs the short forms as CTest tests): one run of the
# application with 500 snapshots, 30 record start/stop cycles, 30 resolution changes, 10
# enlarged-preview toggles and 20 display changes, then 50 closes of the window while the
# thumbnail worker draws 200 thumbnails, under Wine's heap checking. Prints the counters
# after each block and the growth; see docs/endurance.md. Builds x86_64 first. Takes about
# half an hour; the output is also kept in build/soak.log.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" || exit 1
source "$here/scripts/lib.sh"
build x86_64 --target corvasel_soak_tests corvasel_thumbnail_race_tests || exit 1
trap stop_runtime EXIT
start_display || exit 1
start_wineserver
install_devices || { echo "soak: the test bed devices or pexa.ax could not be installed" >&2; exit 1; }
bin=$here/build/x86_64/bin
log=$here/build/soak.log
: >"$log"
rc=0

echo "== endurance" | tee -a "$log"
GLIMMORA_SOAK=${GLIMMORA_SOAK:-snapshots=500,records=30,resolutions=30,enlarge=10,displays=20,blocks=10} \
  WINE_TIMEOUT=7200 "$here/cmake/wine-run.sh" "$bin/corvasel_soak_tests.exe" 2>&1 | tee -a "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || rc=1

echo "== closes while the thumbnail worker draws (heap checking)" | tee -a "$log"
out=$(mktemp)
GLIMMORA_CLOSE_RUNS=${GLIMMORA_CLOSE_RUNS:-50} WINEDEBUG=warn+heap WINE_TIMEOUT=7200 \
  "$here/cmake/wine-run.sh" "$bin/corvasel_thumbnail_race_tests.exe" >"$out" 2>&1
[ $? -eq 0 ] || rc=1
cat "$out" | tee -a "$log"
if grep -qE "err:heap|warn:heap" "$out"; then
  echo "soak: heap reports above" | tee -a "$log"
  rc=1
fi
rm -f "$out"
exit $rc
