#!/usr/bin/env bash
# No layer-build executable exports or imports an X name: Tarn's Xlib stays
# inside the program, so the system's libX11, which the desktop module brings
# in through SDL2, never binds to it and it never binds to that. A program is
# of the layer build when it defines Tarn's XOpenDisplay itself. The module
# exports its entry point and no X name either.
#   no_x_names_test.sh BUILD_DIR
set -eu # no pipefail: grep ending a pipe early is not a failure here
build=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Dynamic symbols that are X names: Xlib's calls (XOpenDisplay, XPutImage),
# its internals (_XReply) and Xutil's (XStoreName and the like).
x_names() {
  nm -D "$1" 2>/dev/null | awk '{print $NF}' | grep -E '^_?X[A-Z][A-Za-z0-9_]*$' || true
}

layer_programs=()
for program in "$build"/bin/* "$build"/tests/* "$build"/bench/*/* "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  if nm --defined-only "$program" 2>/dev/null | grep -qE ' T XOpenDisplay$'; then
    layer_programs+=("$program")
  fi
done

for expected in orrery-pilot-xlayer orrery-shapes-xlayer; do
  printf '%s\n' "${layer_programs[@]}" | grep -q "/bin/$expected\$" ||
    fail "$expected was not found among the layer-build programs"
done

for program in "${layer_programs[@]}"; do
  names=$(x_names "$program")
  [ -z "$names" ] || fail "$(basename "$program") has dynamic X symbols: $(echo $names | head -c 300)"
done

module="$build/lib/libtarn-desktop.so"
[ -f "$module" ] || fail "the desktop module $module was not built"
names=$(x_names "$module")
[ -z "$names" ] || fail "the desktop module has dynamic X symbols: $names"
nm -D --defined-only "$module" | grep -qE ' T tarn_desktop_open$' ||
  fail "the desktop module does not export its entry point"
if nm -D "$module" | grep -qE ' U (SDL_Init|SDL_CreateWindow)$'; then :; else
  fail "the desktop module does not use SDL2"
fi
# The programs link no SDL2 and no libX11: only the module does.
for program in "${layer_programs[@]}"; do
  if ldd "$program" | grep -qE 'libSDL2|libX11'; then
    fail "$(basename "$program") links SDL2 or libX11"
  fi
done
echo "${#layer_programs[@]} layer-build programs checked"
