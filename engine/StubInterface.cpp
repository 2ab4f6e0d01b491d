#include "engine/StubInterface.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/Files.h"
#include "base/Handle.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SkinTexts.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/WaitPump.h"

const wchar_t StubSignature[4] = {L'V', L'2', L'.', L'1'};
const wchar_t* const StubMapName = L"$tq_install$.map";
const wchar_t* const StubMapMutexName = L"ZELVAR_INSTALLER_MMAP";
const wchar_t* const StubKillMutexName = L"ZELVAR_INSTALLER_KILL";
const wchar_t* const StubFileName = L"Halvik.exe";

namespace {

// The channel of one job (between OpenMap and CloseMap), and the kill request.
base::THandle MapHandle;
base::TMapView JobView;
base::THandle MapMutex;
base::THandle KillMutex;

constexpr DWORD LockWaitMs = 1000;
// How long a stub that was asked to stop may take to end when the installer
// itself is closing.
constexpr uint64_t StubEndGraceMs = 5000;

// Only the installer creates the named objects: with a DACL that grants this
// user alone and a mandatory label at this process's integrity level, so no
// other user and no less trusted process of ours can open them.
class TOwnerOnlySecurity {
 public:
  bool Build(DWORD& error) {
    base::THandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return Fail(error);
    HANDLE t = token.get();
    if (!TokenInfo(t, TokenUser, user_)) return Fail(error);
    PSID userSid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    DWORD daclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(userSid);
    dacl_.assign(daclSize, 0);
    PACL dacl = reinterpret_cast<PACL>(dacl_.data());
    if (!InitializeSecurityDescriptor(&sd_, SECURITY_DESCRIPTOR_REVISION) ||
        !InitializeAcl(dacl, daclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(dacl, ACL_REVISION, GENERIC_ALL, userSid) ||
        !SetSecurityDescriptorDacl(&sd_, TRUE, dacl, FALSE))
      return Fail(error);
    // Windows before Vista has no integrity levels; the DACL alone guards there.
    if (TokenInfo(t, TokenIntegrityLevel, label_)) {
      PSID level = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label_.data())->Label.Sid;
      DWORD saclSize = sizeof(ACL) + sizeof(SYSTEM_MANDATORY_LABEL_ACE) + GetLengthSid(level);
      sacl_.assign(saclSize, 0);
      PACL sacl = reinterpret_cast<PACL>(sacl_.data());
      if (!InitializeAcl(sacl, saclSize, ACL_REVISION) ||
          !AddMandatoryAce(sacl, ACL_REVISION, 0,
                           SYSTEM_MANDATORY_LABEL_NO_WRITE_UP | SYSTEM_MANDATORY_LABEL_NO_READ_UP, level) ||
          !SetSecurityDescriptorSacl(&sd_, TRUE, sacl, FALSE))
        return Fail(error);
    }
    sa_.nLength = sizeof(sa_);
    sa_.lpSecurityDescriptor = &sd_;
    sa_.bInheritHandle = FALSE;
    return true;
  }
  SECURITY_ATTRIBUTES* Attributes() { return &sa_; }

 private:
  static bool TokenInfo(HANDLE token, TOKEN_INFORMATION_CLASS cls, std::vector<BYTE>& out) {
    DWORD size = 0;
    GetTokenInformation(token, cls, nullptr, 0, &size);
    if (size == 0) return false;
    out.assign(size, 0);
    return GetTokenInformation(token, cls, out.data(), size, &size) != 0;
  }
  static bool Fail(DWORD& error) {
    error = GetLastError();
    if (error == 0) error = ERROR_ACCESS_DENIED;
    return false;
  }

  std::vector<BYTE> user_, label_, dacl_, sacl_;
  SECURITY_DESCRIPTOR sd_ = {};
  SECURITY_ATTRIBUTES sa_ = {};
};

// Creates a named object only when it does not exist yet.
base::THandle CreateExclusive(HANDLE created, DWORD& error) {
  DWORD last = GetLastError();
  base::THandle h(created);
  if (!h) {
    error = last;
  } else if (last == ERROR_ALREADY_EXISTS) {
    h.reset();
    error = ERROR_ALREADY_EXISTS;
  }
  return h;
}

bool MapView() {
  JobView.reset(MapViewOfFile(MapHandle.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TStubJob)));
  if (JobView) return true;
  MapHandle.reset();
  return false;
}

}  // namespace

bool OpenMap(DWORD* error) {
  DWORD dummy = 0;
  DWORD& err = error ? *error : dummy;
  err = 0;
  TOwnerOnlySecurity security;
  if (!security.Build(err)) return false;
  MapHandle = CreateExclusive(CreateFileMappingW(INVALID_HANDLE_VALUE, security.Attributes(), PAGE_READWRITE,
                                                 0, sizeof(TStubJob), StubMapName),
                              err);
  if (!MapHandle) return false;
  MapMutex = CreateExclusive(CreateMutexW(security.Attributes(), FALSE, StubMapMutexName), err);
  if (!MapMutex || !MapView()) {
    if (!err) err = GetLastError();
    CloseMap();
    return false;
  }
  std::memset(JobView.get(), 0, sizeof(TStubJob));
  return true;
}

bool OpenStubMap() {
  MapHandle.reset(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, StubMapName));
  return MapHandle && MapView();
}

TStubJob* StubJob() { return static_cast<TStubJob*>(JobView.get()); }

void CloseMap() {
  JobView.reset();
  MapHandle.reset();
  // The installer keeps its map mutex for the whole job, so that the name
  // stays its own until the job's end.
  MapMutex.reset();
}

bool LockMap() {
  if (!MapMutex) MapMutex.reset(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, StubMapMutexName));
  if (!MapMutex) return false;
  DWORD r = WaitForSingleObject(MapMutex.get(), LockWaitMs);
  return r != WAIT_FAILED;
}

void UnlockMap() {
  if (MapMutex) ReleaseMutex(MapMutex.get());
}

void SignalStubKill() {
  if (KillMutex) return;
  TOwnerOnlySecurity security;
  DWORD err = 0;
  // An existing kill mutex asks for the same thing, so it is kept as well.
  KillMutex.reset(
      CreateMutexW(security.Build(err) ? security.Attributes() : nullptr, FALSE, StubKillMutexName));
}

void ReleaseStubKill() {
  if (!KillMutex) return;
  ReleaseMutex(KillMutex.get());
  KillMutex.reset();
}

bool StubKillMutexExists() { return bool(base::THandle(OpenMutexW(SYNCHRONIZE, FALSE, StubKillMutexName))); }

std::wstring StubFolder() { return base::ExtractFilePath(base::ModuleFileName()); }
bool StubExists() { return base::FileExists(StubFolder() + StubFileName); }

std::wstring ReadJobText(const wchar_t* field) { return std::wstring(field, wcsnlen(field, StubTextLen)); }

bool WriteJobText(wchar_t* field, std::wstring_view text) {
  if (text.size() > MaxJobText) return false;
  WriteJobTextCut(field, text);
  return true;
}

void WriteJobTextCut(wchar_t* field, std::wstring_view text) {
  size_t n = text.size() < MaxJobText ? text.size() : MaxJobText;
  std::memset(field, 0, StubTextLen * sizeof(wchar_t));
  std::memcpy(field, text.data(), n * sizeof(wchar_t));
}

namespace {

struct TStubJobText {
  const std::wstring& Root;
  const std::wstring& Folder;
  const std::wstring& Command;
  const std::wstring& RegFile;
  uint32_t KillWait;
  // The line logged for the job: CommandLMsg for a command, RegFileLMsg for an import.
  std::wstring LogLine;
};

bool JobFits(const TStubJobText& j) {
  for (const std::wstring* s : {&j.Root, &j.Folder, &j.Command, &j.RegFile})
    if (s->size() > MaxJobText) return false;
  return true;
}

void WriteJob(const TStubJobText& j) {
  TStubJob& r = *StubJob();
  std::memcpy(r.Signature, StubSignature, sizeof(r.Signature));
  WriteJobText(r.RootInstallDir, j.Root);
  WriteJobText(r.Folder, j.Folder);
  WriteJobText(r.Command, j.Command);
  WriteJobText(r.RegFile, j.RegFile);
  r.KillWait = j.KillWait;
  r.TestMode = IsTest ? 1 : 0;
  r.ParentWnd = (uint64_t)(uintptr_t)AppWindowHandle;
  r.ErrorCode = StubJobNotTaken;
}

// Waits for the stub to end. When the installer is closing after it asked the
// stub to stop, the kill mutex must outlive the stub, or the stub never sees
// it and its program keeps running: so the wait goes on for a bounded time.
void WaitForStub(HANDLE stub) {  // not owned
  RunningProcess = stub;
  bool ended = false;
  while (!ended && !AppTerminated()) ended = WaitTurn(stub);
  if (!ended && KillMutex) {
    uint64_t start = TickCount64();
    while (!WaitTurn(stub) && TickCount64() - start < StubEndGraceMs) continue;
  }
  RunningProcess = nullptr;
}

// Answers the exit code; timedOut when the stub reports the time limit.
DWORD RunStubJob(const TStubJobText& j, bool& timedOut) {
  timedOut = false;
  if (!JobFits(j)) {
    LogWrite(j.LogLine);
    LogRunError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  DWORD err = 0;
  if (!OpenMap(&err)) {
    LogWrite(j.LogLine);
    LogRunError(err);
    return 0;
  }
  if (LockMap()) WriteJob(j);
  UnlockMap();

  base::THandle stub;
  DWORD startError = 0;
  std::wstring params = DetailedLog ? L"/tq_stub /debuglog" : L"/tq_stub";
  DWORD stubExit = 0;
  if (StartProgram(StubFolder() + StubFileName, params, StubFolder(), true, AppWindowHandle, stub,
                   startError)) {
    if (stub) {
      WaitForStub(stub.get());
      GetExitCodeProcess(stub.get(), &stubExit);
    }
  } else {
    LogRunError(startError);
  }

  DWORD exitCode = stubExit;
  LogWrite(j.LogLine);
  if (LockMap()) {
    const TStubJob& r = *StubJob();
    LogRunDetails(ReadJobText(r.ProgramFolder), ReadJobText(r.CmdLine), ReadJobText(r.CmdParam));
    exitCode = r.ExitCode;
    // A stub that could not start has been reported already.
    if (r.ErrorCode != 0 && !(startError != 0 && r.ErrorCode == StubJobNotTaken)) LogRunError(r.ErrorCode);
    if (r.Killed == 1) {
      LogTimedOut();
      timedOut = true;
    }
  }
  UnlockMap();
  CloseMap();
  return exitCode;
}

}  // namespace

DWORD RunItemCommand64(const std::wstring& root, const std::wstring& folder, const std::wstring& command,
                       uint32_t killWait) {
  SkipRequested = false;
  RunningInStub = true;
  DWORD exitCode = 0;
  if (!command.empty()) {
    TCommandPrefixes prefixes = ApplyCommandPrefixes(command, true);
    bool timedOut = false;
    if (prefixes.IsSpecial()) {
      LogCommandLine(command);
      RunSpecialCommand(prefixes);
    } else {
      std::wstring line = SafeFormat(CommandLMsg, {CommandIndex, CommandCount, command});
      exitCode = RunStubJob({root, folder, command, std::wstring(), killWait, line}, timedOut);
    }
    LogRunTail(exitCode, timedOut);
  }
  RunningInStub = false;
  ReleaseStubKill();
  return exitCode;
}

void ImportRegFile64(const std::wstring& root, const std::wstring& folder, const std::wstring& file) {
  SkipRequested = false;
  RunningInStub = true;
  if (!file.empty()) {
    bool timedOut = false;
    DWORD exitCode = RunStubJob({root, folder, std::wstring(), file, 0, RegFileLMsg + L" " + file}, timedOut);
    LogRunTail(exitCode, timedOut);
  }
  RunningInStub = false;
  ReleaseStubKill();
}

void ResetStubChannelState() {
  CloseMap();
  ReleaseStubKill();
}
