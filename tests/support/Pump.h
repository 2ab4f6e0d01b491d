#pragma once
// The test thread's own windows kept alive while a test waits on them.
#include <windows.h>

#include <functional>

#include "ui/Application.h"

namespace testutil {

// Handles the waiting messages rounds times, resting restMs after each
// round so that Wine's display side delivers what a round caused.
inline void Pump(int rounds = 5, DWORD restMs = 0) {
  for (int i = 0; i < rounds; ++i) {
    ui::Application.ProcessMessages();
    if (restMs) Sleep(restMs);
  }
}

// Handles messages until cond holds or timeoutMs pass; answers whether it
// held.
inline bool PumpUntil(const std::function<bool()>& cond, DWORD timeoutMs = 10000) {
  DWORD start = GetTickCount();
  while (!cond()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Pump(1, 5);
  }
  return true;
}

}  // namespace testutil
