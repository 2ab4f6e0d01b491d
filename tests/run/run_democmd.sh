#!/bin/bash
# The README's main command, unattended under Xvfb: it ends by itself with
# Zelvar.exe's code, and the log, the installed files and the finish page's
# screenshot are where it says.
set -u
S="$ZELVAR_SOURCE"
fail() { echo "FAIL: $*"; echo "$out" | tail -30; exit 1; }

# Attended without a display: refused at once, before any set-up or build,
# with a message that says what to do.
SECONDS=0
out="$(env -u DISPLAY "$S/tools/demo" --attended 2>&1)"
rc=$?
[ $rc != 0 ] || fail "the attended demo without a display ended with 0"
[ $SECONDS -le 3 ] || fail "the refusal took $SECONDS s"
echo "$out" | grep -q "needs a display" && echo "$out" | grep -q "set DISPLAY" ||
  fail "the refusal does not say to use a display or set DISPLAY"
echo "$out" | grep -q "starting Wine" && fail "the attended demo started Wine without a display"
echo "ok: the attended demo refuses without a display"

had_prefix=0
[ -f "$S/build/wine-demo/system.reg" ] && had_prefix=1
# While it runs, the titles of the windows on its display are collected: the
# demo's scripts run hidden, except the archiver's console.
OUT="$ZELVAR_BUILD/democmd-output.txt"
TITLES="$ZELVAR_BUILD/democmd-windows.txt"
: > "$TITLES"
env -u DISPLAY "$S/tools/demo" > "$OUT" 2>&1 &
demo=$!
disp=""
while kill -0 $demo 2>/dev/null; do
  [ -n "$disp" ] || disp="$(sed -n 's/.*window is on Xvfb display \(:[0-9]*\).*/\1/p' "$OUT")"
  if [ -n "$disp" ]; then
    for id in $(DISPLAY=$disp xdotool search --onlyvisible --name . 2>/dev/null); do
      DISPLAY=$disp xdotool getwindowname "$id" 2>/dev/null >> "$TITLES"
    done
  fi
  sleep 0.05
done
wait $demo
rc=$?
out="$(cat "$OUT")"
echo "$out" | tail -12
[ $rc = 0 ] || fail "exit code $rc"
consoles="$(grep -iE '\.(cmd|bat|exe)$' "$TITLES" | grep -v 'Archiver\\install\.cmd$' | sort -u)"
[ -z "$consoles" ] || fail "console windows of hidden commands: $consoles"
# The note on creating the prefix only when it is created; the display named.
if [ $had_prefix = 1 ]; then
  echo "$out" | grep -q "creating it first" && fail "the creation note for an existing prefix"
else
  echo "$out" | grep -q "creating it first" || fail "no creation note for a new prefix"
fi
echo "$out" | grep -Eq "window is on Xvfb display :[0-9]+" || fail "the demo does not say which display it uses"
# The printed paths: "  log:             PATH" and so on.
printed() { echo "$out" | sed -n "s/^  $1: *//p" | head -1; }
LOG="$(printed log)"
PF86="$(printed "installed files")"
PF64="$(echo "$out" | grep -A1 '^  installed files:' | tail -1 | sed 's/^ *//; s/ (the 64-bit viewer)$//')"
SHOT="$(printed "finish page")"
for p in "$LOG" "$PF86" "$PF64" "$SHOT"; do
  [ -n "$p" ] && [ -e "$p" ] || fail "printed path '$p' does not exist"
done
iconv -f UTF-16LE -t UTF-8 "$LOG" | tr -d '\r' > "$LOG.txt"
grep -q "Total Programs Succesfullu installed: 5" "$LOG.txt" || fail "not every program installed"
grep -q "Total Errors: 0" "$LOG.txt" || fail "errors in the log"
grep -q "Log end at:" "$LOG.txt" || fail "the log did not end"
for p in Archiver Notepad Player Codecs; do
  grep -q "installed" "$PF86/$p/installed.txt" 2>/dev/null || fail "$p not installed"
done
grep -q "AMD64" "$PF64/Viewer64/installed.txt" || fail "the 64-bit viewer did not install natively"
[ -e "$PF86/Framework" ] && fail "the program that restarts the computer was installed"
size="$(identify -format '%m %wx%h' "$SHOT" 2>/dev/null)"
[ "$size" = "PNG 800x600" ] || fail "the screenshot is not the window: $size"
echo "ok: the demo command"
