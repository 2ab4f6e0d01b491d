#pragma once
// The stub's one job: read the record the installer wrote, run the command or
// the import natively, write the results back.
#include <windows.h>

#include <string>

#include "engine/StubInterface.h"

extern bool DebugLog;
extern bool StopFlag;

bool CheckStubSwitch();
bool StubMain();
DWORD IntRunItem64(TStubJob& job);
DWORD IntRegAdd64(TStubJob& job);
bool KillRequested();
std::wstring BoolToYesNo(bool flag);
