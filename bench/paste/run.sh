#!/usr/bin/env bash
# Paste benchmark. A numeric field with the picture "999,999,999.99" (14 characters), a date
# field and a character field with the picture "999-99-99" get a text of digits of 1 MiB and of
# 32 MiB characters by each way text reaches them from outside: the paste message, a text set
# by a program, a text put at the selection by a program, Shift+Insert and Ctrl+V (a numeric
# field posts its characters and runs them through the message loop). Beside each, in the same
# run, the same way with the text cut to exactly the field's width. Target: every way within a small multiple of its peer, whatever the size (the
# time is bounded by the field's width, not by the text's length). A way that does not answer
# within the time limit is reported as such.
#   bench/paste/run.sh [--preset mingw-x64|mingw-x86] [repetitions, default 5]
#                      [seconds allowed per run, default 600]
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=mingw-x64
if [ "${1:-}" = --preset ]; then preset=$2; shift 2; fi
tools/deps
reps=${1:-5}
limit=${2:-600}
B=build/$preset
[ -f "$B/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target bench_paste qx_desktop >/dev/null
B=$(cd "$B" && pwd)
. tools/wine-env.sh "$B"
qx_wine_ready
trap 'qx_wine_release' EXIT

field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
printf '%-8s %-10s %12s %12s %12s %9s  %s\n' field way characters "text ms" "width ms" ratio shown
for kind in number date picture; do
  for size in 1048576 33554432; do
    for way in paste settext replacesel shiftins ctrlv; do
      if out=$(timeout "$limit" "$QX_WINE" "$B/bin/bench_paste.exe" "$size" "$way" "$reps" "$kind" |
               tr -d '\r'); then
        printf '%-8s %-10s %12s %12s %12s %9s  %s\n' "$kind" "$way" "$size" "$(field "$out" big_ms)" \
          "$(field "$out" width_ms)" "$(field "$out" ratio)" "${out#*shown=}"
      else
        printf '%-8s %-10s %12s %12s\n' "$kind" "$way" "$size" "no answer within $limit s"
      fi
    done
  done
done
