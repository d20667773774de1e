#!/bin/sh
# Configures and builds one configuration: scripts/build.sh [release|asan] [target ...]
# (every target when none is named).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CONFIG=${1:-release}
[ $# -gt 0 ] && shift
# Both builds keep line tables only (-g1): stack traces keep file and line,
# and compiling costs about a third less than with full debug data.
case "$CONFIG" in
  release) DIR="$ROOT/build"; BUILD_TYPE=RelWithDebInfo; OPT="-O2 -g1 -DNDEBUG"; EXTRA="" ;;
  # The sanitizer build is unoptimised: compiling and linking stay cheap.
  asan)    DIR="$ROOT/build-asan"; BUILD_TYPE=Debug; OPT="-g1"; EXTRA="-DVAR_SANITIZE=ON -DVAR_BUILD_BENCH=OFF" ;;
  *) echo "unknown configuration: $CONFIG" >&2; exit 2 ;;
esac
if [ ! -f "$DIR/build.ninja" ]; then
  UPPER=$(echo "$BUILD_TYPE" | tr '[:lower:]' '[:upper:]')
  # shellcheck disable=SC2086
  cmake -S "$ROOT" -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
    "-DCMAKE_CXX_FLAGS_$UPPER=$OPT" "-DCMAKE_C_FLAGS_$UPPER=$OPT" $EXTRA
fi
JOBS=$(nproc 2>/dev/null || echo 2)
if [ $# -gt 0 ]; then
  cmake --build "$DIR" -j "$JOBS" --target "$@"
else
  cmake --build "$DIR" -j "$JOBS"
fi
