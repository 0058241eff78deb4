#!/usr/bin/env bash
# Each benchmark stops the Wine environment that it started: run with nothing to measure, on a
# tree whose environment is not running, it leaves no process of the tree's prefix behind.
# (Runs alone: it stops the environment that the other tests of the tree use.)
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
preset=$(basename "$QX_BUILD")
prefix=$QX_BUILD/wine
. "$src/tests/tools/leftovers.sh"

fail=0
for run in "bench/sync/run.sh --preset $preset 1 ''" "bench/dbf/run.sh --preset $preset 20"; do
  "$src/tools/winerun" --stop "$QX_BUILD"
  out=$(cd "$src" && eval "$run" 2>&1) || { echo "$run failed:"; echo "$out"; fail=1; }
  left=$(leftovers "$prefix")
  if [ -n "$left" ]; then
    echo "$run left running:"
    for p in $left; do echo "  $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; done
    "$src/tools/winerun" --stop "$QX_BUILD"
    fail=1
  else
    echo "$run: nothing left running"
  fi
done
exit $fail
