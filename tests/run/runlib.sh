# Shared by the run tests: a fresh copy of the demo distribution with the
# installer, its skin and Halvik beside it, and readers of the log and the
# registry.
set -u
B="$ZELVAR_BUILD"
S="$ZELVAR_SOURCE"
PREFIX="${PREFIX:-$ZELVAR_WINEPREFIX}"
export ZELVAR_WINE_KEEP=1

fail() {
  echo "FAIL: $*"
  if [ -n "${LOG:-}" ] && [ -f "$LOG" ]; then
    log_text "$LOG" | grep -n -B8 -E "^  (Error|Warning):" | head -60
    log_text "$LOG" | tail -30
  fi
  exit 1
}
ok() { echo "ok: $*"; }

win() { "$S/tools/winerun" --prefix "$PREFIX" "$@"; }
# Z: is the root of the build machine.
winpath() { echo "Z:${1//\//\\}"; }
log_text() { iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r'; }

# new_dist DIR: the demo distribution with the programs beside it.
new_dist() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -r "$S/examples/demo/." "$1/"
  rm -f "$1/make_pictures.py"
  cp "$B/x64/stub/Halvik.exe" "$1/"
  installer_into "$1"
}

# installer_into DIR: Zelvar.exe and its skin, without the pause after each
# step of a test-mode run.
installer_into() {
  cp "$B/dist/Zelvar.exe" "$1/"
  rm -rf "$1/skin" && cp -r "$B/dist/skin" "$1/skin"
  sed -i 's/^DemoWaitTime=.*/DemoWaitTime=0\r/' "$1/skin/skin.ini"
}

# The prefix's %TEMP% (the demo's TempDir) as a path here.
prefix_temp() {
  local t
  t="$(win cmd /c echo %TEMP% | tr -d '\r')"
  WINEPREFIX="$PREFIX" winepath -u "$t" 2>/dev/null
}

# Removes what the demo's programs install, in both views.
clean_demo() {
  rm -rf "$PREFIX/drive_c/Program Files/Zelvar Demo" "$PREFIX/drive_c/Program Files (x86)/Zelvar Demo"
  win reg delete 'HKLM\SOFTWARE\ZelvarDemo' /f /reg:32 >/dev/null 2>&1
  win reg delete 'HKLM\SOFTWARE\ZelvarDemo' /f /reg:64 >/dev/null 2>&1
  rm -f "$(prefix_temp)/\$tq_install\$.log"
}

# reg_has VIEW KEY VALUE DATA: the value holds the data in that view.
reg_has() {
  win reg query "$2" /v "$3" "/reg:$1" 2>/dev/null | tr -d '\r' | grep -q "$3 .*$4\$"
}

# expect_order FILE PATTERN...: the patterns match lines of the file in this order.
expect_order() {
  local file="$1" line=0 n
  shift
  for p in "$@"; do
    n="$(log_text "$file" | tail -n +"$((line + 1))" | grep -n -m1 -F -- "$p" | cut -d: -f1)"
    [ -n "$n" ] || fail "log line '$p' missing after line $line"
    line=$((line + n))
  done
}

# answers FILE SET SELECTED...: an answers file for the set, CRC as zlib's crc32.
answers() {
  /usr/bin/python3 - "$@" <<'PY'
import sys, zlib
out, cfg, items = sys.argv[1], sys.argv[2], sys.argv[3:]
crc = zlib.crc32(open(cfg, "rb").read())
lines = ["; +++++++++++++++++++++++++++++++++++++++++", "; Zelvar Installer answers file  V2.1",
         "; this text auto generated", "; Do not modify manually!!!",
         "; +++++++++++++++++++++++++++++++++++++++++", "", "[Common_Info]", "Ver=2.1",
         "Author=Zelvar demo team", "Date=12/21/2026", "CRC=%d" % crc, "Preset=1", "RebootFlag=0",
         "PowerOffFlag=0", "AutoClose=1", "", "[Selected_Items]"] + ["installitem_%05d" % int(i) for i in reversed(items)]
open(out, "wb").write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
PY
}
