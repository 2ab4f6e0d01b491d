#pragma once
// Waiting on a condition (a window shown, a text present, a file written),
// never for a fixed time.
#include <windows.h>

#include <functional>

namespace testutil {

// Asks cond every stepMs until it holds or timeoutMs pass; answers whether
// it held. For what another thread or process does: no messages handled.
inline bool WaitFor(const std::function<bool()>& cond, DWORD timeoutMs = 10000, DWORD stepMs = 20) {
  DWORD start = GetTickCount();
  while (!cond()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(stepMs);
  }
  return true;
}

}  // namespace testutil
