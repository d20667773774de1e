#!/bin/sh
# Sets up, builds and starts the program on the embedded demo database.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "variaciones: no desktop session (DISPLAY or WAYLAND_DISPLAY) to show its windows in." >&2
  echo "Built at $ROOT/build/app/variaciones; run this command from a desktop session." >&2
  exit 1
fi
exec "$ROOT/build/app/variaciones" --demo "$@"
