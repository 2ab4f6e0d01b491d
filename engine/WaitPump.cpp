#include "engine/WaitPump.h"

#include <shellapi.h>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/GlobalConst.h"

namespace {

// The stub loads the window library only for a message box or the shell. A
// process that has not loaded it has no message queue: nothing to pump and no
// input to wake for, so a kernel wait serves and keeps the library unloaded.
bool HasWindowLibrary() { return GetModuleHandleW(L"user32.dll") != nullptr; }

void PumpOwnQueue() {
  if (!HasWindowLibrary()) return;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool NeverTerminated() { return false; }

TProcessMessagesHook ProcessMessagesHook = PumpOwnQueue;
TTerminatedHook TerminatedHook = NeverTerminated;

constexpr DWORD TurnMs = 10;
// How long a terminated program may take to go away before we stop waiting.
constexpr DWORD EndGraceMs = 5000;

// Up to one turn on the handle (may be null), waking for input too where
// there can be any.
DWORD WaitOne(HANDLE handle) {
  if (HasWindowLibrary())
    return MsgWaitForMultipleObjects(handle ? 1 : 0, handle ? &handle : nullptr, FALSE, TurnMs, QS_ALLINPUT);
  if (handle) return WaitForSingleObject(handle, TurnMs);
  Sleep(TurnMs);
  return WAIT_TIMEOUT;
}

bool EnterDown() { return (GetAsyncKeyState(VK_RETURN) & 0x8000) != 0; }

// A drive path (C:\...) or a network path: the shell would search for anything else.
bool IsFullPath(const std::wstring& path) {
  return (path.size() > 2 && path[1] == L':' && path[2] == L'\\') || path.rfind(L"\\\\", 0) == 0;
}

// The shell opens a program file with CreateProcess and this command line and
// window state; doing the same here spares a process that starts programs the
// shell's libraries (the window library among them), a third of the stub's
// start-up. Anything but a program file given by its full path, and any start
// that fails, is left to the shell, so its answer and its error codes stand.
bool StartExecutable(const std::wstring& program, const std::wstring& params, const std::wstring& folder,
                     bool hidden, base::THandle& process) {
  if (!IsFullPath(program) || !base::SameText(base::ExtractFileExt(program), L".exe")) return false;
  std::wstring line = L"\"" + program + L"\"";
  if (!params.empty()) line += L" " + params;
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = hidden ? SW_HIDE : SW_SHOW;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &si, &pi))
    return false;
  base::THandle thread(pi.hThread);
  process.reset(pi.hProcess);
  return true;
}

}  // namespace

HWND AppWindowHandle = nullptr;

void SetProcessMessagesHook(TProcessMessagesHook hook) { ProcessMessagesHook = hook ? hook : PumpOwnQueue; }
void SetTerminatedHook(TTerminatedHook hook) { TerminatedHook = hook ? hook : NeverTerminated; }

void ProcessMessages() { ProcessMessagesHook(); }
bool AppTerminated() { return TerminatedHook(); }
uint64_t TickCount64() { return GetTickCount64(); }

bool WaitTurn(HANDLE handle) {
  ProcessMessages();
  DWORD r = WaitOne(handle);
  if (handle && r == WAIT_OBJECT_0) return true;
  if (r == WAIT_FAILED) Sleep(TurnMs);  // never spin on a bad handle
  return false;
}

uint64_t InstallDelay(int64_t ms) {
  uint64_t start = TickCount64();
  uint64_t now = start;
  while (ms > 0 && now - start < (uint64_t)ms && !SkipRequested) {
    WaitTurn(nullptr);
    now = TickCount64();
  }
  return now;
}

void WaitDelayOrEnter(int64_t ms) {
  uint64_t start = TickCount64();
  while (ms > 0 && TickCount64() - start < (uint64_t)ms && !SkipRequested && !InstallCancelled) {
    if (EnterDown()) break;
    WaitTurn(nullptr);
  }
  // A held Enter would otherwise press the next button too.
  while (EnterDown() && !SkipRequested && !InstallCancelled) WaitTurn(nullptr);
}

void EndProgram(HANDLE process) {
  if (!process) return;
  TerminateProcess(process, 0);
  WaitForSingleObject(process, EndGraceMs);
}

TWaitEnd WaitForProgram(HANDLE process, uint32_t killWaitSec, bool (*stop)(), DWORD& exitCode) {
  const uint64_t limitMs = (uint64_t)killWaitSec * 1000;
  const uint64_t start = TickCount64();
  TWaitEnd end = TWaitEnd::Ended;
  for (;;) {
    if (WaitTurn(process)) break;
    if (limitMs > 0 && (TickCount64() - start >= limitMs || AppTerminated())) {
      EndProgram(process);
      end = TWaitEnd::TimedOut;
      break;
    }
    if (stop && stop()) {
      EndProgram(process);
      end = TWaitEnd::Stopped;
      break;
    }
    if (AppTerminated()) {
      end = TWaitEnd::Terminating;
      break;
    }
  }
  exitCode = 0;
  DWORD code = 0;
  if (GetExitCodeProcess(process, &code) && WaitForSingleObject(process, 0) == WAIT_OBJECT_0) exitCode = code;
  return end;
}

SHELLEXECUTEINFOW ShellRequest(const wchar_t* verb, const std::wstring& file, const std::wstring& params,
                               const std::wstring& folder, int show, HWND owner) {
  SHELLEXECUTEINFOW sei = {};
  sei.cbSize = sizeof(sei);
  sei.hwnd = owner;
  sei.lpVerb = verb;
  sei.lpFile = file.c_str();
  sei.lpParameters = params.empty() ? nullptr : params.c_str();
  sei.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  sei.nShow = show;
  return sei;
}

bool StartProgram(const std::wstring& program, const std::wstring& params, const std::wstring& folder,
                  bool hidden, HWND owner, base::THandle& process, DWORD& error, INT_PTR* shellResult) {
  process.reset();
  error = 0;
  if (StartExecutable(program, params, folder, hidden, process)) {
    if (shellResult) *shellResult = 42;  // what the shell answers for a started program
    return true;
  }
  SHELLEXECUTEINFOW sei = ShellRequest(L"open", program, params, folder, hidden ? SW_HIDE : SW_SHOW, owner);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  bool started = ShellExecuteExW(&sei);
  if (shellResult) *shellResult = (INT_PTR)sei.hInstApp;
  if (!started) {
    error = GetLastError();
    // Without a last error the shell's own small code is the best we have.
    if (error == 0) {
      INT_PTR se = (INT_PTR)sei.hInstApp;
      error = (se > 0 && se <= 32) ? (DWORD)se : ERROR_GEN_FAILURE;
    }
    return false;
  }
  process.reset(sei.hProcess);
  return true;
}

void ResetWaitPumpState() {
  SetProcessMessagesHook(nullptr);
  SetTerminatedHook(nullptr);
  AppWindowHandle = nullptr;
}
