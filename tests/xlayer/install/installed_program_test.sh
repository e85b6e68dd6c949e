#!/usr/bin/env bash
# Installs Tarn into a fresh prefix, builds an ordinary C Xlib program
# against it exactly as README says (cc, a plain pkg-config --cflags --libs:
# the installed libraries are static, and no --static is needed), and runs
# it with no X display.
#   installed_program_test.sh BUILD_DIR SOURCE CC PKG_CONFIG [extra link flags...]
set -euo pipefail
build=$1 source=$2 cc=$3 pkg_config=$4
shift 4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
flags=$("$pkg_config" --cflags --libs tarn-x11)
"$cc" -std=c99 -pedantic -Wall -Wextra -Werror "$source" -o "$prefix/xlib_demo" $flags "$@"
# Nothing of the system's Xlib: no X header or libX11 took part.
if "$cc" -std=c99 -M "$source" $("$pkg_config" --cflags tarn-x11) | grep -q '/usr/include/X11/'; then
  echo "the program saw the system's X headers" >&2
  exit 1
fi
if ldd "$prefix/xlib_demo" | grep -q libX11; then
  echo "the program links the system's libX11" >&2
  exit 1
fi
env -u DISPLAY "$prefix/xlib_demo"
