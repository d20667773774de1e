#!/bin/sh
# Makes the Debian package of the build, installs it with dpkg into a scratch
# root, runs install_test.sh's checks on the installed /usr there (as root when
# the test runs as root: the program must still write nothing beside its
# executable), then removes the package, which must leave no file behind:
#   package_test.sh <build folder>
# The scratch root holds no system: the package's maintainer scripts (an
# ldconfig call) run outside it, with ldconfig stubbed out.
set -eu
BUILD=$1
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/var-package.XXXXXX")
trap 'cd /; rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/package" > "$WORK/cpack.log" 2>&1 \
  || { cat "$WORK/cpack.log" >&2; fail "cpack"; }
DEB=$(find "$WORK/package" -maxdepth 1 -name 'variaciones_*.deb' | head -n 1)
[ -n "$DEB" ] || fail "cpack made no package"
depends=$(dpkg-deb -f "$DEB" Depends)
for p in fonts-wine qt6-translations-l10n libqt6widgets6 libsqlite3-0 libodbc2; do
  echo "$depends" | grep -q "$p" || fail "the package does not depend on $p ($depends)"
done
recommends=$(dpkg-deb -f "$DEB" Recommends)
echo "$recommends" | grep -qw acl || fail "the package does not recommend acl, whose setfacl the program names ($recommends)"

ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$WORK/stubs"
: > "$ROOT/var/lib/dpkg/status"
printf '#!/bin/sh\nexit 0\n' > "$WORK/stubs/ldconfig"
chmod +x "$WORK/stubs/ldconfig"
force="--force-script-chrootless --force-depends"
[ "$(id -u)" -eq 0 ] || force="$force --force-not-root"
dpkg_root() {
  # shellcheck disable=SC2086
  PATH="$WORK/stubs:$PATH" dpkg --root="$ROOT" --log="$WORK/dpkg.log" $force "$@"
}
dpkg_root -i "$DEB" > "$WORK/dpkg.out" 2>&1 || { cat "$WORK/dpkg.out" >&2; fail "dpkg -i"; }
dpkg --root="$ROOT" -s variaciones | grep -q '^Status: install ok installed' || fail "the package is not installed"
[ -x "$ROOT/usr/bin/variaciones" ] || fail "no /usr/bin/variaciones"

sh "$HERE/install_test.sh" "$BUILD" "$ROOT/usr"

dpkg_root -r variaciones > "$WORK/dpkg.out" 2>&1 || { cat "$WORK/dpkg.out" >&2; fail "dpkg -r"; }
left=$(find "$ROOT" -path "$ROOT/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "the removed package left files behind: $left"
echo "package $(basename "$DEB") installed, ran and removed cleanly"
