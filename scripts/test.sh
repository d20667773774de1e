#!/bin/sh
# Sets up, builds and runs every test (release build under both number
# conventions, then the sanitizer build under the default one).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
JOBS=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

"$ROOT/scripts/build.sh" release
# The release tests run under both number conventions: the default one and a
# Spanish workstation's ("," decimal, "." thousands, day/month/year).
VAR_TEST_CONVENTION=default ctest --test-dir "$ROOT/build" --output-on-failure -j "$JOBS"
VAR_TEST_CONVENTION=comma ctest --test-dir "$ROOT/build" --output-on-failure -j "$JOBS"

if [ "${VAR_SKIP_ASAN:-0}" != "1" ]; then
  "$ROOT/scripts/build.sh" asan
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS"
fi
