#!/usr/bin/env bash
# scripts/lib/xvfb.sh in scripts of its own: a private Xvfb started by
# ensure_display is stopped when the script exits, and an EXIT trap the
# script set before still runs, with the script's exit status, whatever its
# quoting.
set -euo pipefail
lib="$1/scripts/lib/xvfb.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_script TRAP STATUS: a script that sets TRAP as its EXIT trap (none when
# empty), starts a private Xvfb, notes its process id and display, and exits
# with STATUS. Prints the script's own exit status.
run_script() {
  local script="$work/script.sh"
  {
    echo 'set -euo pipefail'
    if [ -n "$1" ]; then
      printf 'trap %q EXIT\n' "$1"
    fi
    printf 'source %q\n' "$lib"
    echo 'unset DISPLAY'
    echo 'ensure_display'
    printf 'echo "$xvfb_pid" >%q\n' "$work/pid"
    printf 'xdpyinfo >/dev/null && echo "$DISPLAY" >%q\n' "$work/display"
    echo "exit $2"
  } >"$script"
  local status=0
  (cd "$work" && bash "$script" >&2) || status=$?
  echo "$status"
}

# The Xvfb the script noted must be gone once the script has ended.
server_was_stopped() {
  local pid
  pid=$(cat "$work/pid")
  [ -n "$pid" ] || fail "no private Xvfb was started"
  [ -s "$work/display" ] || fail "the private Xvfb gave no usable display"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "the private Xvfb ($pid) outlived the script"
}

# No trap of the script's own: the server is stopped, the status kept.
status=$(run_script "" 0)
[ "$status" = 0 ] || fail "status $status without a trap of the script's own"
server_was_stopped

# The script's trap runs after the server is stopped, sees the exit status,
# and survives quotes and spaces in its command.
rm -f "$work/pid" "$work/display" "$work/ran"
status=$(run_script 'echo "ran with $?" >"ran"; echo "it'\''s quoted" >>"ran"' 3)
[ "$status" = 3 ] || fail "status $status, not the script's 3"
server_was_stopped
[ "$(cat "$work/ran" 2>/dev/null)" = "ran with 3
it's quoted" ] || fail "the script's own EXIT trap ran as: $(cat "$work/ran" 2>/dev/null)"

# A trap that ends the script with a status of its own still decides it.
rm -f "$work/pid" "$work/display"
status=$(run_script 'exit 5' 0)
[ "$status" = 5 ] || fail "status $status, not the trap's 5"
server_was_stopped

echo "ok"
