#!/bin/bash
# The load-time filters and the Bits variable in a 32-bit prefix (32-bit
# Windows 7): the probe reads data/filters.ini and reports what it kept.
# Usage: filters_win32.sh PROBE FILTERS_INI ARGDUMP
set -eu
probe="$1" set="$2" argdump="$3"
winerun="$ZELVAR_SOURCE/tools/winerun"
prefix="$ZELVAR_BUILD/wine32"
work="$ZELVAR_BUILD/tests/config/win32-run"
rm -rf "$work"
mkdir -p "$work/progs"
cp "$probe" "$work/configprobe32.exe"
cp "$set" "$work/filters.ini"
echo tag > "$work/progs/present.tag"
winpath() { echo "Z:${1//\//\\}"; }

# Each call ends the 32-bit session again, so nothing of it outlives the test.
export ZELVAR_WINE_KEEP=0
"$winerun" --win32 --prefix "$prefix" "$work/configprobe32.exe" filters \
  "$(winpath "$work/filters.ini")" "$(winpath "$work/out.txt")"
"$winerun" --win32 --prefix "$prefix" "$work/configprobe32.exe" env \
  "$(winpath "$work/filters.ini")" "$(winpath "$argdump")" "$(winpath "$work/dump.txt")"

fail=0
expect() {  # expect WHAT GOT WANT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$2', want '$3'"; fail=1; else echo "ok $1: $2"; fi
}
kept="$(grep ' kept$' "$work/out.txt" | cut -d' ' -f1 | sort -n | tr '\n' ' ')"
expect bits "$(grep '^bits=' "$work/out.txt" | tr -d '\r')" "bits=x86"
expect version "$(grep -o '^version=6\.1\.7601' "$work/out.txt")" "version=6.1.7601"
# x86 programs stay and x64 ones go; DependsOr 15 keeps its x86 alternative.
expect kept "$kept" "1 3 4 7 9 14 15 16 17 18 22 "
expect started-program-bits "$(grep '^env:Bits=' "$work/dump.txt" | tr -d '\r')" "env:Bits=x86"
expect started-program-self "$(grep '^env:SELF=' "$work/dump.txt" | tr -d '\r')" "env:SELF=$(winpath "$work")"
[ $fail = 0 ] && rm -rf "$work"
exit $fail
