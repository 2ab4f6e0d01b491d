#!/bin/bash
# Reboot and power-off for real, in a throw-away Wine prefix: each must end
# that prefix's session, taking the calling program and another program of
# the same session with it.
set -u
build="$ZELVAR_BUILD"
winerun="$ZELVAR_SOURCE/tools/winerun"
prefix="$build/tests/system/power-prefix"
probe="$build/tests/system/powerprobe.exe"
marks="$build/tests/system/power-marks"
fail=0

cleanup() {
  "$winerun" --prefix "$prefix" --stop >/dev/null 2>&1
  rm -rf "$prefix" "$prefix".* "$marks"
}
cleanup
trap cleanup EXIT
export ZELVAR_WINE_KEEP=1
"$winerun" --prefix "$prefix" --start

# Waits up to 25 s for a host process to end; true when it did.
ended() {
  for _ in $(seq 250); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

for mode in reboot poweroff; do
  rm -rf "$marks"; mkdir -p "$marks"
  win="Z:$(echo "$marks" | tr / '\\')"
  "$winerun" --prefix "$prefix" "$probe" wait "$win" >/dev/null 2>&1 </dev/null &
  waiter=$!
  "$winerun" --prefix "$prefix" "$probe" "$mode" "$win" >/dev/null 2>&1 </dev/null &
  caller=$!
  ended "$caller" || { echo "FAIL $mode: the calling program still runs"; fail=1; kill "$caller"; }
  ended "$waiter" || { echo "FAIL $mode: the other program of the session still runs"; fail=1; kill "$waiter"; }
  wait "$caller" "$waiter" 2>/dev/null
  [ -f "$marks/result-1" ] || { echo "FAIL $mode: the call did not answer true ($(ls "$marks"))"; fail=1; }
  if ls "$marks"/survived-* >/dev/null 2>&1; then echo "FAIL $mode: $(ls "$marks")"; fail=1; fi
  [ $fail = 0 ] && echo "ok $mode: the session ended"
done
exit $fail
