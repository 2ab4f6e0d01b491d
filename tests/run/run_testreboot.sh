#!/bin/bash
# A program that needs a reboot, in test mode: the run stops after it and a
# second instance starts at once with the resume switches and finishes. The
# set lies in a folder whose name holds brackets, as the resume state file's
# ConfigFile line then does.
. "$(dirname "$0")/runlib.sh"
. "$(dirname "$0")/rebootset.sh"
W="$B/run-work/testreboot dir [2026]"
rm -rf "$W" && mkdir -p "$W"
cp "$B/x64/stub/Halvik.exe" "$W/"
installer_into "$W"
reboot_set "$W" 1
answers "$W/reboot.SET" "$W/reboot.ini" 1 2
LOG="$W/install log.txt"
STATE="$(prefix_temp)/\$tq_install\$.log"
rm -f "$STATE"

win "$W/Zelvar.exe" /force /test /ini:reboot.ini "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "first instance exit code $rc"
wait_log "$LOG" "Log end at:" 60 || fail "the second instance did not finish"
expect_order "$LOG" "Log started at:" "Pre-install task" "Needs a reboot" "--- begin ---" \
  "Items sheduled reboot!" "--- end ---" "Reboot sheduled:" "Log restarted at:" '/rest /ini:"' \
  "Installation process restarting at:" \
  "Previev InstallLog loadet from:" "After the reboot" "--- begin ---" "--- end ---" "Post-install task" \
  "Total Programs installed: 2" "Total Programs Succesfullu installed: 2" "Total Warnings: 1" "Log end at:"
[ "$(log_text "$LOG" | grep -c "Reboot sheduled:")" = 1 ] || fail "the first instance's reboot line is not there once"
# The resumed run starts its own clock: its total is seconds, not a time of day.
log_text "$LOG" | grep -Eq '^ Total time: 0:0[0-9]:[0-9]{2}$' || fail "resumed run's total time"
[ "$(log_text "$LOG" | grep -c '^\*\*\* Pre-install task ')" = 1 ] || fail "the resumed run ran the pre-install task again"
[ "$(log_text "$LOG" | grep -c ' Needs a reboot$')" = 1 ] || fail "the resumed run installed the first program again"
log_text "$LOG" | grep -q -- "/test /nomutex" || fail "resume line without test mode"
win reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v TEMP_ZELVARINSTALLER /reg:64 >/dev/null 2>&1 \
  && fail "test mode wrote a Run entry"
for i in $(seq 50); do [ -e "$STATE" ] || break; sleep 0.1; done
[ -e "$STATE" ] && fail "state file left"
ok "test-mode reboot"

# A resumed start with "/test" whose state file says the first run was for
# real (IsTest=0): still test mode, nothing runs.
rm -f "$W/trace.txt" "$LOG"
/usr/bin/python3 - "$STATE" "$W/reboot.ini" "$(winpath "$W/reboot.ini")" <<'PY'
import sys, zlib
out, cfg, name = sys.argv[1:]
crc = zlib.crc32(open(cfg, "rb").read())
lines = ["[Common_Info]", "Ver=2.1", "ConfigFile=" + name, "CRC=%d" % crc, "IsTest=0", "RebootFlag=0",
         "PowerOffFlag=0", "AutoClose=1", "WarningCount=0", "ErrorCount=0", "TotalProgCount=1",
         "InstalledProgCount=1", "", "[Install_Events]", "", "[Selected_Items]", "installitem_00002",
         "installitem_00001", "", "[Installed_Items]", "Installitem_00001", "", "[Scipped_Items]"]
open(out, "wb").write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
PY
win "$W/Zelvar.exe" /rest /test /ini:reboot.ini "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 0 ] || fail "resumed test run exit code $rc"
expect_order "$LOG" "Log restarted at:" "Warning! Test mode." "Installation process restarting at:" "After the reboot" \
  "--- end ---" "Total Programs Succesfullu installed: 2" "Log end at:"
[ -e "$W/trace.txt" ] && fail "the resumed test run ran commands: $(tr -d '\r' < "$W/trace.txt" | tr '\n' ' ')"
[ -e "$STATE" ] && fail "state file left after the resumed test run"
ok "resumed test run over a state file of a real run"
