@echo off
rem Demo Notepad Classic 1.0 setup: copies its files and records what it installed.
setlocal
set "dest=%DemoTarget%\Legacy"
if not exist "%dest%" mkdir "%dest%"
copy /y "%~dp0*.txt" "%dest%\" >nul 2>&1
echo Demo Notepad Classic 1.0 installed with options [%*] > "%dest%\installed.txt"
reg add "%DemoRegKey%\Legacy" /v Version /d 1.0 /f >nul
exit /b 0
