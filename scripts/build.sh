#!/usr/bin/env bash
# Builds one architecture (x86_64 or i686) into build/<arch>; extra arguments go to cmake --build.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/lib.sh"
arch=${1:-x86_64}
shift || true
build "$arch" "$@"
