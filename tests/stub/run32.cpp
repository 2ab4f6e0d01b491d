// stub_run32 ROOT LOGFILE OUTFILE REGFILE: one program marked to run natively
// on 64-bit Windows (a command and a registry import), dispatched as the run
// does. The exit code is the run's error count.
#include <windows.h>

#include "engine/CommandRun.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 100;
  Is64BitOS = IsWin64();
  DetailedLog = true;
  InstallRunning = true;
  RootInstallDir = argv[1];
  LogStart(argv[2], L"run32", true);
  RunItemCommandAs(true, RootInstallDir, L"fixtures", L"argdump32.exe \"" + std::wstring(argv[3]) + L"\" a",
                   0);
  ImportRegFileAs(true, RootInstallDir, L"", argv[4]);
  LogStop(false);
  return ErrorCount;
}
