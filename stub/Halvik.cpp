// Halvik: the 64-bit stub. Started by the installer once per job; the results
// travel in the job record, so the exit code is always 0.
#include <windows.h>

#include "stub/StubMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (CheckStubSwitch()) StubMain();
  return 0;
}
