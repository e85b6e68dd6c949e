#!/usr/bin/env bash
# scripts/lib/benchmarks.sh over a made-up build folder: every executable
# regular file at any depth runs, with the arguments; folders, other files
# and CMake's own folders do not; a failing program makes the run fail.
set -euo pipefail
source "$1/scripts/lib/benchmarks.sh"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
log="$tree/ran"
fake() { # fake PATH STATUS: a program that notes its name and arguments
  mkdir -p "$(dirname "$tree/bench/$1")"
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit %s\n' "$1" "$log" "$2" >"$tree/bench/$1"
  chmod +x "$tree/bench/$1"
}
fake top_bench 0
fake app/nested_bench 0
fake app/deeper/deepest_bench 0
fake CMakeFiles/compiler_probe 0
mkdir -p "$tree/bench/empty_folder" "$tree/bench/components"
echo "not a program" >"$tree/bench/components/notes.txt"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

out=$(run_benchmarks "$tree/bench" --benchmark_filter=x) || fail "status $? for programs that all succeed"
expected="app/deeper/deepest_bench --benchmark_filter=x
app/nested_bench --benchmark_filter=x
top_bench --benchmark_filter=x"
[ "$(cat "$log")" = "$expected" ] || fail "ran: $(cat "$log")"
[ "$(grep -c '^== ' <<<"$out")" = 3 ] || fail "headings: $out"

rm "$log"
fake app/broken_bench 3
if run_benchmarks "$tree/bench" >/dev/null 2>&1; then
  fail "a failing program went unnoticed"
fi
[ "$(wc -l <"$log")" = 4 ] || fail "the others did not all run after a failure"

if run_benchmarks "$tree/bench/empty_folder" >/dev/null 2>&1; then
  fail "no programs at all went unnoticed"
fi
# The side-by-side repaint figures: the two programs take turns, and each
# zoom shows the least minimum, the median of the rounds' medians and the
# median of the rounds' ratios.
pair="$tree/pair"
mkdir -p "$pair"
repaint_fake() { # repaint_fake NAME MIN FLOOR MEDIANS...: the next median each time it runs
  local name=$1 least=$2 floor=$3
  shift 3
  printf '%s\n' "$@" >"$pair/$name.medians"
  cat >"$pair/$name" <<FAKE
#!/bin/sh
echo $name >>"$pair/order"
m=\$(head -n 1 "$pair/$name.medians"); sed -i 1d "$pair/$name.medians"
for steps in 0 20; do
  echo "\"BM_RepaintWindow/zoom_steps:\$steps/repeats:10_median\",10,\$m,\$m,ms,,,,,"
  echo "\"BM_RepaintWindow/zoom_steps:\$steps/repeats:10_min\",10,$least,$least,ms,,,,,"
  echo "\"BM_RepaintFloor/zoom_steps:\$steps/repeats:10_median\",10,$floor,$floor,ms,,,,,"
  echo "\"BM_RepaintFloor/zoom_steps:\$steps/repeats:10_min\",10,0.01,0.01,ms,,,,,"
done
FAKE
  chmod +x "$pair/$name"
}
repaint_fake pilot_repaint_bench 1.5 0.5 2 4 6
repaint_fake pilot_repaint_bench_xlayer 0.5 0.25 1 1 3
out=$(compare_pilot_repaints "$pair" 3)
[ "$(tr '\n' ' ' <"$pair/order")" = "pilot_repaint_bench pilot_repaint_bench_xlayer pilot_repaint_bench pilot_repaint_bench_xlayer pilot_repaint_bench pilot_repaint_bench_xlayer " ] ||
  fail "turns: $(cat "$pair/order")"
row() { awk -v z="$1" '$1 == z' <<<"$out" | tr -s ' '; }
[ "$(row 1)" = "1 1.500 4.000 | 0.500 1.000 | 0.50" ] || fail "zoom 1: $(row 1)"
[ "$(row 8)" = "8 1.500 4.000 | 0.500 1.000 | 0.50" ] || fail "zoom 8: $(row 8)"
# The floor of each run divides that run's repaint: Tarn 4, 4, 12 times its
# floor; the system build 4, 8, 12 times its own. The floor lines come last.
floors=$(grep '^floor' <<<"$out") || fail "no floor lines: $out"
[ "$floors" = "floor zoom 1: 0.250 ms | Tarn 1.000 ms, 4.0x | system 4.000 ms, 8.0x
floor zoom 8: 0.250 ms | Tarn 1.000 ms, 4.0x | system 4.000 ms, 8.0x" ] || fail "floors: $floors"
[ "$(tail -n 1 <<<"$out" | cut -c1-12)" = "floor zoom 8" ] || fail "order: $out"

# Small calls: Tarn's median per call beside x11perf's average for the same
# objects, in microseconds, and their ratio; a test x11perf does not report
# leaves its line out.
small="$tree/small"
mkdir -p "$small/bin"
cat >"$small/xlayer_graphics_bench" <<'FAKE'
#!/bin/sh
echo 'name,iterations,real_time,cpu_time,time_unit'
echo '"XFillRectangle_1x1_median",9,40,40,ns'
echo '"XFillRectangle_1x1_mean",9,99,99,ns'
echo '"XFillRectangle_10x10_median",9,0.09,0.09,us'
echo '"XDrawPoint_1_median",9,30,30,ns'
echo '"XDrawSegments_10px_median",9,60,60,ns'
echo '"XFillRectangles_1x1_of1000_median",9,30,30,us'
echo '"XFillRectangles_1x1_of1000_mean",9,90,90,us'
echo '"XDrawPoints_of1000_median",9,0.005,0.005,ms'
echo '"XDrawSegments_10px_of1000_median",9,9000,9000,ns'
echo '"TwoLockPairs_median",9,18,18,ns'
FAKE
cat >"$small/bin/x11perf" <<'FAKE'
#!/bin/sh
case "$*" in
*-rect10*) echo '  300 trep @   0.0001 msec (10000000.0/sec): 10x10 rectangle' ;;
*-rect1*) printf '  100 reps @   0.0000 msec (40000000.0/sec): 1x1 rectangle\n  300 trep @   0.0000 msec (50000000.0/sec): 1x1 rectangle\n' ;;
*-dot*) echo '  300 trep @   0.0000 msec (80000000.0/sec): Dot' ;;
esac
FAKE
chmod +x "$small/xlayer_graphics_bench" "$small/bin/x11perf"
out=$(PATH="$small/bin:$PATH" compare_small_calls "$small")
line() { awk -v n="$1" '$1 == n' <<<"$out" | tr -s ' '; }
[ "$(line XFillRectangle_1x1)" = "XFillRectangle_1x1 0.0400 | 0.0200 (-rect1) | 2.00" ] || fail "1x1: $out"
[ "$(line XFillRectangle_10x10)" = "XFillRectangle_10x10 0.0900 | 0.1000 (-rect10) | 0.90" ] || fail "10x10: $out"
[ "$(line XDrawPoint_1)" = "XDrawPoint_1 0.0300 | 0.0125 (-dot) | 2.40" ] || fail "dot: $out"
[ -z "$(line XDrawSegments_10px)" ] || fail "a test x11perf did not report: $out"
# Calls of 1000 objects: the time per call over the objects.
[ "$(line XFillRectangles_1x1_of1000)" = "XFillRectangles_1x1_of1000 0.0300 | 0.0200 (-rect1) | 1.50" ] ||
  fail "1x1 of 1000: $out"
[ "$(line XDrawPoints_of1000)" = "XDrawPoints_of1000 0.0050 | 0.0125 (-dot) | 0.40" ] || fail "dots of 1000: $out"
[ -z "$(line XFillRectangles_10x10_of1000)" ] || fail "a benchmark that did not run: $out"
[ -z "$(line XDrawSegments_10px_of1000)" ] || fail "a test x11perf did not report: $out"
# The cost of a single call's two locks, beside the figures.
[ "$(line TwoLockPairs)" = "TwoLockPairs 0.0180 | the two lock takes and releases of every single call" ] ||
  fail "locks: $out"
# Each test's single call comes before its call of many.
order=$(awk '$1 ~ /^XFillRectangle/ { print $1 }' <<<"$out" | tr '\n' ' ')
[ "$order" = "XFillRectangle_1x1 XFillRectangles_1x1_of1000 XFillRectangle_10x10 " ] || fail "order: $out"
echo "ok"
