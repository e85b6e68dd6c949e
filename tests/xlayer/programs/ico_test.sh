#!/usr/bin/env bash
# ico, the classic X client of Debian's x11-apps, built from Debian's
# unchanged source against an installed Tarn and run headless: its window,
# read back through the host at two moments, shows the polyhedron's edges
# and the two frames differ; SIGTERM, which Tarn turns into a close request,
# ends it with status 0.
#   ico_test.sh BUILD_DIR CC PKG_CONFIG OBSERVER_OBJECT FRAMES_CHECK [extra link flags...]
# The source is fetched when the test runs, through a private apt
# configuration with one deb-src entry for Debian's archive; nothing is
# kept. Exit status 77 (a skip) only when the archive cannot be reached.
set -euo pipefail
build=$1 cc=$2 pkg_config=$3 observer=$4 frames_check=$5
shift 5
work=$(mktemp -d)
ico_pid=""
cleanup() {
  if [ -n "$ico_pid" ]; then
    kill -KILL "$ico_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

ico_objects=("$observer" "$@")
source "$(dirname "$0")/ico_build.sh"

# Run headless: ico's default window of 600 x 600, white edges on black,
# a polyhedron of 150 x 150.
frames=$work/frames
mkdir "$frames"
TARN_OBSERVE_DIR=$frames TARN_OBSERVE_TITLE=Ico TARN_OBSERVE_INK=FFFFFF \
  env -u DISPLAY "$work/ico" >"$work/ico.log" 2>&1 &
ico_pid=$!
for _ in $(seq 1 1200); do
  if [ -s "$frames/observed" ] || ! kill -0 "$ico_pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if ! kill -0 "$ico_pid" 2>/dev/null; then
  status=0
  wait "$ico_pid" || status=$?
  ico_pid=""
  echo "ico ended by itself with status $status:" >&2
  cat "$work/ico.log" >&2
  exit 1
fi
observed=$(cat "$frames/observed" 2>/dev/null || echo "nothing observed in time")
kill -TERM "$ico_pid"
status=0
wait "$ico_pid" || status=$?
ico_pid=""
echo "ico ended on SIGTERM with status $status"
cat "$work/ico.log"
if [ "$observed" != done ]; then
  echo "reading ico's window: $observed" >&2
  exit 1
fi
"$frames_check" "$frames/frame1.ppm" "$frames/frame2.ppm" FFFFFF 000000 150
[ "$status" -eq 0 ]
