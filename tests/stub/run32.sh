#!/bin/bash
# On 32-bit Windows a program marked to run natively as 64-bit runs as the
# installer's own child: the stub is never started.
set -eu
b="$ZELVAR_BUILD"
prefix="$b/wine32"
run() { "$ZELVAR_SOURCE/tools/winerun" --win32 --prefix "$prefix" "$@"; }
winpath() { echo "Z:$1" | tr / '\\'; }
trap 'run --stop >/dev/null 2>&1 || true' EXIT

work="$b/tests/stub/run32.work"
rm -rf "$work"; mkdir -p "$work"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZelvarRun32]\r\n"Via"="run32"\r\n' > "$work/run32.reg"

run --start
# The prefix must really be 32-bit.
[ ! -d "$prefix/drive_c/windows/syswow64" ] || { echo "not a 32-bit prefix"; exit 1; }
run reg delete 'HKLM\Software\ZelvarRun32' /f >/dev/null 2>&1 || true
tmp="$(run cmd /c echo %TEMP% | tr -d '\r')"

set +e
run "$b/tests/stub/stub_run32.exe" "$(winpath "$b")" "$(winpath "$work/install.log")" \
    "$(winpath "$work/dump.txt")" "$(winpath "$work/run32.reg")"
rc=$?
set -e
[ "$rc" = 0 ] || { echo "errors in the run: $rc"; iconv -f UTF-16LE -t UTF-8 "$work/install.log"; exit 1; }
grep -qx 'bits=32' "$work/dump.txt" || { echo "argdump did not run as 32-bit"; exit 1; }
log="$(iconv -f UTF-16LE -t UTF-8 "$work/install.log" | tr -d '\r')"
grep -qx 'Exit Code: 1' <<<"$log" && grep -qx 'Exit Code: 0' <<<"$log" || { echo "$log"; exit 1; }
grep -q 'Cmd Line: .*reg.exe' <<<"$log" || { echo "$log"; exit 1; }
run reg query 'HKLM\Software\ZelvarRun32' /v Via | grep -q run32 || { echo "registry value missing"; exit 1; }
run reg delete 'HKLM\Software\ZelvarRun32' /f >/dev/null 2>&1 || true
# The stub would have written its debug log there.
dbg="$prefix/drive_c/${tmp#C:\\}"; dbg="${dbg//\\//}/\$tq_install_debug64\$.log"
[ ! -e "$dbg" ] || { echo "the stub ran"; exit 1; }
echo "ok"
