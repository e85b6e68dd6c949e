#!/usr/bin/env bash
# Runs PROGRAM --shot under valgrind's memcheck: no memory error and nothing
# definitely lost (fontconfig's configuration, read once per process, is the
# one suppression), and the capture is written.
#   memcheck_shot.sh SUPPRESSIONS PROGRAM [arguments before --shot...]
set -euo pipefail
suppressions=$1
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --suppressions="$suppressions" \
  "$@" --shot "$out/shot.ppm" >"$out/stdout" 2>"$out/stderr" || status=$?
cat "$out/stderr" >&2
if [ "$status" -ne 0 ]; then
  echo "memcheck: status $status (99: valgrind found errors)" >&2
  exit 1
fi
if [ ! -s "$out/shot.ppm" ]; then
  echo "memcheck: no capture was written" >&2
  exit 1
fi
echo "ok: $1 --shot"
