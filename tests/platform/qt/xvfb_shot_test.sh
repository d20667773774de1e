#!/bin/sh
# The virtual-display screenshot script installs nothing: without Xvfb,
# x11-apps or netpbm it names the packages and ends with status 3, never
# calling apt-get, sudo or dpkg, here stand-ins that log any call.
#   xvfb_shot_test.sh <source folder>
set -eu
SOURCE=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/var-xvfb-shot.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$WORK/out.log" >&2; exit 1; }

mkdir "$WORK/bin"
# Only the shell's everyday tools, whatever else the system holds.
for tool in cat env grep id sleep; do
  ln -s "$(command -v "$tool")" "$WORK/bin/$tool"
done
for tool in apt-get apt sudo dpkg dpkg-query; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\n' "$tool" "$WORK" > "$WORK/bin/$tool"
  chmod +x "$WORK/bin/$tool"
done
# The cases: nothing of the three, and all but netpbm's programs.
for present in "" "Xvfb xwd"; do
  for tool in $present; do
    printf '#!/bin/sh\nexit 0\n' > "$WORK/bin/$tool"
    chmod +x "$WORK/bin/$tool"
  done
  status=0
  env PATH="$WORK/bin" /bin/sh "$SOURCE/tools/screenshots/xvfb_shot.sh" "$WORK/shot.png" 0 true \
    > "$WORK/out.log" 2>&1 || status=$?
  [ "$status" -eq 3 ] || fail "status $status with [$present]"
  [ ! -e "$WORK/called" ] || { cat "$WORK/called" >&2; fail "a package tool was called"; }
  [ ! -e "$WORK/shot.png" ] || fail "a picture was written"
  expected=$([ -z "$present" ] && echo "missing: xvfb x11-apps netpbm" || echo "missing: netpbm")
  grep -q "needs the Debian packages xvfb, x11-apps and netpbm; $expected\$" "$WORK/out.log" \
    || fail "the packages are not named with [$present]"
done
echo ok
