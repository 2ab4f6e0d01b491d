/*
 * Defines the shared run state with its start values and restores them on request; a variable
 * added here needs its line in ResetRunState too, or its value carries over.
 */
#include "engine/GlobalConst.h"

int WarningCount = 0;
int ErrorCount = 0;
int TotalProgCount = 0;
int InstalledProgCount = 0;

bool IsTest = false;
bool DetailedLog = false;
bool Is64BitOS = false;
bool PEMode = false;
bool SkipRequested = false;
bool InstallCancelled = false;
bool InstallRunning = false;
bool RebootScheduled = false;
bool RebootLineLogged = false;
bool RunningInStub = false;

int CommandIndex = 0;
int CommandCount = 0;
HANDLE RunningProcess = nullptr;
SYSTEMTIME StartTime = {};
SYSTEMTIME EndTime = {};

std::wstring RootInstallDir;
uint32_t ConfigCrc = 0;

void ResetRunState() {
  WarningCount = ErrorCount = TotalProgCount = InstalledProgCount = 0;
  IsTest = DetailedLog = Is64BitOS = PEMode = false;
  // RebootLineLogged has to fall together with RebootScheduled: left true, it would make
  // LogRebootScheduled skip the line of a later reboot.
  SkipRequested = InstallCancelled = InstallRunning = RebootScheduled = RunningInStub = RebootLineLogged =
      false;
  CommandIndex = CommandCount = 0;
  RunningProcess = nullptr;
  StartTime = EndTime = SYSTEMTIME{};
  RootInstallDir.clear();
  ConfigCrc = 0;
}
