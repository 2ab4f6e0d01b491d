#!/bin/bash
# The worked example of the author's guide, copied out of docs/guide.md into an
# empty folder: its answers file carries the CRC the guide gives, the test-mode
# run logs what the guide says it will, the real run installs what the guide
# names, and without the tag file the plug-in is not offered.
. "$(dirname "$0")/runlib.sh"
W="$B/run-work/guide example"
rm -rf "$W" && mkdir -p "$W"
GUIDE="$S/docs/guide.md"
EXPECTED="$W.expected-log.txt"

# Every fenced block after "<!-- file: PATH -->" becomes that file, with
# Windows line ends, as a Windows editor saves it; the block after
# "<!-- log of: ... -->" is the log lines the guide promises.
/usr/bin/python3 - "$GUIDE" "$W" "$EXPECTED" <<'PY' || fail "the guide's example files could not be extracted"
import re, sys, pathlib
guide, dest, expected = sys.argv[1:]
lines = open(guide, encoding="utf-8").read().split("\n")
files = 0
for i, line in enumerate(lines):
    m = re.match(r"<!-- (file|log of): (.*) -->$", line.strip())
    if not m or not lines[i + 1].startswith("```"):
        continue
    j = i + 2
    while not lines[j].startswith("```"):
        j += 1
    body = lines[i + 2 : j]
    if m.group(1) == "file":
        path = pathlib.Path(dest, m.group(2))
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(("\r\n".join(body) + "\r\n").encode("cp1252"))
        files += 1
    else:
        open(expected, "w").write("\n".join(body) + "\n")
sys.exit(0 if files >= 3 else 1)
PY
for f in ZELVAR.INI ZELVAR.SET Setup/prepare.cmd Programs/Editor/setup.cmd Programs/Plugin/plugin.tag; do
  [ -f "$W/$f" ] || fail "the guide's example has no $f"
done
[ -s "$EXPECTED" ] || fail "the guide's example shows no log lines"

crc="$(/usr/bin/python3 -c 'import sys, zlib; print(zlib.crc32(open(sys.argv[1], "rb").read()))' "$W/ZELVAR.INI")"
grep -q "^CRC=$crc"$'\r'"\$" "$W/ZELVAR.SET" || fail "the guide's answers file does not carry the set's CRC $crc"

cp "$B/x64/stub/Halvik.exe" "$W/"
installer_into "$W"
LOG="$W/install.log"
TARGET="$PREFIX/drive_c/Program Files (x86)/Example"
clean_example() {
  rm -rf "$TARGET" "$PREFIX/drive_c/Program Files/Example"
  win reg delete 'HKLM\SOFTWARE\ZelvarExample' /f /reg:32 >/dev/null 2>&1
}
clean_example
rm -f "$(prefix_temp)/\$tq_install\$.log"

win "$W/Zelvar.exe" /test /force "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "test-mode exit code $rc"
mapfile -t promised < "$EXPECTED"
expect_order "$LOG" "${promised[@]}"
log_text "$LOG" | grep -q "Example Editor Classic" && fail "the 32-bit-only program is in the log of a 64-bit run"
[ -e "$TARGET" ] && fail "test mode installed something"
ok "the guide's example in test mode"

win "$W/Zelvar.exe" /force "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "real run exit code $rc"
expect_order "$LOG" "Total Programs Succesfullu installed: 3" "Total Errors: 0" "Log end at:"
grep -q "Example Editor installed with \[/quiet\]" "$TARGET/editor.txt" || fail "the editor did not install"
[ -f "$TARGET/viewer.txt" ] && [ -f "$TARGET/plugin.txt" ] || fail "the viewer or its plug-in did not install"
[ -e "$TARGET/classic.txt" ] && fail "the 32-bit-only program installed"
reg_has 32 'HKLM\SOFTWARE\ZelvarExample\Editor' WordWrap 0x1 || fail "the editor's registry file was not imported"
clean_example
ok "the guide's example for real"

# Without its tag file the plug-in is not offered: the answers file's line for
# it is a warning, and the other two install.
rm "$W/Programs/Plugin/plugin.tag"
win "$W/Zelvar.exe" /test /force "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "exit code $rc without the tag file"
log_text "$LOG" | grep -q "installitem_00003 cannot be installed on this computer" || fail "no warning for the plug-in"
expect_order "$LOG" "Example Editor 1.0" "Example Viewer 2.0" "Total Programs installed: 2" "Total Errors: 0"
log_text "$LOG" | grep -q "^ *Example Viewer Plug-in" && fail "the plug-in ran without its tag file"
ok "the plug-in without its tag file"
