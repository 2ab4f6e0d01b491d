#!/bin/bash
# Unattended runs of the demo distribution through the installer's window,
# from an answers file of the Standard preset: in test mode (nothing
# installed), for real (files and registry values in both views), and without
# the pre- and post-install commands.
. "$(dirname "$0")/runlib.sh"
W="$B/run-work/demo"
new_dist "$W"
LOG="$W/install.log"
PF86="$PREFIX/drive_c/Program Files (x86)/Zelvar Demo"
PF64="$PREFIX/drive_c/Program Files/Zelvar Demo"
STATE="$(prefix_temp)/\$tq_install\$.log"
clean_demo
answers "$W/ZELVAR.SET" "$W/ZELVAR.INI" 1 2 3

# Test mode: every step logged and checked, nothing installed.
win "$W/Zelvar.exe" /force /test "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "test mode exit code $rc"
expect_order "$LOG" "Zelvar Installer V" "Log started at:" "Common information:" "Warning! Test mode." \
  "End Common information:" "Starts install process at:" "Selected Program" "Selected Preset: Standard" \
  "Demo Archiver 2.4" "Demo Viewer x64 3.0" "Demo Notepad 7.1" "Pre-install task" \
  "Executing pre-install commands:" 'Setup\Pre\prepare.cmd' "End Pre-install task" \
  "Demo Archiver 2.4" "--- begin ---" 'Archiver\install.cmd' 'Cmd Param:  /S' "Reg File: archiver.reg" "--- end ---" \
  "Demo Viewer x64 3.0" "--- begin ---" "RunAsNative64bitApp - Yes" "Reg File: viewer64.reg" "--- end ---" \
  "Demo Notepad 7.1" "--- begin ---" "Reg File: notepad.reg" "/C install.cmd /quiet" "--- end ---" \
  "Executing post-install commands:" 'Setup\Post\finish.cmd' \
  "Install process end at:" "Total time:" "Reboot planned: No" "Power Off planned: No" \
  "Total Programs installed: 3" "Total Programs Succesfullu installed: 3" "Total Errors: 0" "Log end at:" "EOF"
log_text "$LOG" | grep -q "Demo Player" && fail "a program outside the preset is in the log"
log_text "$LOG" | grep -Eq '^ Total time: [0-9]+:[0-9]{2}:[0-9]{2}$' || fail "total time is not h:mm:ss"
[ -e "$PF86" ] || [ -e "$PF64" ] && fail "test mode installed something"
[ -e "$STATE" ] && fail "state file left after the test run"
ok "test mode"

# For real.
win "$W/Zelvar.exe" /force "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "exit code $rc"
expect_order "$LOG" "Log started at:" "Pre-install task" "Exit Code: 0" "End Pre-install task" \
  "Demo Archiver 2.4" "--- begin ---" "Exit Code: 0" "Reg File: archiver.reg" "Exit Code: 0" "--- end ---" \
  "Demo Viewer x64 3.0" "RunAsNative64bitApp - Yes" "Exit Code: 0" "--- end ---" \
  "Demo Notepad 7.1" "Reg File: notepad.reg" "Exit Code: 0" "--- end ---" \
  "Executing post-install commands:" "Exit Code: 0" "Total Programs installed: 3" \
  "Total Programs Succesfullu installed: 3" "Total Errors: 0" "Total Warnings: 0" "Log end at:"
for f in prepare.txt finish.txt Archiver/installed.txt Archiver/archiver.txt Notepad/installed.txt; do
  [ -f "$PF86/$f" ] || fail "missing $PF86/$f"
done
grep -q "options \[/S\]" "$PF86/Archiver/installed.txt" || fail "archiver options"
grep -q "AMD64" "$PF64/Viewer64/installed.txt" || fail "the 64-bit program did not run as a 64-bit process"
grep -q "Viewer64" "$PF86/finish.txt" && fail "the 64-bit program installed into the 32-bit folder"
reg_has 32 'HKLM\SOFTWARE\ZelvarDemo\Archiver' Version 2.4 || fail "archiver version (32-bit view)"
reg_has 32 'HKLM\SOFTWARE\ZelvarDemo\Archiver' Compression 0x9 || fail "archiver registry file"
reg_has 32 'HKLM\SOFTWARE\ZelvarDemo\Notepad' WordWrap 0x1 || fail "notepad registry file"
reg_has 64 'HKLM\SOFTWARE\ZelvarDemo\Viewer64' Native 0x1 || fail "viewer registry file (64-bit view)"
reg_has 64 'HKLM\SOFTWARE\ZelvarDemo\Viewer64' Version 3.0 || fail "viewer version (64-bit view)"
reg_has 32 'HKLM\SOFTWARE\ZelvarDemo\Viewer64' Native 0x1 && fail "viewer registry file in the 32-bit view"
reg_has 64 'HKLM\SOFTWARE\ZelvarDemo\Archiver' Version 2.4 && fail "archiver in the 64-bit view"
[ -e "$STATE" ] && fail "state file left after the run"
ok "real run"

# Without the pre- and post-install commands.
clean_demo
win "$W/Zelvar.exe" /force /nopreinst /nopostinst "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "exit code $rc"
expect_order "$LOG" "Pre-install task" "Nopreinst cmd switch found. Pre-install task scipped" \
  "End Pre-install task" "Demo Archiver 2.4" "Nopostinst cmd switch found. Post-install task scipped" \
  "Total Programs Succesfullu installed: 3" "Log end at:"
log_text "$LOG" | grep -q "Executing pre-install commands:" && fail "pre-install commands ran"
[ -e "$PF86/prepare.txt" ] && fail "prepare.cmd ran"
[ -e "$PF86/finish.txt" ] && fail "finish.cmd ran"
[ -f "$PF86/Archiver/installed.txt" ] || fail "programs did not install"
ok "/nopreinst /nopostinst"
clean_demo
