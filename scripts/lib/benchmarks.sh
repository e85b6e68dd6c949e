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
