#include "engine/WaitPump.h"

#include <shellapi.h>

#include "engine/GlobalConst.h"

namespace {

void PumpOwnQueue() {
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

bool EnterDown() { return (GetAsyncKeyState(VK_RETURN) & 0x8000) != 0; }

}  // namespace

HWND AppWindowHandle = nullptr;

void SetProcessMessagesHook(TProcessMessagesHook hook) { ProcessMessagesHook = hook ? hook : PumpOwnQueue; }
void SetTerminatedHook(TTerminatedHook hook) { TerminatedHook = hook ? hook : NeverTerminated; }

void ProcessMessages() { ProcessMessagesHook(); }
bool AppTerminated() { return TerminatedHook(); }
uint64_t TickCount64() { return GetTickCount64(); }

bool WaitTurn(HANDLE handle) {
  ProcessMessages();
  DWORD n = handle ? 1 : 0;
  DWORD r = MsgWaitForMultipleObjects(n, handle ? &handle : nullptr, FALSE, TurnMs, QS_ALLINPUT);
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
                  bool hidden, HWND owner, HANDLE& process, DWORD& error, INT_PTR* shellResult) {
  process = nullptr;
  error = 0;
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
  process = sei.hProcess;
  return true;
}

void ResetWaitPumpState() {
  SetProcessMessagesHook(nullptr);
  SetTerminatedHook(nullptr);
  AppWindowHandle = nullptr;
}
