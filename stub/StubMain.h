#pragma once
// The stub's one job: read the record the installer wrote, run the command or
// the import natively, write the results back.
#include <windows.h>

#include <string>

#include "engine/StubInterface.h"

extern bool DebugLog;
extern bool StopFlag;

// The exit code of a stub that an exception ended.
constexpr int StubFailedExit = 1;

bool CheckStubSwitch();
bool StubMain();
// Runs the stub's work (CheckStubSwitch and StubMain) and answers the exit
// code: 0, or StubFailedExit when an exception escaped the work. The open
// job's record then carries the error, and the debug log its text.
int RunStubGuarded(void (*work)());
DWORD IntRunItem64(TStubJob& job);
DWORD IntRegAdd64(TStubJob& job);
bool KillRequested();
std::wstring BoolToYesNo(bool flag);
