#pragma once
// The native runners of an installation: one command line or one registry
// import, started, waited for with the windows alive, limited in time,
// stoppable by a skip, logged and counted.
#include <windows.h>

#include <cstdint>
#include <string>

#include "base/Handle.h"
#include "engine/StubInterfaceCommand.h"

// root is the installation root (RootInstallDir, which the routine reads
// itself); killWait is the time limit in seconds, 0 for none.
DWORD RunItemCommand(const std::wstring& root, const std::wstring& folder, const std::wstring& command,
                     uint32_t killWait);
void ImportRegFile(const std::wstring& root, const std::wstring& folder, const std::wstring& file);

// Starts the prepared program without waiting for it; a start that fails is
// logged and counted as the runners do. process may be null when the caller
// does not keep it; shellResult receives the shell's result if given.
bool StartPreparedRun(const TPreparedRun& run, HWND owner, base::THandle* process,
                      INT_PTR* shellResult = nullptr);

// The skip request of the windows: ends the running program, or asks the stub to.
void KillRunningProcess();

// A program's own steps go through the stub when it is marked to run natively
// on 64-bit Windows, else they run here.
DWORD RunItemCommandAs(bool native64, const std::wstring& root, const std::wstring& folder,
                       const std::wstring& command, uint32_t killWait);
void ImportRegFileAs(bool native64, const std::wstring& root, const std::wstring& folder,
                     const std::wstring& file);
