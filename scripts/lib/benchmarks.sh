# Sourced by scripts/bench.

# benchmark_programs DIR: every executable regular file under DIR, at any
# depth, in name order; CMake's own folders are left out.
benchmark_programs() {
  find "$1" -name CMakeFiles -prune -o -type f -perm -u+x -print | LC_ALL=C sort
}

# run_benchmarks DIR [arguments]: runs every benchmark program under DIR with
# the arguments, each after a line naming it. Status 0 when there were some
# and all of them succeeded.
run_benchmarks() {
  local dir=$1
  shift
  local programs=() failed=() program
  mapfile -t programs < <(benchmark_programs "$dir")
  if [ ${#programs[@]} -eq 0 ]; then
    echo "bench: no benchmark programs under $dir" >&2
    return 1
  fi
  for program in "${programs[@]}"; do
    echo "== ${program#"$dir"/}"
    "$program" "$@" || failed+=("${program#"$dir"/}")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "bench: failed: ${failed[*]}" >&2
    return 1
  fi
}

# repaint_figures PROGRAM: a pilot repaint benchmark's aggregates as lines of
# "zoom-steps statistic real-time-in-ms", and those of its floor (the least a
# repaint must write and read, timed in the same run) as lines of
# "floor zoom-steps statistic real-time-in-ms".
repaint_figures() {
  "$1" --benchmark_filter='BM_Repaint(Window|Floor)' --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_Repaint(Window|Floor)/ {
      gsub(/"/, "", $1)
      n = split($1, part, "/"); sub(/zoom_steps:/, "", part[2]); sub(/.*_/, "", part[n])
      print (part[1] ~ /Floor/ ? "floor " : "") part[2], part[n], $3 }'
}

# compare_pilot_repaints DIR [ROUNDS]: the pilot's whole repaint on the
# system's Xlib (with XSync, so the X server's drawing counts; real time) and
# on Tarn (with XFlush), side by side. The two run in turn, ROUNDS times (5),
# so that a change in the machine's speed falls on both alike. Per zoom: the
# least minimum and the median of the rounds' medians of each, and the median
# of the rounds' ratios. Then, where the programs time it, a line per zoom
# starting "floor": the median of the floor's medians and each build's
# repaint as a multiple of the floor of its own run (median of the rounds).
# Nothing when either program is missing.
compare_pilot_repaints() {
  local system_program=$1/pilot_repaint_bench tarn_program=$1/pilot_repaint_bench_xlayer
  local rounds=${2:-5} round figures=""
  [ -x "$system_program" ] && [ -x "$tarn_program" ] || return 0
  for ((round = 1; round <= rounds; round++)); do
    figures+=$(repaint_figures "$system_program" | sed "s/^/$round system /")$'\n'
    figures+=$(repaint_figures "$tarn_program" | sed "s/^/$round tarn /")$'\n'
  done
  echo "== pilot repaint, ms, $rounds rounds: system Xlib + XSync under the X server | Tarn + XFlush"
  printf '%-6s %10s %10s | %10s %10s | %s\n' zoom min median min median "Tarn / system (median of rounds)"
  awk '
    function median(list, n,   sorted, i, j, t) {
      for (i = 1; i <= n; i++) sorted[i] = list[i]
      for (i = 2; i <= n; i++) for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t }
      return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    NF == 5 {
      key = $3; side = $2
      if ($4 == "min" && (!((key, side) in least) || $5 < least[key, side])) least[key, side] = $5
      if ($4 == "median") med[key, side, $1] = $5
      steps[key] = 1
    }
    NF == 6 && $3 == "floor" && $5 == "median" { floor_med[$4, $2, $1] = $6 }
    END {
      for (key in steps) {
        n = 0; m = 0
        for (i = 1; (key, "system", i) in med || (key, "tarn", i) in med; i++) {
          if (!((key, "system", i) in med) || !((key, "tarn", i) in med)) continue
          n++; s[n] = med[key, "system", i]; t[n] = med[key, "tarn", i]; q[n] = t[n] / s[n]
          if ((key, "tarn", i) in floor_med && (key, "system", i) in floor_med) {
            m++; f[m] = floor_med[key, "tarn", i]
            ft[m] = t[n] / floor_med[key, "tarn", i]; fs[m] = s[n] / floor_med[key, "system", i]
          }
        }
        if (n == 0) continue
        zoom = key == 0 ? 1 : 8
        printf "0 %-6s %10.3f %10.3f | %10.3f %10.3f | %.2f\n", zoom,
          least[key, "system"], median(s, n), least[key, "tarn"], median(t, n), median(q, n)
        if (m > 0)
          floors[zoom] = sprintf("floor zoom %d: %.3f ms | Tarn %.3f ms, %.1fx | system %.3f ms, %.1fx",
            zoom, median(f, m), median(t, n), median(ft, m), median(s, n), median(fs, m))
      }
      for (zoom in floors) print "1 " floors[zoom]
    }' <<<"$figures" | sort -k1,1n -k2,2n | cut -d' ' -f2-
}

# x11perf_microseconds TEST: the X server's time per object of one x11perf
# test (-rect1, -dot, ...), in microseconds, from the rate of its last
# summary line (the average over its repeats).
x11perf_microseconds() {
  x11perf -repeat 3 -time 1 "$1" 2>/dev/null |
    awk '/reps? @/ { for (i = 1; i <= NF; i++) if ($i ~ /^\(.*\/sec\):?$/) { r = $i; gsub(/[(]|\/sec\):?/, "", r); rate = r } }
      END { if (rate > 0) printf "%.4f\n", 1e6 / rate }'
}

# compare_small_calls DIR: Tarn's cost per object of small fills, points and
# segments (xlayer_graphics_bench) beside the X server's for the same
# objects, timed by x11perf on the current display. Each test shows twice:
# one object per call, then (names ending _of1000) 1000 objects per call, as
# x11perf itself sends them; its time per call is divided by the objects.
# Nothing when either program is missing; a test x11perf does not report
# leaves its lines out.
compare_small_calls() {
  local program=$1/xlayer_graphics_bench
  [ -x "$program" ] && command -v x11perf >/dev/null 2>&1 || return 0
  local tarn
  tarn=$("$program" --benchmark_filter='XFillRectangle_(1|10)x(1|10)$|XDrawPoint_1$|XDrawSegments_10px$|_of1000$|TwoLockPairs' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median/ { gsub(/"/, "", $1); sub(/_median/, "", $1); print $1, $3, $5 }')
  echo "== small calls, microseconds per object: Tarn (median of 3) | X server (x11perf, Xvfb) | Tarn / X"
  # A single call takes the layer's lock and GDI's: what that costs bounds it.
  awk '$1 == "TwoLockPairs" { t = $2; if ($3 == "ns") t /= 1000; else if ($3 == "ms") t *= 1000
      printf "%-28s %9.4f | the two lock takes and releases of every single call\n", $1, t }' <<<"$tarn"
  local test x11 name ours
  for row in -rect1:XFillRectangle_1x1:XFillRectangles_1x1_of1000 \
    -rect10:XFillRectangle_10x10:XFillRectangles_10x10_of1000 \
    -dot:XDrawPoint_1:XDrawPoints_of1000 \
    -seg10:XDrawSegments_10px:XDrawSegments_10px_of1000; do
    test=${row%%:*}
    x11=$(x11perf_microseconds "$test")
    [ -n "$x11" ] || continue
    for name in $(tr ':' ' ' <<<"${row#*:}"); do
      ours=$(awk -v n="$name" '$1 == n { t = $2; if ($3 == "ns") t /= 1000; else if ($3 == "ms") t *= 1000
          if (match(n, /_of[0-9]+$/)) t /= substr(n, RSTART + 3); printf "%.4f", t }' <<<"$tarn")
      [ -n "$ours" ] || continue
      awk -v n="$name" -v a="$ours" -v b="$x11" -v t="$test" \
        'BEGIN { printf "%-28s %9.4f | %9.4f (%s) | %.2f\n", n, a, b, t, a / b }'
    done
  done
}
