#!/bin/bash
# Unattended runs of Zelvar.exe from an answers file: which programs it picks,
# an author's name with brackets, a changed set accepted under "/nocrc". (The
# start-up checks show messages; the installer's process tests answer them.)
. "$(dirname "$0")/runlib.sh"
W="$B/run-work/force"
new_dist "$W"
LOG="$W/install.log"
WLOG="/logfile:$(winpath "$LOG")"
PF86="$PREFIX/drive_c/Program Files (x86)/Zelvar Demo"
clean_demo

run() { win "$W/Zelvar.exe" "$@" "$WLOG"; echo $?; }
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
expect_rc 0 /force /test
log_text "$LOG" | grep -q "Total Programs Succesfullu installed: 2" || fail "answers file of Team [IT]"
ok "an author with brackets"

# One byte of the set changed: the answers file no longer fits it.
sed -i 's/^Date=21.12.2026/Date=21.12.2027/' "$W/ZELVAR.INI"
expect_rc 0 /force /nocrc /test
log_text "$LOG" | grep -q "Total Programs Succesfullu installed: 2" || fail "/nocrc run"
ok "changed set, /nocrc"
clean_demo
