@echo off
rem Demo Viewer x64 3.0 setup. Runs as a 64-bit process: its files go to the
rem 64-bit program folder and its registry values to the 64-bit view.
setlocal
set "dest=%ProgramW6432%\Zelvar Demo\Viewer64"
if not exist "%dest%" mkdir "%dest%"
echo Demo Viewer x64 3.0 installed by a %PROCESSOR_ARCHITECTURE% process > "%dest%\installed.txt"
reg add "%DemoRegKey%\Viewer64" /v Version /d 3.0 /f >nul
exit /b 0
