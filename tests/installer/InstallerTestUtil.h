#pragma once
// Real Zelvar.exe processes in folders of their own, seen from outside: a
// distribution folder per case (the program, the stub, the default skin and a
// small configuration set), the process, and its windows.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Str.h"
#include "base/TextFile.h"

namespace insttest {

inline std::wstring ProgramDir() { return base::ExtractFilePath(base::ModuleFileName()); }
// build/dist, where the build assembles the shipped programs.
inline std::wstring DistDir() { return ProgramDir() + L"..\\..\\dist\\"; }

inline void CopyTree(const std::wstring& from, const std::wstring& to) {
  base::ForceDirectories(to);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((from + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = fd.cFileName;
    if (name == L"." || name == L"..") continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      CopyTree(from + name + L"\\", to + name + L"\\");
    } else {
      CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE);
    }
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

// A configuration set that starts an interactive run on the welcome page.
inline const wchar_t* const SmallConfig =
    L"[Common_Info]\r\nVer=2.1\r\n"
    L"[Setup]\r\nRootInstallDir=|%SELF%\r\nEnableWelcomeDlg=1\r\nDefaultTimer=0\r\nEnableCloseMsg=0\r\n"
    L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nGroup1=Tools\r\n";

struct TDistOptions {
  bool withStub = true;
  std::wstring config = SmallConfig;
};

// A fresh distribution folder below the test program; returns it with a backslash.
inline std::wstring MakeDist(const std::wstring& name, const TDistOptions& opt = {}) {
  std::wstring dir = ProgramDir() + L"cases\\" + name + L"\\";
  base::ForceDirectories(dir);
  DeleteFileW((dir + L"Halvik.exe").c_str());
  CopyFileW((DistDir() + L"Zelvar.exe").c_str(), (dir + L"Zelvar.exe").c_str(), FALSE);
  if (opt.withStub) CopyFileW((DistDir() + L"Halvik.exe").c_str(), (dir + L"Halvik.exe").c_str(), FALSE);
  CopyFileW((DistDir() + L"SkinEd.templ").c_str(), (dir + L"SkinEd.templ").c_str(), FALSE);
  CopyTree(DistDir() + L"skin\\", dir + L"skin\\");
  base::WriteTextFile(dir + L"ZELVAR.INI", opt.config, base::TTextEncoding::Ansi);
  return dir;
}

// One installer process; ended at the end of the test when it still runs.
struct TZelvar {
  PROCESS_INFORMATION pi{};
  bool ok = false;
  // cwd: the current folder of the process; the distribution folder when empty.
  TZelvar(const std::wstring& dir, const std::wstring& args, const std::wstring& cwd = {}) {
    std::wstring cmd = L"\"" + dir + L"Zelvar.exe\" " + args + L" /logfile:\"" + dir + L"install.log\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        (cwd.empty() ? dir : cwd).c_str(), &si, &pi);
  }
  TZelvar(const TZelvar&) = delete;
  TZelvar& operator=(const TZelvar&) = delete;
  ~TZelvar() {
    if (!ok) return;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(pi.hProcess, 99);
      WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  DWORD Pid() const { return pi.dwProcessId; }
  bool Running() const { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; }
  // 1000 when the process did not end in time.
  DWORD ExitCode(DWORD timeoutMs = 15000) {
    if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return 1000;
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
  }
};

struct TWindowFind {
  DWORD pid;
  bool wantCaption;  // a dialog box (with caption) or the borderless main window
  HWND found;
};

inline BOOL CALLBACK MatchZelvarWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TWindowFind*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || !IsWindowVisible(w) || dlgtest::ClassOf(w) != L"ZelvarForm") return TRUE;
  bool caption = (GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  if (caption != s->wantCaption) return TRUE;
  s->found = w;
  return FALSE;
}

inline HWND FindZelvarWindow(DWORD pid, bool dialog) {
  TWindowFind s{pid, dialog, nullptr};
  EnumWindows(MatchZelvarWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

inline HWND WaitZelvarWindow(DWORD pid, bool dialog, DWORD timeoutMs = 15000) {
  DWORD start = GetTickCount();
  do {
    if (HWND w = FindZelvarWindow(pid, dialog)) return w;
    Sleep(20);
  } while (GetTickCount() - start < timeoutMs);
  return nullptr;
}

inline HWND WaitMainWindow(DWORD pid) { return WaitZelvarWindow(pid, false); }
inline HWND WaitDialog(DWORD pid) { return WaitZelvarWindow(pid, true); }

// The message text of a message dialog: its static controls, joined.
inline std::wstring DialogText(HWND dlg) {
  std::wstring all;
  for (const auto& c : dlgtest::ChildrenOf(dlg)) {
    if (_wcsicmp(c.className.c_str(), L"Static") == 0 || _wcsicmp(c.className.c_str(), L"Edit") == 0) {
      if (!all.empty()) all += L"\n";
      all += c.text;
    }
  }
  return all;
}

// Presses the dialog's only button and waits until the window is gone.
inline bool ConfirmDialog(HWND dlg) {
  auto kids = dlgtest::ChildrenOf(dlg);
  auto buttons = dlgtest::Buttons(kids);
  if (buttons.size() != 1) return false;
  PostMessageW(buttons[0]->wnd, BM_CLICK, 0, 0);
  for (int i = 0; i < 500 && IsWindow(dlg) && IsWindowVisible(dlg); ++i) Sleep(10);
  return !IsWindow(dlg) || !IsWindowVisible(dlg);
}

inline RECT WindowRect(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  return r;
}

// The window as it stands on the screen, 32 bits a pixel.
inline std::string ScreenBits(HWND wnd, int width, int height) {
  RECT r = WindowRect(wnd);
  base::TWindowDC screen;
  base::TMemoryDC mem(screen.get());
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  base::TBitmapHandle bmp(CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bmp) return {};
  base::TSelectObject sel(mem.get(), bmp.get());
  BitBlt(mem.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
  GdiFlush();
  return std::string(static_cast<const char*>(bits), static_cast<size_t>(width) * height * 4);
}

// The box around the pixels where two pictures of the window differ (empty
// when none does).
inline RECT ChangedBox(const std::string& a, const std::string& b, int width, int height) {
  RECT box{width, height, 0, 0};
  if (a.size() != b.size() || a.size() < static_cast<size_t>(width) * height * 4)
    return RECT{0, 0, width, height};
  const uint32_t* pa = reinterpret_cast<const uint32_t*>(a.data());
  const uint32_t* pb = reinterpret_cast<const uint32_t*>(b.data());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pa[y * width + x] != pb[y * width + x]) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  if (box.right == 0) return RECT{};
  return box;
}

// Whether the window's picture changes within timeoutMs above its lowest
// seventh, where the stage panel's spinner never rests.
inline bool PageChanges(HWND wnd, DWORD timeoutMs) {
  RECT r = WindowRect(wnd);
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::string before = ScreenBits(wnd, width, height);
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    Sleep(100);
    std::string now = ScreenBits(wnd, width, height);
    RECT box = ChangedBox(before, now, width, height);
    if (!IsRectEmpty(&box) && box.top < height * 6 / 7) return true;
    before.swap(now);
  }
  return false;
}

inline void Shot(HWND w, const std::wstring& name) {
  dlgtest::SaveScreenshot(w, ProgramDir() + L"shots\\" + name + L".bmp");
}

#ifdef ZELVAR_DEMO_DIR_UNIX
// The demo distribution of examples/, as a Windows path with a trailing backslash.
inline std::wstring DemoSource() {
  std::wstring r = L"Z:" + base::Utf8ToWide(ZELVAR_DEMO_DIR_UNIX) + L"\\";
  for (auto& c : r)
    if (c == L'/') c = L'\\';
  return r;
}
#endif

// The open dialog of the process: the path typed into its name box, confirmed.
inline bool OpenThroughDialog(DWORD pid, const std::wstring& path) {
  HWND dlg = dlgtest::WaitForWindow(pid, 0, L"#32770");
  if (!dlg) return false;
  Sleep(200);
  // The file name box: an edit inside the name combo box (Wine) or a plain edit.
  HWND name = GetDlgItem(dlg, 0x480);
  for (const auto& c : dlgtest::ChildrenOf(dlg))
    if (!name && c.className == L"Edit" && GetDlgCtrlID(c.wnd) == 0x47C) name = c.wnd;
  if (!name) return false;
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageW(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
  for (int i = 0; i < 500 && IsWindow(dlg); ++i) Sleep(10);
  return !IsWindow(dlg);
}

inline bool WaitCaption(HWND w, const std::wstring& caption) {
  for (int i = 0; i < 500; ++i) {
    if (dlgtest::TextOf(w) == caption) return true;
    Sleep(10);
  }
  return false;
}

}  // namespace insttest
