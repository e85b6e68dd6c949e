# Sourced by the ico tests: fetches ico's source from Debian's archive,
# installs Tarn into a fresh prefix and builds ico from the unchanged source
# against it, through pkg-config only, with the given objects linked in.
# Expects $build, $cc, $pkg_config, $work and $ico_objects (an array of the
# objects to link, then extra link flags); leaves the program at $work/ico
# and LSAN_OPTIONS set for running it. Exits 77 (a skip) only when the
# archive cannot be reached.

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
"$cc" -DHAVE_CONFIG_H -I"$ico_dir" "$ico_dir/ico.c" "${ico_objects[@]}" -o "$work/ico" $cflags $libs \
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

# Under LeakSanitizer, ico's own leak is known; the run's suppressions stay.
suppressions=$work/lsan.supp
cat "$(dirname "${BASH_SOURCE[0]}")/ico.lsan.supp" >"$suppressions"
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]]; then
  cat "${BASH_REMATCH[1]}" >>"$suppressions"
fi
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
