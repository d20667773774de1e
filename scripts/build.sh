#!/bin/sh
# Configures and builds one configuration: scripts/build.sh [release|asan] [target ...]
# (every target when none is named).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CONFIG=${1:-release}
[ $# -gt 0 ] && shift
case "$CONFIG" in
  release) DIR="$ROOT/build"; FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo" ;;
  # The sanitizer build is unoptimised with line tables only: stack traces
  # keep file and line, and compiling and linking stay cheap.
  asan)    DIR="$ROOT/build-asan"; FLAGS="-DCMAKE_BUILD_TYPE=Debug -DVAR_SANITIZE=ON -DVAR_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1" ;;
  *) echo "unknown configuration: $CONFIG" >&2; exit 2 ;;
esac
if [ ! -f "$DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$DIR" -G Ninja $FLAGS
fi
JOBS=$(nproc 2>/dev/null || echo 2)
if [ $# -gt 0 ]; then
  cmake --build "$DIR" -j "$JOBS" --target "$@"
else
  cmake --build "$DIR" -j "$JOBS"
fi
