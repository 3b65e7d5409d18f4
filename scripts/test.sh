#!/usr/bin/env bash
# The test command: set-up, both builds (the benchmarks built, not run), the static checks of the
# deliverables, then every test under Wine. Ends with CTest's summary
# and the time each phase took, and exits non-zero when anything fails. Extra arguments go to
# ctest (for example -R tracelog).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/lib.sh"

phases=()
# phase <name> <command...>: runs the command and notes how long it took.
phase() {
  local name=$1 start=$SECONDS status
  shift
  "$@"
  status=$?
  phases+=("$name $((SECONDS - start)) s")
  return $status
}
report_phases() {
  local joined
  joined=$(printf '%s, ' "${phases[@]}")
  echo "test: phases: ${joined%, }"
}

phase set-up "$here/scripts/setup.sh" || exit 1
# The benchmarks are built (not run) so that they cannot stop compiling unseen.
phase build-x86_64 build x86_64 --target all bench || exit 1
phase build-i686 build i686 || exit 1
# The 32-bit deliverables are never run here: their exports, imports and machine type are
# checked in the files (docs/build-and-test.md), the 64-bit ones' likewise.
check_deliverables() { "$here/scripts/check-deliverables.sh" i686 && "$here/scripts/check-deliverables.sh" x86_64; }
phase check-deliverables check_deliverables || { report_phases; exit 1; }

trap 'stop_runtime; report_phases' EXIT
start_display || exit 1
start_wineserver
mount_test_drives || exit 1
# The test bed's default devices (docs/testbed-devices.md) and the down-scaler filter, as an
# installer leaves them; tests that change them put them back.
install_devices || echo "test: the test bed devices or pexa.ax could not be installed" >&2
WINE_RUN_CAPTURE=1 phase tests ctest --test-dir "$here/build/x86_64" --output-on-failure --timeout 600 -j "$(nproc)" "$@"
