# Sourced by the scripts that need an X display.
# ensure_display: keeps a usable $DISPLAY, or starts a private Xvfb on a free
# display number and stops it (by its own process id) when the script exits.

display_usable() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

xvfb_pid=""

stop_private_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

start_private_xvfb() {
  local numberfile
  numberfile=$(mktemp)
  # -displayfd makes the server pick a free display number and report it.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -screen 1 640x480x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap stop_private_xvfb EXIT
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
