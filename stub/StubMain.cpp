/*
 * Carries out one job from the record shared with the installer and writes the prepared command
 * and the result codes back into that record. StubMain opens and locks the map, checks the
 * signature and picks IntRunItem64 or IntRegAdd64, which both start their program through
 * RunJobProgram. RunStubGuarded surrounds this work and turns an escaped exception into an error
 * code. StopFlag is shared state: each job clears it, and a kill request or a time-out sets it.
 */
#include "stub/StubMain.h"

#include <cstring>
#include <exception>
#include <new>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/WaitPump.h"

bool DebugLog = false;
bool StopFlag = false;

namespace {

void Debug(const std::wstring& text) {
  if (DebugLog) LogWrite(text);
}

bool KillStop() { return KillRequested(); }

// Called before anything is started, so the record shows the prepared command even in test mode or
// when the start fails.
void PutResults(TStubJob& job, const TPreparedRun& run) {
  WriteJobTextCut(job.ProgramFolder, run.Folder);
  WriteJobTextCut(job.CmdLine, run.Program);
  WriteJobTextCut(job.CmdParam, run.Params);
  Debug(L"ProgramFolder " + run.Folder);
  Debug(L"CmdLine " + run.Program);
  Debug(L"CmdParam " + run.Params);
}

// Starts the program and waits for it, the time limit and a kill request.
void RunJobProgram(TStubJob& job, const TPreparedRun& run, uint32_t killWait) {
  base::THandle process;
  DWORD error = 0;
  HWND owner = (HWND)(uintptr_t)job.ParentWnd;
  if (!StartProgram(run.Program, run.Params, run.Folder, run.Hidden, owner, process, error)) {
    job.ErrorCode = error;
    return;
  }
  // A start can succeed without giving a process to wait for; the codes then stay at the zeros
  // ClearResults wrote.
  if (!process) return;
  DWORD exitCode = 0;
  TWaitEnd end = WaitForProgram(process.get(), killWait, KillStop, exitCode);
  if (end == TWaitEnd::TimedOut) StopFlag = true;
  job.ExitCode = exitCode;
  // Only a time-out counts as killed here; a kill request shows in StopFlag, which KillRequested
  // sets during the wait.
  job.Killed = end == TWaitEnd::TimedOut ? 1 : 0;
}

void ClearResults(TStubJob& job) {
  job.ErrorCode = 0;
  job.ExitCode = 0;
  job.Killed = 0;
}

std::wstring SignatureText(const TStubJob& job) {
  // The length is capped at four because the field need not end in a null character.
  return std::wstring(job.Signature, wcsnlen(job.Signature, 4));
}

// What the installer logs for a job that an exception ended.
void ReportFailure(DWORD error, const char* what) {
  Debug(L"Stub failed: " + base::AnsiToWide(what));
  // The error has to go in before the map is closed, and there may be no record at all if the
  // exception came before the map was opened.
  if (TStubJob* job = StubJob()) job->ErrorCode = error;
  UnlockMap();
  CloseMap();
  LogStop(false);
}

}  // namespace

std::wstring BoolToYesNo(bool flag) { return flag ? L"Yes" : L"No"; }

bool CheckStubSwitch() {
  if (HasSwitch(L"/tq_stub")) return true;
  MessageBoxW(nullptr, L"This programm is run only internal to ZelvarInstaller\r\nDo not call ii directly!",
              L"Halvik", MB_ICONERROR);
  return false;
}

bool KillRequested() {
  // The mutex is a signal by its mere existence; it is not waited on.
  if (!StubKillMutexExists()) return false;
  StopFlag = true;
  return true;
}

DWORD IntRunItem64(TStubJob& job) {
  StopFlag = false;
  Debug(L"IntRunItem64 execute");
  ClearResults(job);
  RootInstallDir = ReadJobText(job.RootInstallDir);
  TCommandPrefixes prefixes = ApplyCommandPrefixes(ReadJobText(job.Command), false);
  TPreparedRun run = PrepareCommand(prefixes, ReadJobText(job.Folder));
  PutResults(job, run);
  if (job.TestMode) {
    Debug(L"Its Test mode!");
    // Test mode starts nothing and only reports whether the program exists, so ExitCode stays 0.
    if (!base::FileExists(run.Program)) job.ErrorCode = ERROR_FILE_NOT_FOUND;
  } else {
    RunJobProgram(job, run, job.KillWait);
  }
  Debug(L"ExitCode " + base::UIntToStr(job.ExitCode));
  Debug(L"ErrorCode " + base::UIntToStr(job.ErrorCode));
  return job.ExitCode;
}

DWORD IntRegAdd64(TStubJob& job) {
  StopFlag = false;
  Debug(L"IntRegAdd64 execute");
  ClearResults(job);
  RootInstallDir = ReadJobText(job.RootInstallDir);
  TPreparedImport run = PrepareRegImport(ReadJobText(job.RegFile), ReadJobText(job.Folder));
  PutResults(job, run);
  if (job.TestMode) Debug(L"Its Test mode!");
  // The import file itself is checked, in test mode too, and a missing one keeps the import
  // program from being started.
  if (!base::FileExists(run.File))
    job.ErrorCode = ERROR_FILE_NOT_FOUND;
  else if (!job.TestMode)
    RunJobProgram(job, run, 0);
  return job.ExitCode;
}

int RunStubGuarded(void (*work)()) {
  try {
    work();
    // Any normal return gives 0, even when the job failed: its error is in the record.
    return 0;
  } catch (const std::bad_alloc& e) {
    ReportFailure(ERROR_NOT_ENOUGH_MEMORY, e.what());
  } catch (const std::exception& e) {
    ReportFailure(ERROR_INTERNAL_ERROR, e.what());
  } catch (...) {
    ReportFailure(ERROR_INTERNAL_ERROR, "unknown exception");
  }
  return StubFailedExit;
}

bool StubMain() {
  DebugLog = HasSwitch(L"/debuglog");
  if (DebugLog) LogStart(ExpandEnvStr(L"%temp%\\$tq_install_debug64$.log"), L"Tq 64 bit stub", false);
  // True means that a job was carried out, not that it succeeded.
  bool result = false;
  bool opened = OpenStubMap();
  Debug(L"OpenMap " + BoolToYesNo(opened));
  if (opened) {
    if (LockMap()) {
      TStubJob& job = *StubJob();
      // The signature is compared before other fields are read, since another record layout would
      // give them other meanings.
      if (std::memcmp(job.Signature, StubSignature, sizeof(job.Signature)) != 0) {
        // Reported in the record: a message box would stop an unattended run.
        Debug(L"Expected Stub Signature V2.1; found: " + SignatureText(job));
        Debug(L"Old or wrong stub version");
        job.ErrorCode = StubWrongSignature;
      } else {
        Debug(L"Stub  Signature" + SignatureText(job));
        Debug(L"RootInstallDir " + ReadJobText(job.RootInstallDir));
        Debug(L"Command " + ReadJobText(job.Command));
        Debug(L"RegFile " + ReadJobText(job.RegFile));
        // The command wins when both texts are filled; with neither, nothing runs and the result
        // stays false.
        if (job.Command[0]) {
          IntRunItem64(job);
          result = true;
        } else if (job.RegFile[0]) {
          IntRegAdd64(job);
          result = true;
        }
      }
    }
    UnlockMap();
    CloseMap();
    Debug(L"CloseMap");
  }
  LogStop(false);
  return result;
}
