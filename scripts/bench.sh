#!/usr/bin/env bash
# Builds and runs the benchmarks (x86_64, under Wine). They print ratios; they are not tests.
# Every line a benchmark prints with "(goal" in it is a ratio against its goal; they are
# repeated together at the end.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" || exit 1
source "$here/scripts/lib.sh"
build x86_64 --target bench || exit 1
trap stop_runtime EXIT
start_display || exit 1
start_wineserver
# The application's benchmarks run against the test bed's default devices.
install_devices || echo "bench: the test bed devices or pexa.ax could not be installed" >&2
rc=0
summary=$(mktemp)
for b in "$here"/build/x86_64/bench/*.exe; do
  name=$(basename "$b" .exe)
  echo "== $name"
  "$here/cmake/wine-run.sh" "$b" 2>&1 | tee "$summary.one"
  [ "${PIPESTATUS[0]}" -eq 0 ] || rc=1
  grep -F "(goal" "$summary.one" | sed "s/^ */$name: /" >>"$summary"
done
echo
echo "== every ratio against its goal"
cat "$summary"
rm -f "$summary" "$summary.one"
exit $rc
