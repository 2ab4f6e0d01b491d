#!/bin/bash
# The real reboot cycle in a throw-away prefix: a program that needs a reboot
# stops the run, the resume is registered in the 64-bit view, the real reboot
# ends the Wine session, and the next logon resumes: "wineboot -r" runs the Run
# entry as Windows would; the RunOnceEx entry (which Wine does not process) is
# run here as Windows would run it. The set lies in a folder whose name holds
# brackets, as the resume state file's ConfigFile line then does.
PREFIX="$ZELVAR_BUILD/wine64-reboot"
. "$(dirname "$0")/runlib.sh"
. "$(dirname "$0")/rebootset.sh"
W="$B/run-work/reboot [2026]"
rm -rf "$W" && mkdir -p "$W"
cp "$B/x64/stub/Halvik.exe" "$W/"
installer_into "$W"
LOG="$W/install.log"
RUNKEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
ONCEKEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnceEx'
trap 'win --stop' EXIT

trace() { tr -d '\r ' < "$W/trace.txt" | tr '\n' ' '; }

for mode in run runonceex; do
  rm -f "$W/trace.txt" "$LOG"
  reboot_set "$W" "$([ $mode = run ] && echo 1 || echo 0)"
  answers "$W/reboot.SET" "$W/reboot.ini" 1 2
  STATE="$(prefix_temp)/\$tq_install\$.log"
  rm -f "$STATE"
  win "$W/Zelvar.exe" /force /ini:reboot.ini "/logfile:$(winpath "$LOG")"
  wait_log "$LOG" "Items sheduled reboot!" 5 || fail "$mode: no reboot scheduled"
  if [ $mode = run ]; then
    # Wine starts the Run entries itself when the session comes back after the
    # reboot; where it does not, the next logon ("wineboot -r") does.
    if ! wait_log "$LOG" "Log restarted at:" 10; then
      WINEPREFIX="$PREFIX" WINEDEBUG=-all DISPLAY="$(cat "$PREFIX.display")" wineboot -r >/dev/null 2>&1
    fi
    wait_log "$LOG" "Log end at:" 120 || fail "$mode: the resumed run did not finish"
    # The resumed start was the registered command line.
    log_text "$LOG" | grep -q 'Command-line:.*Zelvar.exe" /rest /ini:"[^"]*reboot.ini" /force /logfile:"' \
      || fail "the resumed run was not started by the Run entry"
  else
    # RunOnceEx is not processed by Wine: the run waits for its entry.
    sleep 1
    log_text "$LOG" | grep -q "Log restarted at:" && fail "resumed without RunOnceEx"
    [ "$(trace)" = "pre one " ] || fail "$mode: before the reboot: $(trace)"
    [ -f "$STATE" ] || fail "$mode: no state file"
    iconv -f UTF-16LE -t UTF-8 "$STATE" | grep -q "Installitem_00001" || fail "$mode: state file lacks the program"
    line="$(win reg query "$ONCEKEY\\999" /v 1 /reg:64 | tr -d '\r' | sed -n 's/^ *1 *REG_SZ *//p')"
    [ -n "$line" ] || fail "no RunOnceEx entry in the 64-bit view"
    win reg query "$ONCEKEY\\999" /v 1 /reg:32 >/dev/null 2>&1 && fail "RunOnceEx entry in the 32-bit view"
    win reg query "$ONCEKEY" /v TITLE /reg:64 >/dev/null || fail "no RunOnceEx title"
    # As Windows does: the entry goes, its command runs.
    win reg delete "$ONCEKEY\\999" /f /reg:64 >/dev/null
    printf '@%s\r\n' "$line" > "$W/runonce.cmd"
    win cmd /c "$(winpath "$W/runonce.cmd")"
  fi
  wait_log "$LOG" "Log end at:" 120 || fail "$mode: the resumed run did not finish"
  expect_order "$LOG" "Log started at:" "Needs a reboot" "Items sheduled reboot!" "Reboot sheduled:" \
    "Log restarted at:" "Installation process restarting at:" "After the reboot" "Exit Code: 0" \
    "Total Programs installed: 2" "Total Programs Succesfullu installed: 2" "Total Errors: 0" "Log end at:"
  [ "$(log_text "$LOG" | grep -c "Reboot sheduled:")" = 1 ] || fail "$mode: the reboot line is not there once"
  [ "$(trace)" = "pre one two post " ] || fail "$mode: trace $(trace)"
  for i in $(seq 50); do [ -e "$STATE" ] || break; sleep 0.1; done
  [ -e "$STATE" ] && fail "$mode: state file left"
  win reg query "$RUNKEY" /v TEMP_ZELVARINSTALLER /reg:64 >/dev/null 2>&1 && fail "$mode: Run entry left"
  ok "$mode"
done

# Four programs, the second needs a reboot; the Run entry resumes the run as
# soon as Wine's restart has ended the first instance: its log has the reboot
# line once, before the resumed run's, and every program runs once.
rm -f "$W/trace.txt" "$LOG"
reboot_set "$W" 1
sed -i 's/^RebootNeed=1\r$//' "$W/reboot.ini"
cat >> "$W/reboot.ini" <<'INI'
[Installitem_00003]
Group=First
Caption=Second of the first group
Command1=#HCMD:echo second>>"%SELF%\trace.txt"
RebootNeed=1
Default=1
[Installitem_00004]
Group=Second
Caption=Last after the reboot
Command1=#HCMD:echo last>>"%SELF%\trace.txt"
Default=1
INI
sed -i 's/\r*$/\r/' "$W/reboot.ini"
answers "$W/reboot.SET" "$W/reboot.ini" 1 3 2 4
win "$W/Zelvar.exe" /force /ini:reboot.ini "/logfile:$(winpath "$LOG")"
wait_log "$LOG" "Items sheduled reboot!" 5 || fail "four: no reboot scheduled"
if ! wait_log "$LOG" "Log restarted at:" 10; then
  WINEPREFIX="$PREFIX" WINEDEBUG=-all DISPLAY="$(cat "$PREFIX.display")" wineboot -r >/dev/null 2>&1
fi
wait_log "$LOG" "Log end at:" 120 || fail "four: the resumed run did not finish"
expect_order "$LOG" "Needs a reboot" "Second of the first group" "Items sheduled reboot!" "Reboot sheduled:" \
  "Log restarted at:" "After the reboot" "Last after the reboot" "Total Programs Succesfullu installed: 4" \
  "Log end at:"
[ "$(log_text "$LOG" | grep -c "Reboot sheduled:")" = 1 ] || fail "four: the reboot line is not there once"
for p in "Needs a reboot" "Second of the first group" "After the reboot" "Last after the reboot"; do
  n="$(log_text "$LOG" | grep -A1 -F -- "$p" | grep -c -- "--- begin ---")"
  [ "$n" = 1 ] || fail "four: '$p' began $n times"
done
[ "$(trace)" = "pre one second two last post " ] || fail "four: trace $(trace)"
ok "four programs, the second needs a reboot"

# A restart chosen for the end that the system refuses: Wine restarts by
# starting wineboot.exe, which is switched off for this run. The reason is
# logged and the program ends with 10; the session lives on.
rm -f "$W/trace.txt" "$LOG"
reboot_set "$W" 1
sed -i '/^RebootNeed=1/d' "$W/reboot.ini"
answers "$W/reboot.SET" "$W/reboot.ini" 1 2
sed -i 's/^RebootFlag=0/RebootFlag=1/' "$W/reboot.SET"
WINEDLLOVERRIDES="mscoree,mshtml=;wineboot.exe=d" win "$W/Zelvar.exe" /force /ini:reboot.ini \
  "/logfile:$(winpath "$LOG")"
rc=$?
[ $rc = 10 ] || fail "refused restart: exit code $rc"
expect_order "$LOG" "After the reboot" "Reboot planned: Yes" "Total Programs Succesfullu installed: 2" "Error:"
[ "$(trace)" = "pre one two post " ] || fail "refused restart: trace $(trace)"
win cmd /c exit 0 || fail "the session ended"
ok "refused restart"
