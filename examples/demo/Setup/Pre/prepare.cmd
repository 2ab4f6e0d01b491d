@echo off
rem Runs before the programs: creates the demo's program folder.
if not exist "%DemoTarget%" mkdir "%DemoTarget%"
echo prepared by %ProgramName% %PrgVer% > "%DemoTarget%\prepare.txt"
exit /b 0
