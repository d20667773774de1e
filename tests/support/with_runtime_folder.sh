#!/bin/sh
# Runs a program that is no test program (one without ScratchFolders.cpp) with
# a scratch runtime folder of its own, removed when it ends: without one Qt
# makes runtime-<user> under the temporary folder and leaves it there.
#   with_runtime_folder.sh <program> [<argument> ...]
set -eu
RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/var-test-runtime-XXXXXX")
trap 'rm -rf "$RUNTIME"' EXIT
XDG_RUNTIME_DIR=$RUNTIME "$@"
