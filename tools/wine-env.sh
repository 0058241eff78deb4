# Sourced: the Wine environment of one build tree.  Usage: . wine-env.sh <build-dir>
# The tree gets its own prefix (created on first use), its own Xvfb display,
# the Russian locale (ANSI 1251, OEM 866) and the fixture drive Q: -> <build-dir>/qdrive.
QX_B=$1
export WINEPREFIX="$QX_B/wine"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=ru_RU.UTF-8
QX_WINE=/usr/lib/wine/wine64
QX_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$QX_WINESERVER" ] || QX_WINESERVER=/usr/lib/wine/wineserver
export QX_FIXTURE_DRIVE="Q:"
export QX_FIXTURE_DIR="$QX_B/qdrive"
export QX_FIXTURE_SHARE='\\qxserver\qdrive'

qx__detach() { setsid "$@" </dev/null >/dev/null 2>&1 9>&- & }

qx__alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

qx__locale() {
  if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    export LOCPATH="$QX_B/locale"
    if [ ! -d "$LOCPATH/ru_RU.UTF-8" ]; then
      mkdir -p "$LOCPATH"
      localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" >/dev/null 2>&1 || return 1
    fi
  fi
}

qx__xvfb() {
  # A caller with a desktop of its own (tools/start) keeps it.
  if [ -n "${QX_KEEP_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  if qx__alive "$QX_B/.xvfb.pid" && [ -s "$QX_B/.xvfb.display" ]; then
    export DISPLAY=":$(cat "$QX_B/.xvfb.display")"; return 0
  fi
  rm -f "$QX_B/.xvfb.display"
  setsid Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$QX_B/.xvfb.display" \
    </dev/null >/dev/null 2>&1 9>&- &
  echo $! >"$QX_B/.xvfb.pid"
  for _ in $(seq 100); do [ -s "$QX_B/.xvfb.display" ] && break; sleep 0.1; done
  [ -s "$QX_B/.xvfb.display" ] || return 1
  export DISPLAY=":$(tr -d '\n' <"$QX_B/.xvfb.display")"
  echo "${DISPLAY#:}" >"$QX_B/.xvfb.display"
}

qx__prefix() {
  mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c" "$QX_FIXTURE_DIR"
  # Wine makes C: and Z: only when it makes dosdevices itself; the fixture drive must be
  # there before the first boot, so all three are made here.
  [ -e "$WINEPREFIX/dosdevices/c:" ] || ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
  [ -e "$WINEPREFIX/dosdevices/z:" ] || ln -sfn / "$WINEPREFIX/dosdevices/z:"
  ln -sfn "$QX_FIXTURE_DIR" "$WINEPREFIX/dosdevices/q:"
  # The same folder as the UNC share \\qxserver\qdrive, for tests of network paths.
  mkdir -p "$WINEPREFIX/dosdevices/unc/qxserver"
  ln -sfn "$QX_FIXTURE_DIR" "$WINEPREFIX/dosdevices/unc/qxserver/qdrive"
  # Background processes must not inherit any of our descriptors, or ctest waits for them.
  qx__detach "$QX_WINESERVER" -p
  sleep 0.2
  if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
    "$QX_WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&- || return 1
    # No window manager under Xvfb: unmanaged windows avoid a 2 s stall per closed window.
    "$QX_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 9>&-
    touch "$WINEPREFIX/.qx-ready"
  fi
  qx__printer
  if ! qx__alive "$QX_B/.explorer.pid"; then
    setsid "$QX_WINE" explorer.exe /desktop </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$QX_B/.explorer.pid"
  fi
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
  (
    flock 9
    qx__locale || exit 1
    qx__xvfb || exit 1
    qx__prefix || exit 1
  ) 9>"$QX_B/.wine.lock" || return 1
  [ -d "$QX_B/locale/ru_RU.UTF-8" ] && export LOCPATH="$QX_B/locale"
  if [ -z "${QX_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=":$(cat "$QX_B/.xvfb.display")"
  fi
  return 0
}

# Ends the tree's background processes (wineserver, explorer, Xvfb).
qx_wine_stop() {
  "$QX_WINESERVER" -k >/dev/null 2>&1
  for f in .explorer.pid .xvfb.pid; do
    qx__alive "$QX_B/$f" && kill "$(cat "$QX_B/$f")" 2>/dev/null
    rm -f "$QX_B/$f"
  done
}
