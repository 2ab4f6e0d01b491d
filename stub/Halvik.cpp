// Halvik: the 64-bit stub. Started by the installer once per job; the results
// travel in the job record, so the exit code is 0 unless an exception ended it.
#include <windows.h>

#include "stub/StubMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return RunStubGuarded([] {
    if (CheckStubSwitch()) StubMain();
  });
}
