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
# "zoom-steps statistic real-time-in-ms".
repaint_figures() {
  "$1" --benchmark_filter=BM_RepaintWindow --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_RepaintWindow/ {
      gsub(/"/, "", $1)
      n = split($1, part, "/"); sub(/zoom_steps:/, "", part[2]); sub(/.*_/, "", part[n])
      print part[2], part[n], $3 }'
}

# compare_pilot_repaints DIR: the pilot's whole repaint on the system's Xlib
# (with XSync, so the X server's drawing counts; real time) and on Tarn (with
# XFlush), run one after the other, minimum and median side by side. Nothing
# when either program is missing.
compare_pilot_repaints() {
  local system_program=$1/pilot_repaint_bench tarn_program=$1/pilot_repaint_bench_xlayer
  [ -x "$system_program" ] && [ -x "$tarn_program" ] || return 0
  local system tarn steps zoom sm sd tm td ratio
  system=$(repaint_figures "$system_program")
  tarn=$(repaint_figures "$tarn_program")
  echo "== pilot repaint, ms: system Xlib + XSync under the X server | Tarn + XFlush"
  printf '%-6s %10s %10s | %10s %10s | %s\n' zoom min median min median "Tarn / system (median)"
  for steps in 0 20; do
    zoom=$([ "$steps" = 0 ] && echo 1 || echo 8)
    sm=$(awk -v s="$steps" '$1 == s && $2 == "min" { print $3 }' <<<"$system")
    sd=$(awk -v s="$steps" '$1 == s && $2 == "median" { print $3 }' <<<"$system")
    tm=$(awk -v s="$steps" '$1 == s && $2 == "min" { print $3 }' <<<"$tarn")
    td=$(awk -v s="$steps" '$1 == s && $2 == "median" { print $3 }' <<<"$tarn")
    ratio=$(awk -v t="$td" -v s="$sd" 'BEGIN { if (s > 0) printf "%.2f", t / s }')
    printf '%-6s %10s %10s | %10s %10s | %s\n' "$zoom" "$sm" "$sd" "$tm" "$td" "$ratio"
  done
}
