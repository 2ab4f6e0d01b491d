#include "engine/LogEngine.h"

#include <vector>

#include "base/Files.h"
#include "base/Handle.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/SkinTexts.h"

std::wstring LogFileName;
bool LogActive = false;

namespace {

CRITICAL_SECTION LogLock;
// Tells whether LogLock exists. LogStop deletes the lock, so a later LogStart has to create it
// again.
bool LogLockReady = false;

// Another process (an editor, a viewer of the log) may hold the file for a
// moment; a line waits this long for it before it is given up.
constexpr DWORD LogRetryMs = 100;
constexpr DWORD LogRetryStepMs = 10;

struct TLogLockGuard {
  TLogLockGuard() { EnterCriticalSection(&LogLock); }
  ~TLogLockGuard() { LeaveCriticalSection(&LogLock); }
  TLogLockGuard(const TLogLockGuard&) = delete;
  TLogLockGuard& operator=(const TLogLockGuard&) = delete;
};

// Warnings and errors from before the first log starts (a set's icon library
// is read before the log is opened), kept for it; a run without a log keeps a few.
std::vector<std::wstring> EarlyLines;
bool LogEverStarted = false;
constexpr size_t MaxEarlyLines = 100;

bool IsBusyError(DWORD e) { return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION; }

// Opens the file with no sharing. A busy file is tried again after each 10 ms sleep until 100 ms
// have been waited, eleven attempts in all; another error returns the empty handle at once.
base::THandle OpenLogFile() {
  DWORD waited = 0;
  for (;;) {
    base::THandle h(CreateFileW(LogFileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h || !IsBusyError(GetLastError()) || waited >= LogRetryMs) return h;
    Sleep(LogRetryStepMs);
    waited += LogRetryStepMs;
  }
}

// " label date time ", framed with "*" to 80 columns.
std::wstring TimeBanner(const std::wstring& label) {
  return MakeBannerLine(L" " + label + L" " + NowDateText() + L" " + NowTimeText() + L" ", L'*', 3, 80);
}

bool StartSequence(const std::wstring& title, bool newLog) {
  if (newLog && base::FileExists(LogFileName) && !DeleteFileW(LogFileName.c_str())) return false;
  // Also true for a continued log whose file has vanished, which then gets its folder and title
  // like a new one.
  if (!base::FileExists(LogFileName)) {
    std::wstring dir = base::ExtractFileDir(LogFileName);
    if (!dir.empty() && !base::DirectoryExists(dir) && !base::ForceDirectories(dir)) return false;
    if (!WriteLogLine(title) || !WriteLogLine(L"")) return false;
  }
  return WriteLogLine(TimeBanner(newLog ? LogStartedAtMsg : LogReStartedAtMsg)) && WriteLogLine(L"");
}

}  // namespace

// The test matters because a negative count would turn into a huge unsigned length.
std::wstring RepeatChar(wchar_t c, int count) { return count > 0 ? std::wstring(count, c) : std::wstring(); }

std::wstring MakeBannerLine(std::wstring_view text, wchar_t fill, int lead, int width) {
  std::wstring r = RepeatChar(fill, lead);
  r += text;
  // The size includes the lead. A lead of 3 and a text of 6 characters leave 71 to reach 80; a
  // longer text gives a negative count and is kept whole.
  return r + RepeatChar(fill, width - (int)r.size());
}

// Takes no lock itself; LogStart, LogWrite and LogStop hold it around their calls.
bool WriteLogLine(std::wstring_view text) {
  if (LogFileName.empty()) return false;
  base::THandle h = OpenLogFile();
  if (!h) return false;
  std::wstring line(text);
  line += L"\r\n";
  // WriteFile counts bytes: "ab" with CR LF is four characters, so 8 bytes.
  const DWORD bytes = (DWORD)(line.size() * sizeof(wchar_t));
  DWORD written = 0;
  return SetFilePointer(h.get(), 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
         WriteFile(h.get(), line.data(), bytes, &written, nullptr) && written == bytes;
}

void LogStart(const std::wstring& fileName, const std::wstring& title, bool newLog) {
  if (!LogLockReady) {
    InitializeCriticalSection(&LogLock);
    LogLockReady = true;
  }
  LogActive = false;
  LogFileName = fileName;
  if (fileName.empty()) return;
  TLogLockGuard lock;
  LogActive = StartSequence(title, newLog);
  if (!LogActive) return;
  LogEverStarted = true;
  for (const std::wstring& line : EarlyLines) WriteLogLine(line);
  EarlyLines.clear();
}

void LogWrite(std::wstring_view text) {
  if (!LogActive || !LogLockReady) return;
  TLogLockGuard lock;
  WriteLogLine(text);
}

namespace {

// A warning or error before the first log starts waits for it.
void LogWriteOrKeep(std::wstring_view text) {
  if (!LogActive && !LogEverStarted && EarlyLines.size() < MaxEarlyLines)
    EarlyLines.emplace_back(text);
  else
    LogWrite(text);
}

}  // namespace

void LogStop(bool endBanner) {
  if (LogActive && LogLockReady) {
    TLogLockGuard lock;
    if (endBanner) {
      WriteLogLine(L"");
      WriteLogLine(TimeBanner(LogEndAtMsg));
      WriteLogLine(L"EOF");
    }
    // Cleared while the lock is held. The guard's scope ends before DeleteCriticalSection below,
    // since a section must not be deleted while owned.
    LogActive = false;
  }
  if (LogLockReady) {
    DeleteCriticalSection(&LogLock);
    LogLockReady = false;
  }
}

void LogLine(std::wstring_view text) { LogWrite(text); }

void LogDetail(std::wstring_view text) { LogWrite(L"  " + std::wstring(text)); }

void LogWarning(std::wstring_view text) {
  ++WarningCount;
  LogWriteOrKeep(L"  " + WarningLMsg + L" " + std::wstring(text));
}

void LogErrorCode(DWORD code) {
  ++ErrorCount;
  LogWriteOrKeep(L"  " + ErrorLMsg + L" " + LineBreaksToSpaces(SystemErrorText(code)));
}

void LogError(std::wstring_view text) {
  ++ErrorCount;
  LogWriteOrKeep(L"  " + ErrorLMsg + L" " + std::wstring(text));
}

void LogBanner(std::wstring_view label) {
  LogWrite(MakeBannerLine(L" " + std::wstring(label) + L" ", L'*', 3, 80));
}

void ResetLogState() {
  LogStop(false);
  LogFileName.clear();
  EarlyLines.clear();
  LogEverStarted = false;
}
