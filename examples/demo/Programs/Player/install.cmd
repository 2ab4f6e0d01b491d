@echo off
rem Demo Player 5.2 setup: copies its files and records what it installed.
setlocal
set "dest=%DemoTarget%\Player"
if not exist "%dest%" mkdir "%dest%"
copy /y "%~dp0*.txt" "%dest%\" >nul 2>&1
echo Demo Player 5.2 installed with options [%*] > "%dest%\installed.txt"
reg add "%DemoRegKey%\Player" /v Version /d 5.2 /f >nul
exit /b 0
