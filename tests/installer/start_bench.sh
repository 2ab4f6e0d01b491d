#!/bin/bash
# start_bench.sh [ROUNDS]
#
# Writes the generated sets of 1,000, 10,000 and 50,000 programs, builds the
# other installer from each with makensis (Debian package nsis), and runs
# start_bench.exe on them under Wine and Xvfb: every case in interleaved
# rounds (9 by default). See tests/installer/README.md.
set -eu
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${ZELVAR_BUILD:-$root/build}"
rounds="${1:-9}"
command -v makensis >/dev/null || { echo "start_bench.sh: makensis missing (tools/setup installs nsis)" >&2; exit 2; }
sets="$build/startbench"
rm -rf "$sets"
mkdir -p "$sets"
bench="$build/tests/installer/start_bench.exe"
"$root/tools/winerun" "$bench" /write "/root:Z:$(echo "$sets" | tr / '\\')"
# makensis takes minutes at 50,000 programs: an installer is kept beside the
# sets and built again only when its script changed; the sets side by side.
cache="$build/startbench-nsis"
for dir in "$sets"/set*; do
  python3 "$here/nsis_set.py" "$dir"
  kept="$cache/$(basename "$dir")"
  if ! cmp -s "$dir/nsis/setup.nsi" "$kept/setup.nsi" || [ ! -f "$kept/setup.exe" ]; then
    mkdir -p "$kept"
    cp "$dir/nsis/setup.nsi" "$kept/setup.nsi.new"
    (cd "$kept" && rm -f setup.exe setup.nsi && mv setup.nsi.new setup.nsi && makensis -V1 setup.nsi >/dev/null) &
  fi
done
for job in $(jobs -p); do wait "$job" || { echo "start_bench.sh: makensis failed" >&2; exit 1; }; done
for dir in "$sets"/set*; do cp "$cache/$(basename "$dir")/setup.exe" "$dir/nsis/"; done
"$root/tools/winerun" "$bench" "/rounds:$rounds" "/root:Z:$(echo "$sets" | tr / '\\')"
