#!/bin/sh
# Sets up, builds and starts the program on the embedded demo database.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh" release
exec "$ROOT/build/app/variaciones" --demo "$@"
