#!/usr/bin/env bash
# ico, built from Debian's unchanged source against an installed Tarn (as
# the headless test builds it), run on the desktop host under private X
# servers by the test program, which finds, reads and drives its window
# through the system's Xlib and xdotool.
#   ico_desktop_test.sh BUILD_DIR CC PKG_CONFIG ANSWER_OBJECT TEST_PROGRAM FRAMES_CHECK [extra link flags...]
# Exit status 77 (a skip) only when Debian's archive cannot be reached.
set -euo pipefail
build=$1 cc=$2 pkg_config=$3 answer=$4 test_program=$5 frames_check=$6
shift 6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ico_objects=("$answer" "$@")
source "$(dirname "$0")/ico_build.sh"

ICO_PROGRAM=$work/ico ICO_FRAMES_CHECK=$frames_check "$test_program"
