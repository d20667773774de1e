#!/bin/sh
# Runs test programs, each with an empty temporary folder and an empty home of
# its own and neither a configuration home nor a session's runtime folder set,
# as on an account without a desktop session: each must leave both as it found
# them (without a runtime folder Qt makes its own under the temporary folder).
#   leaves_nothing_test.sh <program> <gtest filter> [<program> <gtest filter> ...]
set -eu
WORK=$(mktemp -d "${TMPDIR:-/tmp}/var-leaves-nothing.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
while [ $# -ge 2 ]; do
  program=$1 filter=$2
  shift 2
  name=$(basename "$program")
  mkdir "$WORK/tmp" "$WORK/home"
  env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR -u TMP -u TEMP -u TEMPDIR \
    TMPDIR="$WORK/tmp" HOME="$WORK/home" QT_QPA_PLATFORM=offscreen "$program" --gtest_filter="$filter" > "$WORK/$name.log" 2>&1 \
    || { cat "$WORK/$name.log" >&2; fail "$name --gtest_filter=$filter failed"; }
  grep -q '^\[  PASSED  \] [1-9]' "$WORK/$name.log" || fail "$name: no test matches $filter"
  left=$(cd "$WORK" && find tmp home -mindepth 1 -maxdepth 3 | sort)
  if [ -n "$left" ]; then
    echo "$name ($filter) left behind:" >&2
    echo "$left" | sed 's/^/  /' >&2
    status=1
  fi
  rm -rf "$WORK/tmp" "$WORK/home"
done
[ $# -eq 0 ] || fail "a program without its filter: $1"
exit $status
