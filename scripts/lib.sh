# Shared shell functions of the project scripts. Source it; expects $here (repository root).
export WINEPREFIX=${WINEPREFIX:-$here/build/wineprefix}
export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$here/build/wine-xdg}
export WINEDEBUG=${WINEDEBUG:--all}
WINE_HOME=$here/build/wine-home
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

# Drive X: of the prefix, a folder of the build tree (hwsvc_detect writes its test log there).
# Also run for a prefix made before the drive existed.
link_test_drive() {
  mkdir -p "$here/build/wine-drive-x"
  ln -sfn "$here/build/wine-drive-x" "$WINEPREFIX/dosdevices/x:"
}

# The prefix: separate Pictures and Videos folders (otherwise both link to the home folder),
# no crash dialog (a crash under Xvfb must end at once), no Mono/Gecko installer prompts.
create_prefix() {
  if [ -f "$WINEPREFIX/.glimmora-ready" ]; then
    link_test_drive
    return 0
  fi
  echo "set-up: creating Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$XDG_CONFIG_HOME"
  local d
  for d in Desktop Documents Downloads Music Pictures Videos Templates Public; do mkdir -p "$WINE_HOME/$d"; done
  cat >"$XDG_CONFIG_HOME/user-dirs.dirs" <<DIRS
XDG_DESKTOP_DIR="$WINE_HOME/Desktop"
XDG_DOCUMENTS_DIR="$WINE_HOME/Documents"
XDG_DOWNLOAD_DIR="$WINE_HOME/Downloads"
XDG_MUSIC_DIR="$WINE_HOME/Music"
XDG_PICTURES_DIR="$WINE_HOME/Pictures"
XDG_VIDEOS_DIR="$WINE_HOME/Videos"
XDG_TEMPLATES_DIR="$WINE_HOME/Templates"
XDG_PUBLICSHARE_DIR="$WINE_HOME/Public"
DIRS
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" timeout 300 "$WINE64" wineboot --init >/dev/null 2>&1
  timeout 60 "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$WINESERVER" -w
  link_test_drive
  touch "$WINEPREFIX/.glimmora-ready"
}

# Settings added to the prefix after it was first made; each runs once per prefix.
# Unmanaged windows: with no window manager under Xvfb, Wine otherwise waits 2 s for one each
# time a top-level window is hidden or destroyed.
configure_prefix() {
  [ -f "$WINEPREFIX/.glimmora-unmanaged" ] && return 0
  timeout 60 "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  "$WINESERVER" -w
  touch "$WINEPREFIX/.glimmora-unmanaged"
}

# Starts Xvfb on a free display when DISPLAY is unset; XVFB_PID is set when we started one.
XVFB_PID=
start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

# One persistent wineserver for the whole run: each program start then costs ~0.1 s, not ~3 s.
# Its own output goes to build/wineserver.log (see stop_runtime).
# Wine's own background processes (services, devices) are started here with no pipes of ours:
# started later by a test, they would inherit its output pipe and CTest would wait on them.
WINESERVER_LOG=$here/build/wineserver.log
WINESERVER_STARTED=
start_wineserver() {
  mkdir -p "$here/build"
  "$WINESERVER" -p 2>"$WINESERVER_LOG"
  WINESERVER_STARTED=1
  timeout 120 "$WINE64" wineboot >/dev/null 2>&1 </dev/null
  # The desktop's window manager process too: the first window of a test would start it otherwise.
  "$WINE64" explorer.exe /desktop >/dev/null 2>&1 </dev/null &
}

# Runs a command as root: directly when we are root, else through password-less sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

# Runs a mount command as root; on failure DRIVES_MISSING gets the drive and mount's own message.
DRIVES_MISSING=
mount_as_root() {
  local drive=$1 out
  shift
  out=$(as_root "$@" 2>&1) && return 0
  DRIVES_MISSING="${DRIVES_MISSING:+$DRIVES_MISSING; }drive $drive: ${out:-mount failed}"
  return 1
}

# Drive L: of the prefix, a small tmpfs (8 MiB) for tests of a full disk. Mounting needs root
# or password-less sudo; without them drive L: is missing, the function fails and says why in
# DRIVES_MISSING (the tests that need the drive fail under CI and skip elsewhere).
LOWDISK_MOUNTED=
mount_low_disk() {
  local dir=$here/build/lowdisk
  mkdir -p "$dir"
  if ! mountpoint -q "$dir"; then
    mount_as_root L mount -t tmpfs -o size=8m,mode=0777 glimmora-lowdisk "$dir" || return 1
    LOWDISK_MOUNTED=1
  fi
  ln -sfn "$dir" "$WINEPREFIX/dosdevices/l:"
}

# Drives of a known size for the application's disk tests (corvasel/tests/app/DiskSpaceTest.cpp),
# mounted under build/mediadisks like drive L: (root or password-less sudo; fails saying why in
# DRIVES_MISSING otherwise):
#   M: a tmpfs of exactly 1200 MiB, N: one of exactly 50 MiB (both emptied when already there),
#   O: a folder of the build disk whose Videos is drive N:, R: a read-only tmpfs of 1300 MiB
#   holding empty Pictures and Videos folders.
MEDIADISKS_MOUNTED=
mount_media_disks() {
  local dir=$here/build/mediadisks d
  mkdir -p "$dir/m" "$dir/n" "$dir/o" "$dir/r"
  for d in m:1200m n:50m; do
    if mountpoint -q "$dir/${d%%:*}"; then
      find "$dir/${d%%:*}" -mindepth 1 -delete
    else
      mount_as_root "$(printf '%s' "${d%%:*}" | tr a-z A-Z)" mount -t tmpfs -o "size=${d#*:},mode=0777" "glimmora-media-${d%%:*}" "$dir/${d%%:*}" ||
        return 1
      MEDIADISKS_MOUNTED=1
    fi
  done
  if ! mountpoint -q "$dir/r"; then
    mount_as_root R mount -t tmpfs -o size=1300m,mode=0777 glimmora-media-r "$dir/r" || return 1
    MEDIADISKS_MOUNTED=1
    mkdir -p "$dir/r/Pictures" "$dir/r/Videos"
    mount_as_root R mount -o remount,ro "$dir/r" || return 1
  fi
  ln -sfn "$dir/n" "$dir/o/Videos"
  for d in m n o r; do ln -sfn "$dir/$d" "$WINEPREFIX/dosdevices/$d:"; done
}

# The disk tests' drives. Under CI (GLIMMORA_CI, set by .ci/run) every test must run, so a drive
# that cannot be mounted fails the run with the reason; elsewhere the tests that need it skip.
mount_test_drives() {
  DRIVES_MISSING=
  mount_low_disk
  mount_media_disks
  [ -z "$DRIVES_MISSING" ] && return 0
  if [ -n "${GLIMMORA_CI:-}" ] && [ "${GLIMMORA_CI}" != 0 ]; then
    echo "test: the disk tests' drives could not be mounted, which CI requires: $DRIVES_MISSING" >&2
    return 1
  fi
  echo "test: the disk tests will be skipped, their drives could not be mounted (root or password-less sudo mounts them): $DRIVES_MISSING" >&2
  return 0
}

# Ends the runtime. As it ends, the wineserver lists the objects it still holds ("0x...:1: Hook
# table", "0x...:1: Thread id=... state=1"), Wine's own bookkeeping and no error: the listing stays
# in build/wineserver.log, and anything else the server said is shown.
stop_runtime() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "$WINESERVER_STARTED" ]; then
    timeout 60 "$WINESERVER" -w >/dev/null 2>&1 || true
    grep -v -E '^0x[0-9a-fA-F]+:[0-9]+: ' "$WINESERVER_LOG" 2>/dev/null | sed '/^wineserver: /!s/^/wineserver: /' >&2
    WINESERVER_STARTED=
  fi
  if [ -n "$LOWDISK_MOUNTED" ]; then
    as_root umount "$here/build/lowdisk" >/dev/null 2>&1 || true
    rm -f "$WINEPREFIX/dosdevices/l:"
    LOWDISK_MOUNTED=
  fi
  if [ -n "$MEDIADISKS_MOUNTED" ]; then
    local d
    for d in m n r; do as_root umount "$here/build/mediadisks/$d" >/dev/null 2>&1 || true; done
    for d in m n o r; do rm -f "$WINEPREFIX/dosdevices/$d:"; done
    MEDIADISKS_MOUNTED=
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" >/dev/null 2>&1 || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# build <arch> [cmake --build args...]
build() {
  local arch=$1
  shift
  local dir=$here/build/$arch
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$dir" "$@"
}

# The test bed's devices and pexa.ax registered in the prefix, as an installer would: the default
# scenario, or the one the arguments give (testbed_register install options). The tool's message
# goes to stderr when it refuses them.
install_devices() {
  local out
  out=$("$here/cmake/wine-run.sh" "$here/build/x86_64/bin/testbed_register.exe" install "$@" 2>&1) || {
    printf '%s\n' "$out" | grep -v -i -e '^ALSA' -e 'fixme' >&2
    return 1
  }
  "$here/cmake/wine-run.sh" regsvr32 /s "$(winepath_of "$here/build/x86_64/bin/pexa.ax")" >/dev/null 2>&1
}

# The media part of the demonstration tour, for a run with the prefix's runtime and devices up:
# one snapshot and a five-second clip through the application's buttons
# (corvasel_media_tour.exe, built with x86_64), then the Linux paths of the new picture and clip.
run_media_tour() {
  local out line
  if ! out=$("$here/cmake/wine-run.sh" "$here/build/x86_64/bin/corvasel_media_tour.exe" 2>&1); then
    printf '%s\n' "$out" >&2
    return 1
  fi
  while IFS= read -r line; do
    case $line in
      picture:* | clip:*)
        echo "${line%%:*}: $("$WINE64" winepath -u "${line#*: }" 2>/dev/null)" ;;
    esac
  done < <(printf '%s\n' "$out" | tr -d '\r')
}

# The Windows form of a Linux path in the prefix (Z: is the Linux root).
winepath_of() {
  printf 'Z:%s' "$1" | tr '/' '\\'
}
