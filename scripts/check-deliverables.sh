#!/usr/bin/env bash
# Static checks of the built deliverables of one architecture (build/<arch>/bin), for the
# architecture that is built but never run here: the PE machine type, the camera function
# library's fourteen exports (undecorated, ordinals 1 to 14 in their order, and cdecl: no export
# removes its arguments), pexa.ax's five entry points, and imports from Windows' own DLLs only
# (no MinGW runtime DLL, no DLL of the build). Prints one line per finding; exits non-zero when
# there is any.
#   scripts/check-deliverables.sh i686|x86_64 [bin folder]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
arch=${1:?architecture}
bin=${2:-$here/build/$arch/bin}
case $arch in
  i686) triple=i686-w64-mingw32 machine=014c ;;
  x86_64) triple=x86_64-w64-mingw32 machine=8664 ;;
  *) echo "check-deliverables: unknown architecture $arch" >&2; exit 2 ;;
esac
objdump=$triple-objdump

# The Windows DLLs a deliverable may import from (names as the import table gives them, any
# case). A new one is added here on purpose, never a DLL of MinGW's runtime or of this build.
system_dlls=(advapi32.dll avifil32.dll comctl32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll msvfw32.dll
  ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll)

camera_exports="Initialize_DriverInterface UnInitialize_DriverInterface GetSensorRegister SetSensorRegister
  GetSerialNumber GetFWVersion GetEEPROMRegister SetEEPROMRegister GetPowerLineFrequency SetPowerLineFrequency
  GetAreaCodeFrequency GetManufacturer SetManufacturer GetSensorVersion"
pexa_exports="DllCanUnloadNow DllGetClassObject DllMain DllRegisterServer DllUnregisterServer"

failures=0
fail() {
  echo "check-deliverables: $arch: $*"
  failures=$((failures + 1))
}

# The PE header's machine field, as four hex digits.
pe_machine() {
  local offset
  offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  [ "$(od -An -c -j"$offset" -N4 "$1" | tr -d ' ')" = 'PE\0\0' ] || { echo "none"; return; }
  od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' '
}

# "ordinal name" per exported name, in ordinal order.
exports_of() {
  "$objdump" -p "$1" | awk '
    /^Export Address Table -- Ordinal Base/ { base = $NF }
    /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
    table && /^[ \t]*$/ { table = 0 }
    table && match($0, /\[ *[0-9]+\]/) {
      index_ = substr($0, RSTART + 1, RLENGTH - 2) + 0
      print index_ + base, $NF
    }' | sort -n
}

imports_of() {
  "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

# One line per named export C function of a disassembly (objdump -d on stdin): its name, its
# symbol ("_name", or "_name@n" for a stdcall one), and how its own code returns: "pop" when
# any ret removes arguments (ret $n), "plain" for any plain ret, "-" for neither (tail jumps).
returns_of() {
  awk -v names="$*" '
    BEGIN { n = split(names, list, " "); for (i = 1; i <= n; ++i) wanted["_" list[i]] = list[i] }
    match($0, /^[0-9a-f]+ <.*>:$/) {
      symbol = substr($0, index($0, "<") + 1)
      symbol = substr(symbol, 1, length(symbol) - 2)
      base = symbol
      sub(/@[0-9]+$/, "", base)
      current = (base in wanted) ? wanted[base] : ""
      if (current != "") { found[current] = symbol; pops[current] = pops[current] + 0; plains[current] = plains[current] + 0 }
      next
    }
    /^[[:space:]]*$/ { current = "" }
    current != "" && /[[:space:]]ret[lw]?[[:space:]]+\$/ { pops[current]++ }
    current != "" && /[[:space:]]ret[lw]?[[:space:]]*$/ { plains[current]++ }
    END {
      for (i = 1; i <= n; ++i) {
        name = list[i]
        if (!(name in found)) { print name, "-", "missing"; continue }
        print name, found[name], pops[name] ? "pop" : plains[name] ? "plain" : "-"
      }
    }'
}

check_machine() {
  local m
  m=$(pe_machine "$1")
  [ "$m" = "$machine" ] || fail "$(basename "$1"): PE machine type $m, expected $machine"
}

check_imports() {
  local dll
  while read -r dll; do
    [ -n "$dll" ] || continue
    case " ${system_dlls[*]} " in
      *" ${dll,,} "*) ;;
      *) fail "$(basename "$1") imports $dll, which is not a Windows DLL (a MinGW runtime or build DLL would have to ship with it)" ;;
    esac
  done < <(imports_of "$1")
}

check_exports() {
  local file=$1 expected=$2 got want n=0 name
  got=$(exports_of "$file")
  want=$(for name in $expected; do n=$((n + 1)); echo "$n $name"; done)
  if [ "$got" != "$want" ]; then
    fail "$(basename "$file"): exports (ordinal name) differ, < expected, > found:"$'\n'"$(diff <(echo "$want") <(echo "$got") | grep '^[<>]')"
  fi
}

# i686 only: a cdecl function returns with a plain ret (the caller removes the arguments); a
# stdcall one that takes arguments with "ret $n". Checks each named export's own return
# instructions.
check_returns() {
  local file=$1 convention=$2 name symbol returns
  shift 2
  [ "$arch" = i686 ] || return 0
  while read -r name symbol returns; do
    case $convention:$returns in
      *:missing) fail "$(basename "$file"): no code found for the export $name" ;;
      cdecl:pop) fail "$(basename "$file"): $name ($symbol) removes its arguments (stdcall), it must be cdecl" ;;
      cdecl:*)
        [[ $symbol == *@* ]] && fail "$(basename "$file"): $name ($symbol) is stdcall, it must be cdecl" ;;
      # A tail jump to another stdcall function is fine; a plain ret leaves the arguments.
      stdcall:plain)
        fail "$(basename "$file"): $name ($symbol) returns without removing its arguments, it must be stdcall" ;;
    esac
  done < <("$objdump" -d --no-show-raw-insn "$file" | returns_of "$@")
}

deliverables=(corvasel.exe hwsvc_detect.exe pexa.ax KavrelFunDll.dll glint_a.dll)
for f in "${deliverables[@]}"; do
  if [ ! -f "$bin/$f" ]; then
    fail "$f is missing in $bin"
    continue
  fi
  check_machine "$bin/$f"
  check_imports "$bin/$f"
done
for f in KavrelFunDll.dll glint_a.dll; do
  [ -f "$bin/$f" ] || continue
  check_exports "$bin/$f" "$camera_exports"
  # shellcheck disable=SC2086
  check_returns "$bin/$f" cdecl $camera_exports
done
if [ -f "$bin/pexa.ax" ]; then
  check_exports "$bin/pexa.ax" "$pexa_exports"
  check_returns "$bin/pexa.ax" stdcall DllGetClassObject DllMain
fi

if [ "$failures" -gt 0 ]; then
  echo "check-deliverables: $arch: $failures finding(s)"
  exit 1
fi
echo "check-deliverables: $arch: ${#deliverables[@]} deliverables checked"
