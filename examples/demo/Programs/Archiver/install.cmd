@echo off
rem Demo Archiver 2.4 setup: copies its files and records what it installed.
setlocal
set "dest=%DemoTarget%\Archiver"
if not exist "%dest%" mkdir "%dest%"
copy /y "%~dp0*.txt" "%dest%\" >nul 2>&1
echo Demo Archiver 2.4 installed with options [%*] > "%dest%\installed.txt"
reg add "%DemoRegKey%\Archiver" /v Version /d 2.4 /f >nul
exit /b 0
