#!/usr/bin/env bash
# Synchronization benchmark. Builds three source trees in a temporary folder of the build
# tree (seen by Wine as the fixture drive Q:) and copies each into an empty folder with the
# engine (bench_sync.exe under Wine), with cp -a and with rsync -a (natively), and, to show
# what Wine itself costs, with the least a Win32 program does to copy a tree (under Wine) and
# with the engine's own sequence of file operations done with Linux calls (native_plan.c).
#   (a) one 512 MiB file
#   (b) 20,000 files of 1 to 64 KiB in 400 folders
#   (c) the same with 100,000 files
# Then it runs the engine once more on the two trees now in step (nothing to copy) beside the
# least Win32 listing of both trees: once as the first run of a process, and once as the
# program's timer repeats it (a second scan and run on the same state, beside a second listing
# in the same process).
# Prints the median time of each (of three runs per repetition for the runs with nothing to
# copy) and the ratios against their targets:
#   (a) engine within 1.5 x cp -a; (b) engine within 2 x rsync -a; (c) engine at most 6 x (b);
#   the engine within 1.1 x the least Win32 copy; with nothing to copy, within 1.1 x the
#   least Win32 listing (both the first run and the timer's repeat).
# Usage: bench/sync/run.sh [--preset mingw-x64|mingw-x86] [repetitions, default 3]
#                          [cases, default "a b c"; "" runs none]
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=mingw-x64
if [ "${1:-}" = --preset ]; then preset=$2; shift 2; fi
tools/deps
reps=${1:-3}
cases=${2-a b c}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target bench_sync qx_desktop >/dev/null
B=$PWD/build/$preset
plan=$B/bench/native_plan
mkdir -p "$(dirname "$plan")"
cc -O2 -o "$plan" bench/sync/native_plan.c
. tools/wine-env.sh "$B"
qx_wine_ready
name=bench-sync.$$
work=$QX_FIXTURE_DIR/$name
win="Q:\\$name"
trap 'rm -rf "$work"; qx_wine_release' EXIT
mkdir -p "$work"

make_tree() {  # make_tree <case> <folder>
  python3 - "$1" "$2" <<'EOF'
import os, random, sys
case, root = sys.argv[1], sys.argv[2]
rnd = random.Random(7)
pool = os.urandom(1 << 20)
if case == "a":
    os.makedirs(root)
    with open(os.path.join(root, "big.bin"), "wb") as f:
        for i in range(512):
            f.write(pool[i:] + pool[:i])
else:
    count = 20000 if case == "b" else 100000
    folders = []
    for i in range(20):
        top = os.path.join(root, "d%02d" % i)
        folders.append(top)
        folders += [os.path.join(top, "s%02d" % j) for j in range(19)]
    for f in folders:
        os.makedirs(f)
    for k in range(count):
        size = rnd.randint(1024, 65536)
        at = rnd.randint(0, len(pool) - size)
        with open(os.path.join(folders[k % len(folders)], "f%06d.bin" % k), "wb") as f:
            f.write(pool[at:at + size])
EOF
}

now() { date +%s.%N; }
# Each run copies into a fresh empty folder, after the previous run's writes reached the disk.
fresh() { rm -rf "$work/dst"; mkdir -p "$work/dst"; sync; }

run_engine() {
  fresh
  local t0 t1 out
  t0=$(now)
  out=$("$QX_WINE" "$B/bin/bench_sync.exe" sync "$win\\$1\\src" "$win\\dst" | tr -d '\r')
  t1=$(now)
  echo "$out" | grep -q 'failed=0' || { echo "engine run failed: $out" >&2; exit 1; }
  # The engine's own time; the process under Wine adds its start-up, printed apart.
  local own
  own=$(echo "$out" | sed -n 's/.*total=\([0-9.]*\).*/\1/p')
  echo "$own $(echo "$t1 - $t0" | bc)"
}
# run_noop and run_list work on the trees that run_engine left in step.
run_noop() {
  local out
  out=$("$QX_WINE" "$B/bin/bench_sync.exe" sync "$win\\$1\\src" "$win\\dst" | tr -d '\r')
  echo "$out" | grep -q 'copied=0 replaced=0 failed=0' || { echo "no-op run copied: $out" >&2; exit 1; }
  echo "$out" | sed -n 's/.*total=\([0-9.]*\).*/\1/p'
}
run_timer() {
  local out
  out=$("$QX_WINE" "$B/bin/bench_sync.exe" timer "$win\\$1\\src" "$win\\dst" | tr -d '\r')
  echo "$out" | grep -q 'copied=0 replaced=0 failed=0' || { echo "no-op run copied: $out" >&2; exit 1; }
  echo "$out" | sed -n 's/.*total=\([0-9.]*\).*/\1/p'
}
# Prints the first listing's time and the second's.
run_list() {
  "$QX_WINE" "$B/bin/bench_sync.exe" list "$win\\$1\\src" "$win\\dst" | tr -d '\r' |
    sed -n 's/.*total=\([0-9.]*\) again=\([0-9.]*\).*/\1 \2/p'
}
run_floor() {
  fresh
  "$QX_WINE" "$B/bin/bench_sync.exe" floor "$win\\$1\\src" "$win\\dst" | tr -d '\r' |
    sed -n 's/.*total=\([0-9.]*\).*/\1/p'
}
run_native() {  # run_native <case> <command...>
  local c=$1; shift
  fresh
  local t0 t1
  t0=$(now)
  "$@" "$work/$c/src/." "$work/dst/"
  t1=$(now)
  echo "$t1 - $t0" | bc
}
run_plan() {
  fresh
  "$plan" "$work/$1/src" "$work/dst"
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { echo "scale=2; $1 / $2" | bc; }

declare -A T
for c in $cases; do
  echo "case ($c): building the source tree..."
  make_tree "$c" "$work/$c/src"
  tar -cf - -C "$work/$c" src | cat >/dev/null  # every tool reads it from the cache
  e=() w=() f=() cp_=() rs=() pl=() no=() li=() ti=() la=()
  for ((i = 0; i < reps; i++)); do
    read -r own wall < <(run_engine "$c")
    e+=("$own") w+=("$wall")
    # A run with nothing to copy takes half a second: three side by side per repetition, once
    # the copy's writes have reached the disk (their write-back would slow the first ones).
    sync
    for ((k = 0; k < 3; k++)); do
      no+=("$(run_noop "$c")")
      ti+=("$(run_timer "$c")")
      read -r first again < <(run_list "$c")
      li+=("$first") la+=("$again")
    done
    cp_+=("$(run_native "$c" cp -a)")
    rs+=("$(run_native "$c" rsync -a)")
    f+=("$(run_floor "$c")")
    pl+=("$(run_plan "$c")")
  done
  T[$c.engine]=$(printf '%s\n' "${e[@]}" | median)
  T[$c.wall]=$(printf '%s\n' "${w[@]}" | median)
  T[$c.cp]=$(printf '%s\n' "${cp_[@]}" | median)
  T[$c.rsync]=$(printf '%s\n' "${rs[@]}" | median)
  T[$c.floor]=$(printf '%s\n' "${f[@]}" | median)
  T[$c.plan]=$(printf '%s\n' "${pl[@]}" | median)
  T[$c.noop]=$(printf '%s\n' "${no[@]}" | median)
  T[$c.list]=$(printf '%s\n' "${li[@]}" | median)
  T[$c.timer]=$(printf '%s\n' "${ti[@]}" | median)
  T[$c.again]=$(printf '%s\n' "${la[@]}" | median)
  printf 'case (%s), median of %d runs, seconds: engine %s (process under Wine %s), cp -a %s, rsync -a %s,\n' \
    "$c" "$reps" "${T[$c.engine]}" "${T[$c.wall]}" "${T[$c.cp]}" "${T[$c.rsync]}"
  printf '  least Win32 copy under Wine %s, the engine'"'"'s file operations done natively %s\n' \
    "${T[$c.floor]}" "${T[$c.plan]}"
  printf '  nothing to copy (median of %d runs): engine %s, least Win32 listing of both trees %s\n' \
    "$((3 * reps))" "${T[$c.noop]}" "${T[$c.list]}"
  printf '  nothing to copy, as the timer repeats it: engine %s, least Win32 listing %s\n' \
    "${T[$c.timer]}" "${T[$c.again]}"
  rm -rf "$work/$c" "$work/dst"
done

echo
echo "ratios (engine time without the Wine process start; target in brackets):"
has() { [ -n "${T[$1]:-}" ]; }
if has a.engine; then
  echo "  (a) engine / cp -a     = $(ratio "${T[a.engine]}" "${T[a.cp]}")  [<= 1.5]"
  echo "      least Win32 copy under Wine / cp -a = $(ratio "${T[a.floor]}" "${T[a.cp]}")"
  echo "      engine's operations natively / cp -a = $(ratio "${T[a.plan]}" "${T[a.cp]}")"
fi
if has b.engine; then
  echo "  (b) engine / rsync -a  = $(ratio "${T[b.engine]}" "${T[b.rsync]}")  [<= 2]"
  echo "      least Win32 copy under Wine / rsync -a = $(ratio "${T[b.floor]}" "${T[b.rsync]}")"
  echo "      engine / least Win32 copy under Wine = $(ratio "${T[b.engine]}" "${T[b.floor]}")  [<= 1.1]"
  echo "      engine's operations natively / rsync -a = $(ratio "${T[b.plan]}" "${T[b.rsync]}")"
fi
for c in $cases; do
  has $c.noop || continue
  echo "  ($c) nothing to copy: engine / least Win32 listing = $(ratio "${T[$c.noop]}" "${T[$c.list]}")  [<= 1.1]"
  echo "      as the timer repeats it: engine / least Win32 listing = $(ratio "${T[$c.timer]}" "${T[$c.again]}")  [<= 1.1]"
  [ "$c" = b ] || echo "      engine / least Win32 copy under Wine = $(ratio "${T[$c.engine]}" "${T[$c.floor]}")"
done
if has b.engine && has c.engine; then
  echo "  (c) engine (c) / (b)   = $(ratio "${T[c.engine]}" "${T[b.engine]}")  [<= 6]"
  echo "      rsync -a (c) / (b) = $(ratio "${T[c.rsync]}" "${T[b.rsync]}")"
  echo "      engine's operations natively (c) / (b) = $(ratio "${T[c.plan]}" "${T[b.plan]}")"
fi
