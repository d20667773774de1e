#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with Clang and runs each for a given
# number of seconds: scripts/fuzz.sh [seconds=300] [build folder] [target...]
# New inputs go to <build>/fuzz-work/<target>/ (the stored corpus is only
# read); a crash leaves its input in <build>/fuzz-crashes/<target>/, to be
# kept in fuzz/crashes/<target>/ once fixed so the tests replay it.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-300}
build=${2:-build-fuzz}
shift $(( $# > 2 ? 2 : $# ))
targets=${*:-"sqlite_dialect oracle_translation runtime_text ini_file connection_string query_masks json_reader connection_transactions"}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVAR_FUZZ=ON -DVAR_BUILD_TESTS=OFF -DVAR_BUILD_BENCH=OFF -DVAR_PCH=OFF >/dev/null
for t in $targets; do ninja -C "$build" "fuzz_$t"; done

status=0
for t in $targets; do
  work="$build/fuzz-work/$t"
  crashes="$build/fuzz-crashes/$t"
  mkdir -p "$work" "$crashes"
  echo "== $t: $seconds s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "fuzz/corpus/$t" 2>"$build/fuzz-$t.log"; then
    status=1
    echo "   crash: see $build/fuzz-$t.log and $crashes/"
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added|cov:" "$build/fuzz-$t.log" | tail -3
done
exit $status
