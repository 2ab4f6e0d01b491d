#pragma once
// What the benchmarks that time the real Zelvar.exe share: a clock, a
// distribution folder with the shipped programs, and the checks that tell a
// page is shown and painted.
#include <windows.h>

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

}  // namespace benchutil
