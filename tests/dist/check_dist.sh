#!/bin/sh
# The distribution folder: every program imports only Windows system DLLs,
# the stub is PE32+ x86-64 and the others are PE32 i386.
set -u
dist="$ZELVAR_BUILD/dist"
status=0
# Windows system DLLs (msvcrt is the system C run-time every Windows has).
allowed="kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 comctl32 comdlg32 msimg32 winmm
  version shlwapi uxtheme msvcrt riched20 msftedit imm32 winspool.drv gdiplus ntdll psapi"

check() {
  file="$1"; want="$2"; objdump="$3"
  if [ ! -f "$file" ]; then echo "missing: $file"; status=1; return; fi
  fmt="$($objdump -p "$file" | sed -n 's/.*file format //p' | head -1)"
  if [ "$fmt" != "$want" ]; then echo "$file: format $fmt, want $want"; status=1; fi
  for dll in $($objdump -p "$file" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    name="${dll%.dll}"
    case " $(echo $allowed) " in
      *" $name "*) ;;
      *) echo "$file imports $dll, not a Windows system DLL"; status=1 ;;
    esac
  done
}

check "$dist/Halvik.exe" pei-x86-64 x86_64-w64-mingw32-objdump
check "$dist/Zelvar.exe" pei-i386 i686-w64-mingw32-objdump
# Present once its windows are built.
[ -f "$dist/Quenby.exe" ] && check "$dist/Quenby.exe" pei-i386 i686-w64-mingw32-objdump
if [ ! -f "$dist/skin/skin.ini" ]; then echo "missing: $dist/skin/skin.ini"; status=1; fi
[ $status -eq 0 ] && echo "dist ok: $(ls "$dist" | tr '\n' ' ')"
exit $status
