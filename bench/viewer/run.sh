#!/usr/bin/env bash
# Line-index benchmark. Makes a report of about 1 GiB (some 10 million lines of mixed lengths,
# Russian text in 1251, CR LF) on the fixture drive, then, with a warm cache, times building its
# line index (bench_viewer.exe under Wine; the time inside the process, Wine's start apart)
# beside `wc -l` on the same file, and prints the process's peak memory. Targets: within
# 1.5 x wc -l, peak memory below 64 MiB. In the same run it times a search for a text that is not
# in the report (case-insensitive, from the first line) beside `LC_ALL=C grep -c -F` for the
# same bytes (case-sensitive); target: within 2 x grep.
# Then it makes a report of 100 MiB whose pages repeat a 3-line header block, re-lays it into
# sheets of 40 rows and puts the result in its place, and times beside it, in the same run, the
# least a Win32 program does with the same bytes (read the file, write a new one, flush it to
# the disk, replace the old with it). Target: the re-layout with its replace within 2 x that
# least; the flush of each (a part of its time) and the re-index of the new document are
# printed apart. bench/viewer/memory.sh measures the re-layout's peak memory.
# Usage: bench/viewer/run.sh [repetitions, default 3] [bytes, default 1073741824]
#        [re-laid bytes, default 104857600]
# Pinned to two cores: taskset -c 0,1 bench/viewer/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/deps
reps=${1:-3}
size=${2:-1073741824}
relay_size=${3:-104857600}
preset=mingw-x64
name=bench-viewer.$$
. bench/viewer/prepare.sh
"$gen" "$size" >"$work/REPORT.TXT"
win="Q:\\$name\\REPORT.TXT"

now() { date +%s.%N; }
# Wine wants a Russian locale; numbers here are printed and sorted the C way.
median() { LC_ALL=C sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

cat "$work/REPORT.TXT" >/dev/null  # warm the cache
wc_lines=$(wc -l <"$work/REPORT.TXT")
wc_times=() wc_cpus=() ours=() our_cpus=() totals=() out=""
# A text that is not in the report; grep gets its bytes in 1251.
text="СЧЁТ-ФАКТУРА"
pattern=$(printf '%s' "$text" | iconv -f UTF-8 -t CP1251)
greps=() searches=()
TIMEFORMAT='%3U %3S'
for ((i = 0; i < reps; i++)); do
  t0=$(now); cpu=$( { time wc -l "$work/REPORT.TXT" >/dev/null; } 2>&1 ); t1=$(now)
  wc_times+=("$(echo "$t1 - $t0" | bc)")
  wc_cpus+=("$(echo "${cpu% *} + ${cpu#* }" | tr , . | bc)")
  t0=$(now); LC_ALL=C grep -c -F "$pattern" "$work/REPORT.TXT" >/dev/null || true; t1=$(now)
  greps+=("$(echo "$t1 - $t0" | bc)")
  t0=$(now); out=$("$QX_WINE" "$B/bin/bench_viewer.exe" "$win" search "$text" | tr -d '\r'); t1=$(now)
  searches+=("$(field "$out" search)")
  [ "$(field "$out" found)" = 0 ] || { echo "the search found the text on line $(field "$out" found)"; exit 1; }
  ours+=("$(field "$out" build)")
  our_cpus+=("$(field "$out" cpu)")
  totals+=("$(echo "$t1 - $t0" | bc)")
done
wc_s=$(LC_ALL=C printf '%s\n' "${wc_times[@]}" | median)
ours_s=$(LC_ALL=C printf '%s\n' "${ours[@]}" | median)
total_s=$(LC_ALL=C printf '%s\n' "${totals[@]}" | median)
echo "report: $(stat -c %s "$work/REPORT.TXT") bytes, wc -l: $wc_lines lines, index: $(field "$out" lines) lines of $(field "$out" record)-byte records"
LC_ALL=C printf 'wc -l                 %8.3f s\n' "$wc_s"
LC_ALL=C printf 'index build           %8.3f s   (whole process under Wine %.3f s)\n' "$ours_s" "$total_s"
LC_ALL=C printf 'ratio index / wc -l   %8.2f     (target 1.5)\n' "$(echo "$ours_s / $wc_s" | bc -l)"
LC_ALL=C printf 'processor time (user and kernel, all threads): index build %.3f s, wc -l %.3f s\n' \
  "$(LC_ALL=C printf '%s\n' "${our_cpus[@]}" | median)" "$(LC_ALL=C printf '%s\n' "${wc_cpus[@]}" | median)"
grep_s=$(LC_ALL=C printf '%s\n' "${greps[@]}" | median)
search_s=$(LC_ALL=C printf '%s\n' "${searches[@]}" | median)
LC_ALL=C printf 'grep -c -F            %8.3f s\n' "$grep_s"
LC_ALL=C printf 'search (not found)    %8.3f s\n' "$search_s"
LC_ALL=C printf 'ratio search / grep   %8.2f     (target 2)\n' "$(echo "$search_s / $grep_s" | bc -l)"
echo "peak memory: $(field "$out" peak_mib) MiB (before indexing $(field "$out" peak_before_mib) MiB; target 64)"
echo "screen of 50 rows at the end: $(field "$out" screen_ms) ms, $(field "$out" screen_index_reads) index reads, $(field "$out" screen_document_reads) document reads"

# The re-layout: every repetition starts from a fresh copy of the report.
"$gen" "$relay_size" pages >"$work/PAGES.TXT"
relays=() reindexes=() copies=() relay_flushes=() copy_flushes=() rout=""
for ((i = 0; i < reps; i++)); do
  cp "$work/PAGES.TXT" "$work/RELAY.TXT"; cat "$work/RELAY.TXT" >/dev/null
  rout=$("$QX_WINE" "$B/bin/bench_viewer.exe" "Q:\\$name\\RELAY.TXT" relayout | tr -d '\r')
  relays+=("$(field "$rout" relayout)")
  relay_flushes+=("$(field "$rout" flush)")
  reindexes+=("$(field "$rout" reindex)")
  cp "$work/PAGES.TXT" "$work/COPY.TXT"; cat "$work/COPY.TXT" >/dev/null
  cout=$("$QX_WINE" "$B/bin/bench_viewer.exe" "Q:\\$name\\COPY.TXT" copy | tr -d '\r')
  copies+=("$(field "$cout" copy)")
  copy_flushes+=("$(field "$cout" flush)")
done
relay_s=$(LC_ALL=C printf '%s\n' "${relays[@]}" | median)
reindex_s=$(LC_ALL=C printf '%s\n' "${reindexes[@]}" | median)
copy_s=$(LC_ALL=C printf '%s\n' "${copies[@]}" | median)
echo "re-laid report: $(stat -c %s "$work/PAGES.TXT") bytes, $(field "$rout" lines_before) lines into $(field "$rout" sheets) sheets ($(field "$rout" lines) lines, $(stat -c %s "$work/RELAY.TXT") bytes)"
LC_ALL=C printf 'read, write, replace  %8.3f s\n' "$copy_s"
LC_ALL=C printf 're-layout + replace   %8.3f s\n' "$relay_s"
LC_ALL=C printf 'ratio re-layout / least %6.2f     (target 2)\n' "$(echo "$relay_s / $copy_s" | bc -l)"
LC_ALL=C printf 'flush to the disk      %8.3f s in the re-layout, %.3f s in the least\n' \
  "$(LC_ALL=C printf '%s\n' "${relay_flushes[@]}" | median)" \
  "$(LC_ALL=C printf '%s\n' "${copy_flushes[@]}" | median)"
LC_ALL=C printf 're-index of the result %7.3f s\n' "$reindex_s"
echo "re-layout peak memory: $(field "$rout" peak_mib) MiB (after indexing $(field "$rout" peak_before_mib) MiB)"
