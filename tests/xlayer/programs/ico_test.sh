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

# Debian's archive, in the deb822 format of the machine's own sources.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/sources.list.d/debian-source.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_options=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
  -o "Acquire::Languages=none"
  -o "Acquire::Retries=2"
)
if ! apt-get "${apt_options[@]}" -qq update >"$work/apt-update.log" 2>&1 ||
  ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  echo "SKIP: Debian's archive cannot be reached (apt-get update of its deb-src entry failed):"
  tail -3 "$work/apt-update.log"
  exit 77
fi
mkdir "$work/source"
(cd "$work/source" && apt-get "${apt_options[@]}" -qq source --download-only x11-apps \
  >"$work/apt-source.log" 2>&1) || {
  echo "apt-get source x11-apps failed after the archive was reached:" >&2
  cat "$work/apt-source.log" >&2
  exit 1
}
tar -xzf "$work"/source/x11-apps_*.tar.gz -C "$work/source" --wildcards '*/ico/*'
ico_dir=$(dirname "$(find "$work/source" -path '*/ico/ico.c' | head -1)")
echo "ico from $(basename "$work"/source/x11-apps_*.dsc .dsc)"

# Tarn installed into a fresh prefix, found through pkg-config only.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cflags=$("$pkg_config" --cflags tarn-x11)
libs=$("$pkg_config" --libs --static tarn-x11)

# ico's own configure script makes config.h (its name and version); the
# program is then compiled as it stands, with Tarn's flags.
(cd "$ico_dir" && ./configure ICO_CFLAGS="$cflags" ICO_LIBS="$libs" >"$work/configure.log" 2>&1) || {
  echo "ico's configure failed:" >&2
  tail -20 "$work/configure.log" >&2
  exit 1
}
"$cc" -DHAVE_CONFIG_H -I"$ico_dir" "$ico_dir/ico.c" "$observer" -o "$work/ico" $cflags $libs "$@" \
  2>"$work/compile.log" || {
  cat "$work/compile.log" >&2
  exit 1
}
echo "compiler warnings: $(grep -c 'warning:' "$work/compile.log" || true)"
# Nothing of the system's Xlib: no X header or libX11 took part.
if "$cc" -DHAVE_CONFIG_H -I"$ico_dir" -M "$ico_dir/ico.c" $cflags | grep -q '/usr/include/X11/'; then
  echo "ico saw the system's X headers" >&2
  exit 1
fi
if ldd "$work/ico" | grep -q libX11; then
  echo "ico links the system's libX11" >&2
  exit 1
fi

# Run headless: ico's default window of 600 x 600, white edges on black,
# a polyhedron of 150 x 150.
frames=$work/frames
mkdir "$frames"
# Under LeakSanitizer, ico's own leak is known; the run's suppressions stay.
suppressions=$work/lsan.supp
cat "$(dirname "$0")/ico.lsan.supp" >"$suppressions"
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]]; then
  cat "${BASH_REMATCH[1]}" >>"$suppressions"
fi
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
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
