@echo off
rem Demo Framework 4.8 setup: copies its files and records what it installed.
setlocal
set "dest=%DemoTarget%\Framework"
if not exist "%dest%" mkdir "%dest%"
copy /y "%~dp0*.txt" "%dest%\" >nul 2>&1
echo Demo Framework 4.8 installed with options [%*] > "%dest%\installed.txt"
reg add "%DemoRegKey%\Framework" /v Version /d 4.8 /f >nul
exit /b 0
