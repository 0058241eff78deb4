# Sourced by the viewer's benchmarks, from the top of the worktree: builds bench_viewer in the
# tree of $preset, readies that tree's Wine, builds the report maker and makes the folder $name
# on the fixture drive, removed when the script ends.
# Sets: B (the build tree, absolute), gen (the report maker), work (the folder);
# field OUT KEY prints the value of KEY=value in bench_viewer's output OUT.
B=build/$preset
[ -f "$B/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target bench_viewer >/dev/null
B=$(cd "$B" && pwd)
. tools/wine-env.sh "$B"
qx_wine_ready
gen=$B/bench/make_report
mkdir -p "$(dirname "$gen")"
cc -O2 -o "$gen" bench/viewer/make_report.c
work=$QX_FIXTURE_DIR/$name
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
