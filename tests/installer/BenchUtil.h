#pragma once
// What the benchmarks that time the real Zelvar.exe share: a clock, a
// distribution folder with the shipped programs, and the checks that tell a
// page is shown and painted.
#include <windows.h>

// psapi.h needs the Windows types first.
#include <psapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstallerTestUtil.h"

namespace benchutil {

// Seconds on the performance counter.
inline double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)freq.QuadPart;
}

// The shipped programs and skin in a distribution folder.
inline bool CopyPrograms(const std::wstring& dir) {
  using insttest::DistDir;
  base::ForceDirectories(dir);
  if (!CopyFileW((DistDir() + L"Zelvar.exe").c_str(), (dir + L"Zelvar.exe").c_str(), FALSE) ||
      !CopyFileW((DistDir() + L"Halvik.exe").c_str(), (dir + L"Halvik.exe").c_str(), FALSE))
    return false;
  insttest::CopyTree(DistDir() + L"skin\\", dir + L"skin\\");
  return true;
}

// The visible child window of the class (and text, when given).
inline const dlgtest::ChildWindow* VisibleChild(const std::vector<dlgtest::ChildWindow>& kids,
                                                const wchar_t* cls, const wchar_t* text = nullptr) {
  for (const auto& c : kids)
    if (_wcsicmp(c.className.c_str(), cls) == 0 && IsWindowVisible(c.wnd) && (!text || c.text == text))
      return &c;
  return nullptr;
}

// Neither the window nor any of its shown children has a part left to paint.
inline bool NothingLeftToPaint(HWND wnd) {
  if (GetUpdateRect(wnd, nullptr, FALSE)) return false;
  for (const auto& c : dlgtest::ChildrenOf(wnd))
    if (IsWindowVisible(c.wnd) && GetUpdateRect(c.wnd, nullptr, FALSE)) return false;
  return true;
}

// The median of the figures (0 for none).
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The process's peak working set in MB (0 when it cannot be read).
inline double PeakWorkingSetMb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof(pmc);
  return GetProcessMemoryInfo(process, &pmc, sizeof(pmc)) ? (double)pmc.PeakWorkingSetSize / (1024.0 * 1024.0)
                                                          : 0;
}

// Ends the timed process and lets go of its handles.
inline void EndProcess(PROCESS_INFORMATION& pi) {
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace benchutil
