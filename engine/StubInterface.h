#pragma once
// The stub channel: one job record in named shared memory, guarded by a named
// mutex, that the 32-bit installer hands to the 64-bit stub Halvik. Both
// programs build this unit; the record layout is the wire format.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t StubTextLen = 260;  // UTF-16 units per text field, NUL included

#pragma pack(push, 1)
struct TStubJob {
  wchar_t Signature[4];  // "V2.1", no terminator
  wchar_t RootInstallDir[StubTextLen];
  wchar_t Folder[StubTextLen];
  wchar_t RegFile[StubTextLen];
  wchar_t Command[StubTextLen];
  wchar_t ProgramFolder[StubTextLen];
  wchar_t CmdLine[StubTextLen];
  wchar_t CmdParam[StubTextLen];
  uint32_t KillWait;
  uint32_t ErrorCode;
  uint32_t ExitCode;
  uint8_t Killed;
  uint8_t TestMode;
  uint64_t ParentWnd;
};
#pragma pack(pop)

static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(TStubJob) == 3670);
static_assert(offsetof(TStubJob, Signature) == 0);
static_assert(offsetof(TStubJob, RootInstallDir) == 8);
static_assert(offsetof(TStubJob, Folder) == 528);
static_assert(offsetof(TStubJob, RegFile) == 1048);
static_assert(offsetof(TStubJob, Command) == 1568);
static_assert(offsetof(TStubJob, ProgramFolder) == 2088);
static_assert(offsetof(TStubJob, CmdLine) == 2608);
static_assert(offsetof(TStubJob, CmdParam) == 3128);
static_assert(offsetof(TStubJob, KillWait) == 3648);
static_assert(offsetof(TStubJob, ErrorCode) == 3652);
static_assert(offsetof(TStubJob, ExitCode) == 3656);
static_assert(offsetof(TStubJob, Killed) == 3660);
static_assert(offsetof(TStubJob, TestMode) == 3661);
static_assert(offsetof(TStubJob, ParentWnd) == 3662);

extern const wchar_t StubSignature[4];
extern const wchar_t* const StubMapName;
extern const wchar_t* const StubMapMutexName;
extern const wchar_t* const StubKillMutexName;
extern const wchar_t* const StubFileName;

// The installer writes this into ErrorCode before it starts the stub; a stub
// that takes the job clears it. So a record that still holds it after the
// stub has ended is a job that never ran.
constexpr uint32_t StubJobNotTaken = ERROR_PROCESS_ABORTED;
// The stub's answer to a record of another version.
constexpr uint32_t StubWrongSignature = ERROR_REVISION_MISMATCH;

// The record of the job between OpenMap (or OpenStubMap) and CloseMap; null otherwise.
TStubJob* StubJob();

// Installer side: creates the mapping and the map mutex, only when neither
// exists yet, accessible to this user at this integrity level alone. False
// (with the reason in error) when either already exists or cannot be made.
bool OpenMap(DWORD* error = nullptr);
// Stub side: opens the installer's mapping; never creates it.
bool OpenStubMap();
void CloseMap();
// Waits up to 1000 ms for the map mutex; a time-out answers true as well.
// The stub opens the installer's mutex here and closes it in UnlockMap.
bool LockMap();
void UnlockMap();

// Asks the running stub to stop: the kill mutex exists until ReleaseStubKill.
void SignalStubKill();
void ReleaseStubKill();
// Closes the map of a job and lets the kill mutex go.
void ResetStubChannelState();
// Stub side: the kill request is the mere existence of the kill mutex.
bool StubKillMutexExists();

std::wstring StubFolder();  // the installer's own folder, with a trailing backslash
bool StubExists();

// Field access: a field holds at most 259 characters and its terminator.
std::wstring ReadJobText(const wchar_t* field);
// False (nothing written) when the text does not fit.
bool WriteJobText(wchar_t* field, std::wstring_view text);
// Cuts a text that does not fit (the stub's result fields).
void WriteJobTextCut(wchar_t* field, std::wstring_view text);

// The command and the import as stub jobs.
DWORD RunItemCommand64(const std::wstring& root, const std::wstring& folder, const std::wstring& command,
                       uint32_t killWait);
void ImportRegFile64(const std::wstring& root, const std::wstring& folder, const std::wstring& file);
