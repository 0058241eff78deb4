# Sourced: the Wine environment of one build tree.  Usage: . wine-env.sh <build-dir>
# The tree gets its own prefix (created on first use), its own Xvfb display,
# the Russian locale (ANSI 1251, OEM 866) and the fixture drive Q: -> <build-dir>/qdrive.
# A tree of the 32-bit build (its file "winearch" says win32) runs under the 32-bit loader.
#
#   qx_wine_ready    makes the environment ready; sets QX_WINE_STARTED=1 when it had to start it
#   qx_wine_release  stops it when this shell's qx_wine_ready started it
#   qx_wine_stop     stops it: the wineserver and every Wine process of the prefix, and Xvfb
#
# Ready means: the wineserver runs, the prefix has booted (services.exe runs, with the services
# it starts at boot: winedevice, plugplay, svchost), and explorer.exe owns the desktop, held
# open by qx_desktop.exe. All of them were started with their descriptors on /dev/null, so none
# holds a caller's pipe; services that start later (rpcss, on first use) are children of
# services.exe and have its descriptors, and no program run later starts any of them itself.
QX_B=$1
export WINEPREFIX="$QX_B/wine"
export WINEARCH=${QX_WINEARCH:-$(cat "$QX_B/winearch" 2>/dev/null || echo win64)}
# (QX_WINEDEBUG: a test that wants Wine's own error lines asks for them)
export WINEDEBUG=${QX_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=ru_RU.UTF-8
if [ "$WINEARCH" = win32 ]; then QX_WINE=/usr/lib/wine/wine; else QX_WINE=/usr/lib/wine/wine64; fi
# The 64-bit server serves 32-bit programs too (and needs no emulation).
QX_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$QX_WINESERVER" ] || QX_WINESERVER=/usr/lib/wine/wineserver
export QX_FIXTURE_DRIVE="Q:"
export QX_FIXTURE_DIR="$QX_B/qdrive"
export QX_FIXTURE_SHARE='\\qxserver\qdrive'
# Seconds that booting may take (far longer for 32-bit programs under emulation).
: "${QX_WINE_BOOT_TIMEOUT:=300}"
QX_WINE_SERVICES="services.exe winedevice.exe plugplay.exe svchost.exe explorer.exe"

# Runs a command with no descriptor of ours: standard ones on /dev/null, the lock closed.
qx__quiet() { setsid "$@" </dev/null >/dev/null 2>&1 9>&-; }

qx__alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

# The prefix's Wine processes and its Xvfb: "pid name" lines (name: wineserver64, Xvfb, or the
# Windows program's file name in lower case, services.exe, explorer.exe, ...).
qx__procs() {
  local pids
  pids=$(grep -lsxzF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ | tr -dc '0-9\n' |
    paste -sd,) || true
  [ -n "$pids" ] || return 0
  # (a 32-bit program's command line starts with qemu and the Wine loader)
  ps -o pid=,comm=,args= -p "$pids" 2>/dev/null | awk '{
    n = ($3 ~ /qemu-i386/) ? $5 : $3; sub(/.*[\\\/]/, "", n); n = tolower(n)
    if ($2 ~ /^wineserver/ || $2 == "Xvfb") print $1, $2
    else if (n ~ /\.exe$/) print $1, n
  }' || true
}

qx_wine_pids() { qx__procs | cut -d' ' -f1; }
qx__programs() { qx__procs | cut -d' ' -f2 | sort -u; }

# Wine takes its code pages (ANSI 1251, OEM 866) and the Unix side of every file name from this
# locale; without it Wine still starts, but on other code pages and with Cyrillic names broken.
qx__locale() {
  [ "$(LC_ALL=ru_RU.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ] && return 0
  echo "wine-env: the locale ru_RU.UTF-8 is missing: run tools/deps (or add 'ru_RU.UTF-8 UTF-8' to /etc/locale.gen and run locale-gen)" >&2
  return 1
}

qx__xvfb() {
  # A caller with a desktop of its own (tools/start) keeps it.
  if [ -n "${QX_KEEP_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  if qx__alive "$QX_B/.xvfb.pid" && [ -s "$QX_B/.xvfb.display" ]; then
    export DISPLAY=":$(cat "$QX_B/.xvfb.display")"; return 0
  fi
  rm -f "$QX_B/.xvfb.display"
  (
    set +m
    setsid Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$QX_B/.xvfb.display" \
      </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$QX_B/.xvfb.pid"
  )
  for _ in $(seq 100); do [ -s "$QX_B/.xvfb.display" ] && break; sleep 0.1; done
  [ -s "$QX_B/.xvfb.display" ] || return 1
  export DISPLAY=":$(tr -d '\n' <"$QX_B/.xvfb.display")"
  echo "${DISPLAY#:}" >"$QX_B/.xvfb.display"
}

# Drive links: Wine makes C: and Z: only when it makes dosdevices itself, and sees a drive only
# when it is there before the first boot, so all of them are made here.
qx__drives() {
  mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c" "$QX_FIXTURE_DIR"
  [ -e "$WINEPREFIX/dosdevices/c:" ] || ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
  [ -e "$WINEPREFIX/dosdevices/z:" ] || ln -sfn / "$WINEPREFIX/dosdevices/z:"
  ln -sfn "$QX_FIXTURE_DIR" "$WINEPREFIX/dosdevices/q:"
  # The same folder as the UNC share \\qxserver\qdrive, for tests of network paths.
  mkdir -p "$WINEPREFIX/dosdevices/unc/qxserver"
  ln -sfn "$QX_FIXTURE_DIR" "$WINEPREFIX/dosdevices/unc/qxserver/qdrive"
}

# A persistent server; the command returns once the server accepts connections.
qx__server() {
  qx__quiet "$QX_WINESERVER" -p
  return 0
}

# The prefix's first boot (wineboot -i leaves the boot's services running).
qx__create() {
  qx__quiet "$QX_WINE" wineboot -i || return 1
}

# No window manager under Xvfb: unmanaged windows avoid a 2 s stall per closed window.
qx__settings() {
  qx__quiet "$QX_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
}

# The boot of a new server session: the first program started in it runs wineboot, which starts
# services.exe, so that program is one that ends at once and owns no descriptor of ours.
qx__boot() {
  qx__quiet "$QX_WINE" rundll32.exe
}

# A program that crashes prints its backtrace and ends: Wine's crash dialog would wait on the
# unseen desktop until the test's timeout. Set once per prefix, older prefixes included.
qx__crashes() {
  [ -f "$WINEPREFIX/.qx-crashes" ] && return 0
  qx__quiet "$QX_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
    /d 0 /f && touch "$WINEPREFIX/.qx-crashes"
}

# explorer.exe on the desktop, held open by qx_desktop.exe (which started it).
qx__desktop() {
  local ready="$QX_B/.desktop.ready" holder="$QX_B/bin/qx_desktop.exe"
  [ -f "$holder" ] || { echo "wine-env: $holder is not built" >&2; return 1; }
  rm -f "$ready"
  # (without job control, so that setsid runs it in this process and $! is its id)
  (
    set +m
    setsid "$QX_WINE" "$holder" "$ready" </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$QX_B/.desktop.pid"
  )
  qx__until "explorer.exe on the desktop" test -f "$ready"
}

qx__up() {
  qx__alive "$QX_B/.desktop.pid" && grep -qs qx_desktop "/proc/$(cat "$QX_B/.desktop.pid")/cmdline"
}

# Waits for the boot's services (they start on their own after services.exe).
qx__services() {
  qx__until "the services ($QX_WINE_SERVICES)" qx__all_running
}

qx__all_running() {
  local running s
  running=" $(qx__programs | tr '\n' ' ') "
  for s in $QX_WINE_SERVICES; do
    case $running in *" $s "*) ;; *) return 1 ;; esac
  done
}

# qx__until <what> <command...>: polls the command until it succeeds or the boot time is over.
qx__until() {
  local what=$1 end=$((SECONDS + QX_WINE_BOOT_TIMEOUT))
  shift
  until "$@"; do
    if [ $SECONDS -ge $end ]; then
      echo "wine-env: no $what after $QX_WINE_BOOT_TIMEOUT s" >&2
      return 1
    fi
    sleep 0.1
  done
}

# The steps, in order; each one runs only when the environment is not already up.
qx__start() {
  qx__locale || return 1
  qx__xvfb || return 1
  qx__up && return 0
  qx__drives || return 1
  qx__server || return 1
  if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
    qx__create || return 1
    qx__settings || return 1
    touch "$WINEPREFIX/.qx-ready"
  fi
  qx__boot || return 1
  qx__crashes || return 1
  qx__desktop || return 1
  qx__services || return 1
  qx__printer
  touch "$QX_B/.qx-started"
}

# The test printers. LPT1: is the file printer/lpt1.out of the fixture folder. "QX PostScript"
# (Wine's PostScript driver with ghostscript's PPD, no CUPS) is the default printer and prints
# into printer/qxps.ps. Both are made whenever they are missing, so an older prefix gets them
# too; the printer needs qx_addprinter.exe of the build tree and waits for it to be built.
qx__printer() {
  local dir="$QX_FIXTURE_DIR/printer" tool="$QX_B/bin/qx_addprinter.exe" ppd
  mkdir -p "$dir"
  [ -e "$dir/lpt1.out" ] || : >"$dir/lpt1.out"
  [ "$(readlink "$WINEPREFIX/dosdevices/lpt1")" = "$dir/lpt1.out" ] ||
    ln -sfn "$dir/lpt1.out" "$WINEPREFIX/dosdevices/lpt1"
  [ -f "$WINEPREFIX/.qx-printer" ] && return 0
  [ -f "$tool" ] || return 0
  ppd=$(ls /usr/share/ghostscript/*/lib/ghostpdf.ppd 2>/dev/null | head -n 1)
  [ -n "$ppd" ] || return 0
  cp "$ppd" "$WINEPREFIX/drive_c/qx-ghostpdf.ppd"
  # The driver looks for its data file in the driver folder, where adding it does not copy it.
  for d in "$WINEPREFIX"/drive_c/windows/system32/spool/drivers/*/3; do
    [ -d "$d" ] && cp "$ppd" "$d/qx-ghostpdf.ppd"
  done
  "$QX_WINE" "$tool" "QX PostScript" 'C:\qx-ghostpdf.ppd' "$dir/qxps.ps" \
    </dev/null >/dev/null 2>&1 9>&- && touch "$WINEPREFIX/.qx-printer"
}

qx_wine_ready() {
  mkdir -p "$QX_B"
  rm -f "$QX_B/.qx-started"
  (
    flock 9
    qx__start
  ) 9>"$QX_B/.wine.lock" || return 1
  if [ -f "$QX_B/.qx-started" ]; then QX_WINE_STARTED=1; rm -f "$QX_B/.qx-started"; fi
  if [ -z "${QX_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=":$(cat "$QX_B/.xvfb.display")"
  fi
  return 0
}

qx_wine_release() {
  if [ "${QX_WINE_STARTED:-}" = 1 ]; then qx_wine_stop; fi
  QX_WINE_STARTED=
  return 0
}

qx_wine_stop() {
  local f p
  "$QX_WINESERVER" -k >/dev/null 2>&1 || true
  "$QX_WINESERVER" -w >/dev/null 2>&1 || true
  for f in .desktop.pid .xvfb.pid; do
    if qx__alive "$QX_B/$f"; then kill "$(cat "$QX_B/$f")" 2>/dev/null || true; fi
    rm -f "$QX_B/$f"
  done
  # Whatever is left (a program of the prefix that the server had not yet ended) goes too.
  for _ in $(seq 50); do
    [ -z "$(qx_wine_pids)" ] && return 0
    sleep 0.1
  done
  for p in $(qx_wine_pids); do kill -9 "$p" 2>/dev/null; done
  return 0
}
