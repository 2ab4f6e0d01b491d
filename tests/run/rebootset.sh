# reboot_set DIR USERUNKEY: a set of two programs in two groups; the first
# needs a reboot. Every step appends a line to trace.txt beside the set.
reboot_set() {
  cat > "$1/reboot.ini" <<INI
[Common_Info]
Ver=2.1
Author=reboot test
[Setup]
RootInstallDir=%SELF%
UseRunKey=$2
[Preinstall]
Command1=#HCMD:echo pre>>"%SELF%\trace.txt"
[Postinstall]
Command1=#HCMD:echo post>>"%SELF%\trace.txt"
[SoftwareGroup]
First=before the reboot
Second=after it
[Installitem_00001]
Group=First
Caption=Needs a reboot
Command1=#HCMD:echo one>>"%SELF%\trace.txt"
RebootNeed=1
Default=1
[Installitem_00002]
Group=Second
Caption=After the reboot
Command1=#HCMD:echo two>>"%SELF%\trace.txt"
Default=1
INI
  sed -i 's/$/\r/' "$1/reboot.ini"
}

# wait_log FILE TEXT SECONDS: polls until the log holds the text.
wait_log() {
  local i
  for i in $(seq $(($3 * 5))); do
    [ -f "$1" ] && log_text "$1" | grep -qF -- "$2" && return 0
    sleep 0.2
  done
  return 1
}
