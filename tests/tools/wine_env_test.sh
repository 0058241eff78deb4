#!/usr/bin/env bash
# A program run through winerun, read through a pipe: the read ends when the program does, on a
# new prefix and then on each new server (Wine's services, started by the environment, must not
# hold the caller's pipe), and stopping the environment leaves no process of the prefix.
set -uo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
T=$QX_BUILD/wine-env-test
prefix=$T/wine
prog=$(ls "$QX_BIN"/rt_*.exe | head -n1)
runs=10
# A start that fails shows Wine's own error lines (its loader says nothing with -all).
export QX_WINEDEBUG=err+all,fixme-all
# Seconds the read may go on after the program's end.
slack=5

now() { date +%s.%N; }
. "$(dirname "$0")/leftovers.sh"
cleanup() { [ -d "$T" ] && "$tools/winerun" --stop "$T" >/dev/null 2>&1; rm -rf "$T"; }

cleanup
mkdir -p "$T"
ln -s "$QX_BIN" "$T/bin"
cp "$QX_BUILD/winearch" "$T/"
trap cleanup EXIT

fail=0
for i in $(seq $runs); do
  # The first run makes the prefix: its read may take long, but must end with the program.
  rm -f "$T/pipe" "$T/eof"
  mkfifo "$T/pipe"
  { timeout 900 cat "$T/pipe" >"$T/out"; now >"$T/eof"; } &
  "$tools/winerun" "$T" "$prog" --gtest_list_tests >"$T/pipe" 2>&1
  echo $? >"$T/status"
  now >"$T/ended"
  for _ in $(seq $((slack * 10 + 100))); do [ -s "$T/eof" ] && break; sleep 0.1; done
  [ -s "$T/eof" ] || now >"$T/eof"
  late=$(echo "$(cat "$T/eof") - $(cat "$T/ended")" | bc)
  status=$(cat "$T/status")
  if [ "$status" != 0 ] || ! grep -q '^  ' "$T/out"; then
    echo "run $i: the program failed (status $status):"; cat "$T/out"; fail=1
  fi
  if [ "$(echo "$late > $slack" | bc)" = 1 ]; then
    echo "run $i: the pipe was read $late s after the program ended"
    for p in $(leftovers "$prefix"); do echo "  $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; done
    fail=1
  else
    echo "run $i: program and read ended $late s apart"
  fi
  # The environment was ready before the program: Wine's services and the desktop run (rpcss
  # only once something has used it).
  running=$(for p in $(leftovers "$prefix"); do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null; echo; done)
  for s in services.exe winedevice.exe plugplay.exe svchost.exe explorer.exe; do
    grep -qi "$s" <<<"$running" || { echo "run $i: $s is not running"; fail=1; }
  done
  # A program that crashes ends with its backtrace: no crash dialog waits on the unseen desktop.
  if [ "$i" = 1 ] && ! "$tools/winerun" "$T" reg query 'HKCU\Software\Wine\WineDbg' \
    /v ShowCrashDialog 2>/dev/null | tr -d '\r' | grep -q 'REG_DWORD *0x0$'; then
    echo "run $i: Wine's crash dialog is on"; fail=1
  fi
  "$tools/winerun" --stop "$T"
  wait
  left=$(leftovers "$prefix")
  if [ -n "$left" ]; then
    echo "run $i: still running after the stop:"
    for p in $left; do echo "  $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; done
    fail=1
  fi
  [ $fail = 0 ] || break
done
[ $fail = 0 ] && echo "$runs runs: the read ended with the program each time; nothing left running"
exit $fail
