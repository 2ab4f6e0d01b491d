#pragma once
// The one wait of the engine: every long wait (a program, the stub, a pause)
// turns here, keeping the windows alive between 10 ms turns. A windowed
// program plugs its own message processing in; a program without windows
// pumps its own thread's queue.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "base/Handle.h"

using TProcessMessagesHook = void (*)();
using TTerminatedHook = bool (*)();

// nullptr restores the built-in hooks (pump the thread's queue; never terminating).
void SetProcessMessagesHook(TProcessMessagesHook hook);
void SetTerminatedHook(TTerminatedHook hook);
// The own pump, no terminating application, no application window.
void ResetWaitPumpState();

// Owner of the windows of started programs (the application window); may be null.
extern HWND AppWindowHandle;

void ProcessMessages();
bool AppTerminated();
// A tick count that does not wrap after 49.7 days.
uint64_t TickCount64();

// One turn of a wait: pending messages are handled, then up to 10 ms pass;
// the turn ends early when the handle (may be null) is signalled or input arrives.
// True when the handle is signalled.
bool WaitTurn(HANDLE handle);

// Pauses ms milliseconds (a negative or zero pause returns at once), ending
// early on a skip. Answers the tick count at the end.
uint64_t InstallDelay(int64_t ms);
// The same, also ended by the Enter key or a cancel; after an Enter it waits
// until the key is released.
void WaitDelayOrEnter(int64_t ms);

enum class TWaitEnd {
  Ended,        // the program ended by itself
  TimedOut,     // the time limit passed; the program was terminated
  Stopped,      // the stop check answered true; the program was terminated
  Terminating,  // the application is terminating; the program is left running
};

// Waits for a started program. killWaitSec 0 means no time limit; stop (may be
// null) is asked every turn. With a time limit, a terminating application also
// ends the program as a time-out. exitCode is 0 when the program did not end.
TWaitEnd WaitForProgram(HANDLE process, uint32_t killWaitSec, bool (*stop)(), DWORD& exitCode);

// Terminates a program with exit code 0 and waits a bounded time for its end.
void EndProgram(HANDLE process);

// A request for ShellExecuteEx (empty texts pass as none); the strings must
// outlive the call.
SHELLEXECUTEINFOW ShellRequest(const wchar_t* verb, const std::wstring& file, const std::wstring& params,
                               const std::wstring& folder, int show, HWND owner);

// Starts a program with the shell's "open" verb and keeps its handle (none
// when the shell handed the file to a program that was running already).
// On failure answers false with the last error in error (never 0). The
// shell's own result (above 32 when it started) goes to shellResult if given.
bool StartProgram(const std::wstring& program, const std::wstring& params, const std::wstring& folder,
                  bool hidden, HWND owner, base::THandle& process, DWORD& error,
                  INT_PTR* shellResult = nullptr);
