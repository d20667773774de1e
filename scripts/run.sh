#!/bin/sh
# Sets up, builds and starts the program on the embedded demo database.
# Arguments go to the program (variaciones --help lists them).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# A desktop session first: without one nothing is installed or built.
platform=${QT_QPA_PLATFORM:-}
case "$platform" in xcb*|wayland*) platform="" ;; esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "$platform" ]; then
  echo "variaciones: no desktop session (DISPLAY or WAYLAND_DISPLAY) to show its windows in;" \
       "run ./scripts/run.sh from a desktop session." >&2
  exit 1
fi
"$ROOT/scripts/setup.sh"
# Only the program and what it needs; ./scripts/test.sh builds the rest.
"$ROOT/scripts/build.sh" release variaciones
exec "$ROOT/build/app/variaciones" --demo "$@"
