#pragma once
// One installation run as the engine carries it out: the pre-install task,
// the installation of one program, the post-install task and the information
// blocks at the head of the log.
#include <string>

#include "engine/InstallProc.h"

// "/nopreinst" and "/nopostinst", set by the window's creation.
extern bool NoPreInstall;
extern bool NoPostInstall;
void ResetInstallRunState();

void DoPreInstallTask();
void DoPostInstallTask();
void InstallItem(PInstallItem item);
// A resumed run skips the pre-install task; its install stage still has to
// mark the run as under way (so skip and close reach the running program),
// and its clock goes on from the start the state file kept (from now without one).
void BeginResumedInstall();

void WriteLogHeader();
void WriteRestartLogHeader();
void LogCommandLine();
std::wstring YesNoText(bool flag);
