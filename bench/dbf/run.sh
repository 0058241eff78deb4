#!/usr/bin/env bash
# DBF benchmark: 100,000 records appended with an NTX index kept up to date, then read back in
# index order; python3-dbf does the same work (its table has no index file, so it appends
# without one and sorts in memory to read in key order). Prints seconds and ratios.
#   bench/dbf/run.sh [--preset mingw-x64|mingw-x86] [records]
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=mingw-x64
if [ "${1:-}" = --preset ]; then preset=$2; shift 2; fi
tools/deps
n=${1:-100000}
B=build/$preset
[ -f "$B/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target bench_dbf qx_desktop >/dev/null
B=$(cd "$B" && pwd)
work="$B/qdrive/bench.$$"
rm -rf "$work"
mkdir -p "$work/ours" "$work/shared" "$work/python"
. tools/wine-env.sh "$B"
qx_wine_ready
trap 'rm -rf "$work"; qx_wine_release' EXIT
win="Q:\\bench.$$"

ours=$(tools/winerun "$B" "$B/bin/bench_dbf.exe" "$win\\ours" "$n")
shared=$(tools/winerun "$B" "$B/bin/bench_dbf.exe" "$win\\shared" "$n" shared)
python=$(/usr/bin/python3 - "$work/python/bench.dbf" "$n" <<'PY'
import datetime, sys, time
import dbf
path, n = sys.argv[1], int(sys.argv[2])
t0 = time.perf_counter()
t = dbf.Table(path, "ID N(8,0); NAME C(20); AMOUNT N(12,2); DAY D; FLAG L", dbf_type="db3",
              codepage="cp1251")
t.open(dbf.READ_WRITE)
base = datetime.date(2000, 1, 1)
for i in range(1, n + 1):
    t.append((i, "Имя %07d" % (i * 7919 % 1000003), (i % 100000) / 100.0,
              base + datetime.timedelta(days=i % 9000), i % 2 == 0))
t.close()
t1 = time.perf_counter()
t.open(dbf.READ_ONLY)
total = count = 0
for r in t.create_index(lambda r: r.name):
    total += r.id
    count += 1
t.close()
t2 = time.perf_counter()
print("append %.3f read %.3f records %d sum %d ordered" % (t1 - t0, t2 - t1, count, total))
PY
)
field() { echo "$1" | awk -v k="$2" '{for (i = 1; i < NF; i++) if ($i == k) print $(i + 1)}'; }
echo "records: $n"
printf '%-28s %10s %10s\n' "" "append s" "read s"
for row in "ours (exclusive):$ours" "ours (shared, with locks):$shared" "python3-dbf:$python"; do
  printf '%-28s %10s %10s\n' "${row%%:*}" "$(field "${row#*:}" append)" "$(field "${row#*:}" read)"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "python3-dbf time / ours (above 1: ours is faster)"
for kind in append read; do
  printf '  %-7s exclusive %s   shared %s\n' "$kind" \
    "$(ratio "$(field "$python" $kind)" "$(field "$ours" $kind)")" \
    "$(ratio "$(field "$python" $kind)" "$(field "$shared" $kind)")"
done
