@echo off
rem Demo Notepad 7.1 setup: copies its files and records what it installed.
setlocal
set "dest=%DemoTarget%\Notepad"
if not exist "%dest%" mkdir "%dest%"
copy /y "%~dp0*.txt" "%dest%\" >nul 2>&1
echo Demo Notepad 7.1 installed with options [%*] > "%dest%\installed.txt"
reg add "%DemoRegKey%\Notepad" /v Version /d 7.1 /f >nul
exit /b 0
