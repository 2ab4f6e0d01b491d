@echo off
rem Runs after the programs: lists what the demo installed.
dir /b "%DemoTarget%" > "%DemoTarget%\finish.txt"
exit /b 0
