# Sourced by the scripts that need an X display.
# ensure_display: keeps a usable $DISPLAY, or starts a private Xvfb on a free
# display number and stops it (by its own process id) when the script exits.
# An EXIT trap the script set before is kept: it runs after the server is
# stopped, with the script's exit status in $?.

display_usable() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

xvfb_pid=""
xvfb_callers_exit_trap=""

stop_private_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# The EXIT trap while a private Xvfb runs: stops it, then runs the trap the
# script had set, if any.
xvfb_exit_trap() {
  local status=$?
  stop_private_xvfb
  if [ -z "$xvfb_callers_exit_trap" ]; then
    return
  fi
  # The script's trap sees its exit status in $?; both branches run it, since
  # a bare (exit status) would end a trap running under set -e.
  if (exit "$status"); then
    eval "$xvfb_callers_exit_trap"
  else
    eval "$xvfb_callers_exit_trap"
  fi
}

# Makes xvfb_exit_trap the EXIT trap, keeping the one already set.
chain_exit_trap() {
  local current
  current=$(trap -p EXIT)
  if [ -n "$current" ]; then
    # trap -p prints: trap -- 'command, quoted for the shell' EXIT
    current=${current#trap -- }
    current=${current% EXIT}
    eval "current=$current"
    if [ "$current" != xvfb_exit_trap ]; then
      xvfb_callers_exit_trap=$current
    fi
  fi
  trap xvfb_exit_trap EXIT
}

start_private_xvfb() {
  local numberfile
  numberfile=$(mktemp)
  # -displayfd makes the server pick a free display number and report it.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -screen 1 640x480x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  chain_exit_trap
  local tries=0
  while [ ! -s "$numberfile" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $tries -ge 100 ]; then
      rm -f "$numberfile"
      echo "could not start Xvfb" >&2
      return 1
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$numberfile")"
  rm -f "$numberfile"
}

ensure_display() {
  display_usable || start_private_xvfb
}
