/*
 * Runs commands and registry imports one at a time and logs each from its opening line to its
 * tail. RunItemCommandAs and ImportRegFileAs choose between the routines here and their 64-bit
 * counterparts; here a command is prepared, then started and waited for through RunPrepared.
 * RunningProcess and SkipRequested link that wait with KillRunningProcess, which can end the
 * running program early.
 */
#include "engine/CommandRun.h"

#include "base/Files.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SkinTexts.h"
#include "engine/StubInterface.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/WaitPump.h"

namespace {

bool SkipStop() { return SkipRequested; }

// Starts the prepared program and waits for it; answers its exit code.
DWORD RunPrepared(const TPreparedRun& run, uint32_t killWait, bool& timedOut) {
  timedOut = false;
  base::THandle process;
  // A failed start has already been logged by StartPreparedRun and counts as exit code 0.
  if (!StartPreparedRun(run, AppWindowHandle, &process)) return 0;
  if (!process) return 0;  // handed to another program that keeps it
  RunningProcess = process.get();
  DWORD exitCode = 0;
  if (WaitForProgram(process.get(), killWait, SkipStop, exitCode) == TWaitEnd::TimedOut) {
    LogTimedOut();
    timedOut = true;
  }
  // Cleared before process goes out of scope, so KillRunningProcess cannot use a handle that has
  // been closed.
  RunningProcess = nullptr;
  return exitCode;
}

}  // namespace

bool StartPreparedRun(const TPreparedRun& run, HWND owner, base::THandle* process, INT_PTR* shellResult) {
  base::THandle started;
  DWORD error = 0;
  if (!StartProgram(run.Program, run.Params, run.Folder, run.Hidden, owner, started, error, shellResult)) {
    LogRunError(error);
    return false;
  }
  if (process) *process = std::move(started);
  return true;
}

DWORD RunItemCommand(const std::wstring& root, const std::wstring& folder, const std::wstring& command,
                     uint32_t killWait) {
  // A skip asked for during the previous command must not end this one.
  SkipRequested = false;
  if (command.empty()) return 0;
  LogCommandLine(command);
  TCommandPrefixes prefixes = ApplyCommandPrefixes(command, true);
  if (prefixes.IsSpecial()) {
    RunSpecialCommand(prefixes);
    LogRunTail(0, false);
    return 0;
  }
  TPreparedRun run = PrepareCommand(prefixes, folder);
  LogRunDetails(run.Folder, run.Program, run.Params);
  DWORD exitCode = 0;
  bool timedOut = false;
  // In a test run a prepared command is not started: a program that is not there is logged, and
  // the exit code stays 0.
  if (IsTest) {
    if (!base::FileExists(run.Program)) LogRunError(ERROR_FILE_NOT_FOUND);
  } else {
    exitCode = RunPrepared(run, killWait, timedOut);
  }
  LogRunTail(exitCode, timedOut);
  return exitCode;
}

void ImportRegFile(const std::wstring& root, const std::wstring& folder, const std::wstring& file) {
  SkipRequested = false;
  if (file.empty()) return;
  TPreparedImport run = PrepareRegImport(file, folder);
  LogWrite(RegFileLMsg + L" " + file);
  LogRunDetails(run.Folder, run.Program, run.Params);
  DWORD exitCode = 0;
  bool timedOut = false;
  // A missing file is an error in both modes; reg.exe is not started for it.
  if (!base::FileExists(run.File))
    LogRunError(ERROR_FILE_NOT_FOUND);
  else if (!IsTest)
    exitCode = RunPrepared(run, 0, timedOut);
  LogRunTail(exitCode, timedOut);
}

void KillRunningProcess() {
  if (!InstallRunning || SkipRequested) return;
  // Set before the program is ended, so the flag is already up when the wait returns; it also
  // makes a second call do nothing.
  SkipRequested = true;
  if (RunningInStub)
    SignalStubKill();
  else if (RunningProcess)
    TerminateProcess(RunningProcess, 0);
}

DWORD RunItemCommandAs(bool native64, const std::wstring& root, const std::wstring& folder,
                       const std::wstring& command, uint32_t killWait) {
  // On a 32-bit system the request for 64 bits is ignored and the command runs here.
  if (native64 && Is64BitOS) return RunItemCommand64(root, folder, command, killWait);
  return RunItemCommand(root, folder, command, killWait);
}

void ImportRegFileAs(bool native64, const std::wstring& root, const std::wstring& folder,
                     const std::wstring& file) {
  if (native64 && Is64BitOS)
    ImportRegFile64(root, folder, file);
  else
    ImportRegFile(root, folder, file);
}
