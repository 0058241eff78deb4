#!/usr/bin/env bash
# The re-layout's memory on a report whose sheets never close: a 3-line header block and sheets
# of 2 rows, so that every body line of the report belongs to the one sheet being filled. Makes
# the report (210 MiB unless given) on the fixture drive of the 32-bit build (or of the preset
# given), re-lays it with bench_viewer and prints the most memory the process held while it
# re-laid (sampled every 5 ms) and its peak before and after.
# Target: bounded, far below the size of the report.
# Usage: bench/viewer/memory.sh [bytes, default 220200960] [preset, default mingw-x86]
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/deps
size=${1:-220200960}
preset=${2:-mingw-x86}
name=bench-memory.$$
. bench/viewer/prepare.sh
"$gen" "$size" pages >"$work/RELAY.TXT"
out=$("$QX_WINE" "$B/bin/bench_viewer.exe" "Q:\\$name\\RELAY.TXT" relayout 1 3 2 | tr -d '\r')
echo "report: $size bytes, $(field "$out" lines_before) lines, one sheet of $(field "$out" lines) lines ($preset)"
echo "re-layout: $(field "$out" relayout) s"
echo "while it re-lays: at most $(field "$out" working_set_relayout_mib) MiB working set, $(field "$out" private_relayout_mib) MiB private (before it: $(field "$out" working_set_before_mib) and $(field "$out" private_before_mib) MiB)"
echo "process peak: $(field "$out" peak_mib) MiB working set ($(field "$out" peak_before_mib) MiB before the re-layout, after indexing)"
