#!/bin/bash
# run_corpus.sh [FAMILY] [SEED] [COUNT]
#
# Runs the corpus of malformed inputs (MalformedCorpus.cpp) through the real
# Zelvar.exe in a Wine prefix and display of its own, so that it can run
# beside the test suite. Prints the inputs that crashed, hung or changed a
# file that must survive, then the totals by family; exits 1 if any did.
# Takes several minutes: it is not part of the default test run.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${ZELVAR_BUILD:-$root/build}"
prefix="$build/wine-corpus"
rm -rf "$build/tests/installer/cases/corpus"
mkdir -p "$build/tests/installer/cases"
env -u DISPLAY ZELVAR_WINEPREFIX="$prefix" WINEDEBUG=-all LANG=en_US.UTF-8 \
  "$root/tools/winerun" --prefix "$prefix" "$build/tests/installer/malformed_corpus.exe" "$@"
