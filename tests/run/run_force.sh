#!/bin/bash
# Unattended runs from an answers file, and the start-up checks of bad input:
# each ends with the installer's exit code and a clear log line.
. "$(dirname "$0")/runlib.sh"
W="$B/run-work/force"
new_dist "$W"
LOG="$W/install.log"
WLOG="/logfile:$(winpath "$LOG")"
PF86="$PREFIX/drive_c/Program Files (x86)/Zelvar Demo"
clean_demo

run() { win "$W/enginerun.exe" "$@" "$WLOG"; echo $?; }
expect_rc() { local want="$1"; shift; local rc; rc="$(run "$@")"; [ "$rc" = "$want" ] || fail "$* exit code $rc, wanted $want"; }

# The answers file picks Archiver and Codecs; Codecs is outside the preset's
# defaults, the blocked Notepad Classic stays out, the unknown 99 is logged.
answers "$W/ZELVAR.SET" "$W/ZELVAR.INI" 1 5 7 99
expect_rc 0 /force
expect_order "$LOG" "UnAttendMode:		Yes" "names no program" "Load unattendet file from:" \
  "Demo Archiver 2.4" "Demo Codecs Pack 18" "Pre-install task" "Demo Archiver 2.4" "Demo Codecs Pack 18" \
  "Total Programs Succesfullu installed: 2" "Log end at:"
log_text "$LOG" | grep -q "installitem_00007 cannot be installed on this computer" || fail "blocked program not logged"
log_text "$LOG" | grep -q "Demo Notepad" && fail "a program the answers file leaves out was installed"
[ -f "$PF86/Codecs/installed.txt" ] || fail "codecs not installed"
[ -e "$PF86/Notepad" ] && fail "notepad installed"
ok "answers file"

# An answers file whose author's name holds brackets still reads.
sed -i 's/^Author=.*/Author=Team [IT]\r/' "$W/ZELVAR.SET"
grep -q "^Author=Team \[IT\]" "$W/ZELVAR.SET" || fail "answers file not edited"
expect_rc 0 /force /test /demowait:0
log_text "$LOG" | grep -q "Total Programs Succesfullu installed: 2" || fail "answers file of Team [IT]"
ok "an author with brackets"

# A log that names the set itself, through the switch or the set's own
# LogFile: refused with a message, the set survives and the run goes on.
cp "$W/ZELVAR.INI" "$W/kept.ini"
out="$(win "$W/enginerun.exe" /test /demowait:0 "/logfile:$(winpath "$W/zelvar.ini")" 2>&1)"
rc=$?
[ $rc = 0 ] || fail "log on the set: exit code $rc"
cmp -s "$W/ZELVAR.INI" "$W/kept.ini" || fail "the log overwrote the set"
echo "$out" | grep -q "zelvar.ini is the configuration set of this run and is not overwritten" \
  || fail "log on the set: no message: $out"
sed 's/^LogFile=.*/LogFile=%SELF%\\selflog.ini\r/' "$W/ZELVAR.INI" > "$W/selflog.ini"
cp "$W/selflog.ini" "$W/kept.ini"
out="$(win "$W/enginerun.exe" /test /demowait:0 /ini:selflog.ini 2>&1)"
rc=$?
[ $rc = 0 ] || fail "set's own LogFile: exit code $rc"
cmp -s "$W/selflog.ini" "$W/kept.ini" || fail "the log overwrote the set named by its own LogFile"
echo "$out" | grep -q "selflog.ini is the configuration set" || fail "set's own LogFile: no message: $out"
ok "a log on the set is refused"

# One byte of the set changed: the answers file no longer fits it.
sed -i 's/^Date=21.12.2026/Date=21.12.2027/' "$W/ZELVAR.INI"
expect_rc 4 /force
expect_order "$LOG" "Missing or invalid anserver file!" "Fatal Error: Program termnnated."
expect_rc 0 /force /nocrc /test /demowait:0
log_text "$LOG" | grep -q "Total Programs Succesfullu installed: 2" || fail "/nocrc run"
ok "changed set, /nocrc"

# Cut short, or missing.
head -c 120 "$W/ZELVAR.SET" > "$W/cut.set" && mv "$W/cut.set" "$W/ZELVAR.SET"
expect_rc 4 /force
log_text "$LOG" | grep -q "Missing or invalid anserver file!" || fail "truncated answers file"
rm "$W/ZELVAR.SET"
expect_rc 4 /force
ok "truncated and missing answers file"

# A missing set, a missing or empty root, a temporary folder that cannot be written.
expect_rc 3 "/ini:nothere.ini"
printf '[Common_Info]\r\nVer=2.0\r\n[Setup]\r\n[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\n' > "$W/old.ini"
expect_rc 3 /ini:old.ini
sed 's/^RootInstallDir=.*/RootInstallDir=%SELF%\\nothere/' "$W/ZELVAR.INI" > "$W/noroot.ini"
expect_rc 4 /ini:noroot.ini
expect_order "$LOG" "RootFolder not found!" "Fatal Error: Program termnnated."
sed 's/^RootInstallDir=.*/RootInstallDir=/' "$W/ZELVAR.INI" > "$W/emptyroot.ini"
expect_rc 4 /ini:emptyroot.ini
log_text "$LOG" | grep -q "RootInstallDir not specifed!" || fail "empty root"
: > "$W/afile"
sed 's/^TempDir=.*/TempDir=%SELF%\\afile\\temp/' "$W/ZELVAR.INI" > "$W/badtemp.ini"
expect_rc 9 /ini:badtemp.ini
mv "$W/Halvik.exe" "$W/Halvik.off"
rm -f "$LOG"
out="$(win "$W/enginerun.exe" /force "$WLOG" 2>&1)"
rc=$?
mv "$W/Halvik.off" "$W/Halvik.exe"
[ $rc = 0 ] || fail "without Halvik.exe: exit code $rc"
echo "$out" | grep -q "Halvik.exe not found" || fail "without Halvik.exe: no message"
[ -e "$LOG" ] && fail "without Halvik.exe the run went on"
ok "start-up checks"

# "/preset:" picks the preset by its number.
expect_rc 0 /preset:2 /test /demowait:0
expect_order "$LOG" "Selected Preset: Multimedia" "Demo Player 5.2" "Demo Codecs Pack 18" "Pre-install task" \
  "Total Programs installed: 5"
ok "/preset:"

# A hand-edited state file with /rest: not valid, so the run starts afresh.
clean_demo
STATE="$(prefix_temp)/\$tq_install\$.log"
printf '[Common_Info]\r\nVer=2.1\r\nConfigFile=garbage\r\n[Installed_Items]\r\nInstallitem_00001\r\n' > "$STATE"
expect_rc 0 /rest /test /demowait:0
expect_order "$LOG" "No valid resume state file" "Demo Archiver 2.4" "--- begin ---" \
  "Total Programs Succesfullu installed: 3"
[ -e "$STATE" ] && fail "state file left"
clean_demo
ok "bad state file"
