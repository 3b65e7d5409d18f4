#!/usr/bin/env bash
# Runs hwsvc_detect in the project's Wine prefix against the stand-in driver built next to it
# (build/x86_64/bin/hwsvc.sys) and prints its exit code. Arguments go to the tool (default
# /ST:GetVGA), for example: bash scripts/hwsvc-run.sh /ST:GetBT /debug
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh" || exit 1
source "$here/scripts/lib.sh"
build x86_64 --target hwsvc_detect hwsvc_sys || exit 1

trap stop_runtime EXIT
start_display || exit 1
start_wineserver
args=("$@")
((${#args[@]})) || args=(/ST:GetVGA)
cd "$here/build/x86_64/bin" || exit 1
# Linux sees only the low 8 bits of a Windows exit code; cmd prints all of it.
timeout 120 "$WINE64" cmd /c "hwsvc_detect.exe ${args[*]} & echo exit code %ERRORLEVEL%"
