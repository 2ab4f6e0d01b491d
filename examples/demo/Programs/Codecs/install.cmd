@echo off
rem Demo Codecs Pack 18 setup: copies its files and records what it installed.
setlocal
set "dest=%DemoTarget%\Codecs"
if not exist "%dest%" mkdir "%dest%"
copy /y "%~dp0*.txt" "%dest%\" >nul 2>&1
echo Demo Codecs Pack 18 installed with options [%*] > "%dest%\installed.txt"
reg add "%DemoRegKey%\Codecs" /v Version /d 18 /f >nul
exit /b 0
