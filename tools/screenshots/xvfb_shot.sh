#!/bin/sh
# Draws what a program shows on a virtual display and writes it as a PNG file,
# for windows var_screenshot cannot draw (message boxes, the program as
# started from a shell):
#   tools/screenshots/xvfb_shot.sh OUT.png SECONDS COMMAND [ARGUMENT ...]
# Starts Xvfb on a free display, runs COMMAND there, waits SECONDS, grabs the
# screen cropped to what was drawn, then stops COMMAND and the display. Needs
# Debian's xvfb, x11-apps and netpbm; it installs nothing, and when one is
# missing it names the packages to install and ends with status 3.
set -eu
[ $# -ge 3 ] || { echo "usage: $0 OUT.png SECONDS COMMAND [ARGUMENT ...]" >&2; exit 2; }
OUT=$1
WAIT=$2
shift 2

# Each program it runs, with the package that holds it.
missing=""
for need in Xvfb:xvfb xwd:x11-apps xwdtopnm:netpbm pnmcrop:netpbm pnmtopng:netpbm; do
  program=${need%%:*}
  package=${need#*:}
  if ! command -v "$program" > /dev/null 2>&1; then
    case " $missing " in *" $package "*) ;; *) missing="$missing $package" ;; esac
  fi
done
if [ -n "$missing" ]; then
  echo "$0: needs the Debian packages xvfb, x11-apps and netpbm; missing:$missing" >&2
  echo "  install them first, e.g. as root: apt-get update && apt-get install$missing" >&2
  exit 3
fi

n=90
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
XPID=$!
APID=""
cleanup() {
  [ -n "$APID" ] && { kill "$APID" 2>/dev/null || true; wait "$APID" 2>/dev/null || true; }
  kill "$XPID" 2>/dev/null || true
  wait "$XPID" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$@" &
APID=$!
sleep "$WAIT"
DISPLAY=":$n" xwd -root -silent | xwdtopnm 2>/dev/null | pnmcrop 2>/dev/null | pnmtopng > "$OUT"
echo "$OUT"
