#pragma once
// The engine's run state shared with the windows: counters and flags of one
// installation run. Each unit keeps its own further state beside its routines.
#include <windows.h>

#include <cstdint>
#include <string>

// Counters of the run.
extern int WarningCount;
extern int ErrorCount;
extern int TotalProgCount;
extern int InstalledProgCount;

// Flags of the run.
extern bool IsTest;
extern bool DetailedLog;
extern bool Is64BitOS;
extern bool PEMode;
extern bool SkipRequested;
extern bool InstallCancelled;
extern bool InstallRunning;
extern bool RebootScheduled;
// The line of the pending resume reboot is in the log already.
extern bool RebootLineLogged;
extern bool RunningInStub;

// The command being run and the size of its list.
extern int CommandIndex;
extern int CommandCount;
// The program or stub being waited for; not owned here.
extern HANDLE RunningProcess;
extern SYSTEMTIME StartTime;
extern SYSTEMTIME EndTime;

// The Setup setting RootInstallDir: the folder that relative program folders
// are read below.
extern std::wstring RootInstallDir;

// CRC-32 of the configuration set file as it lies on disk; 0 before reading.
extern uint32_t ConfigCrc;

// Back to the state of a new process (tests call it between cases).
void ResetRunState();
