#!/usr/bin/env bash
# Builds and runs the benchmarks (x86_64, under Wine). They print ratios; they are not tests.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" || exit 1
source "$here/scripts/lib.sh"
build x86_64 --target bench || exit 1
trap stop_runtime EXIT
start_display || exit 1
start_wineserver
# The application's benchmark runs against the test bed's default devices.
install_devices || echo "bench: the test bed devices or pexa.ax could not be installed" >&2
rc=0
for b in "$here"/build/x86_64/bench/*.exe; do
  echo "== $(basename "$b")"
  "$here/cmake/wine-run.sh" "$b" || rc=1
done
exit $rc
