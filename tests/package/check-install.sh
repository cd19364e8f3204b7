#!/usr/bin/env bash
# The game installed two ways, each checked the same way:
#   prefix   cmake --install into a fresh prefix;
#   package  the Debian package built by cpack, unpacked with dpkg-deb -x.
# The tree is made read-only (root ignores that, so it is also compared with
# a listing taken before) and the game runs headless from another working
# folder with a fresh HOME. It must put the player's folder and its log where
# the XDG rules say and write nothing into the tree or the working folder.
# The desktop entry and AppStream data must validate, and lintian must find
# no error in the package.
# Usage: check-install.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/glorb-install-XXXXXX")"
cleanup() { chmod -R u+w "$tmp" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
app_id=io.github.glorbbursters.GlorbBursters

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
(cd "$build" && cpack -G DEB -B "$tmp/cpack" >/dev/null)
deb="$(ls "$tmp"/cpack/glorb-bursters_*.deb)"
[ -f "$deb" ] || fail "cpack made no package"
dpkg-deb -x "$deb" "$tmp/unpacked"
# The package's files and its dependencies, computed from the executable.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "$depends" | grep -q 'libsdl2' || fail "no SDL in the dependencies: $depends"

check_tree() {
  local name="$1" prefix="$2"
  for f in bin/glorb-bursters share/glorb-bursters/Data/LevelOrder.CFG \
           share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
           share/man/man6/glorb-bursters.6.gz; do
    [ -e "$prefix/$f" ] || fail "$name: $f is missing"
  done
  for n in 16 24 32 48 64 128 256 512; do
    local icon="$prefix/share/icons/hicolor/${n}x${n}/apps/$app_id.png"
    [ -f "$icon" ] || fail "$name: no ${n}x${n} icon"
    # PNG width and height, big-endian at bytes 16..23.
    [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "0 0 $((n / 256)) $((n % 256)) 0 0 $((n / 256)) $((n % 256))" ] ||
      fail "$name: the ${n}x${n} icon has another size"
  done
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "$name: desktop entry"
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    fail "$name: AppStream data"

  chmod -R a-w "$prefix"
  local before; before="$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)"
  local home="$tmp/home-$name" work="$tmp/work-$name"
  mkdir "$home" "$work"
  (cd "$work" && env -i HOME="$home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
     timeout 120 "$prefix/bin/glorb-bursters" -software --exit-after-ticks 100 >/dev/null 2>&1) ||
    fail "$name: the game did not end well"
  [ -f "$home/.local/share/glorb-bursters/config.cfg" ] || fail "$name: no settings in ~/.local/share/glorb-bursters"
  grep -q "Frames drawn" "$home/.local/state/glorb-bursters/DEBUG.TXT" ||
    fail "$name: no log in ~/.local/state/glorb-bursters"
  [ -z "$(ls -A "$work")" ] || fail "$name: files written into the working folder: $(ls -A "$work")"
  [ "$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)" = "$before" ] ||
    fail "$name: the installed tree changed"
  echo "$name: ok"
}

check_tree prefix "$tmp/prefix"
check_tree package "$tmp/unpacked/usr"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" || fail "lintian found errors"
fi
