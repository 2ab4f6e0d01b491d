#pragma once
// Drives a dialog from outside, as a user would: finds its window, reads
// its texts and styles, presses keys and takes a screenshot. Only plain
// Win32 calls, so it works across threads and processes alike.
#include <windows.h>

#include <string>
#include <vector>

#include "base/Files.h"

namespace dlgtest {

struct ChildWindow {
  HWND wnd;
  std::wstring className;
  std::wstring text;
  RECT rect;  // in screen coordinates
  LONG style;
};

inline std::wstring ClassOf(HWND w) {
  wchar_t buf[128] = {};
  GetClassNameW(w, buf, 127);
  return buf;
}

inline std::wstring TextOf(HWND w) {
  int n = static_cast<int>(SendMessageW(w, WM_GETTEXTLENGTH, 0, 0));
  std::wstring s(n + 1, L'\0');
  SendMessageW(w, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(s.data()));
  s.resize(n);
  return s;
}

// The first visible top-level window of the process (or of the thread, when
// threadId is not 0) with the class, waiting up to timeoutMs.
struct WindowSearch {
  DWORD pid, tid;
  const wchar_t* cls;
  HWND found;
};

inline BOOL CALLBACK MatchWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<WindowSearch*>(p);
  DWORD pid = 0;
  DWORD tid = GetWindowThreadProcessId(w, &pid);
  if (pid != s->pid || (s->tid && tid != s->tid) || !IsWindowVisible(w)) return TRUE;
  if (ClassOf(w) != s->cls) return TRUE;
  s->found = w;
  return FALSE;
}

inline HWND WaitForWindow(DWORD processId, DWORD threadId, const wchar_t* className,
                          DWORD timeoutMs = 10000) {
  WindowSearch s{processId, threadId, className, nullptr};
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    Sleep(20);
  }
  return nullptr;
}

inline BOOL CALLBACK CollectChild(HWND w, LPARAM p) {
  ChildWindow c{w, ClassOf(w), TextOf(w), {}, GetWindowLongW(w, GWL_STYLE)};
  GetWindowRect(w, &c.rect);
  reinterpret_cast<std::vector<ChildWindow>*>(p)->push_back(c);
  return TRUE;
}

// In z-order of each parent, parents before their children.
inline std::vector<ChildWindow> ChildrenOf(HWND parent) {
  std::vector<ChildWindow> out;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

// The visible ones only, without entering a hidden window. Every question
// about a window of another process is a round trip to its thread or to the
// Wine server: a form with hundreds of controls on hidden pages would pay it
// for every one of them.
inline void CollectVisible(HWND parent, std::vector<ChildWindow>& out) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    LONG style = GetWindowLongW(w, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    ChildWindow c{w, ClassOf(w), TextOf(w), {}, style};
    GetWindowRect(w, &c.rect);
    out.push_back(c);
    CollectVisible(w, out);
  }
}

inline std::vector<ChildWindow> VisibleChildrenOf(HWND parent) {
  std::vector<ChildWindow> out;
  CollectVisible(parent, out);
  return out;
}

inline const ChildWindow* FindChild(const std::vector<ChildWindow>& all, const wchar_t* cls,
                                    const std::wstring& text) {
  for (const auto& c : all)
    if (_wcsicmp(c.className.c_str(), cls) == 0 && c.text == text) return &c;
  return nullptr;
}

inline std::vector<const ChildWindow*> Buttons(const std::vector<ChildWindow>& all) {
  std::vector<const ChildWindow*> out;
  for (const auto& c : all)
    if (_wcsicmp(c.className.c_str(), L"Button") == 0) out.push_back(&c);
  return out;
}

// The pointers point into the list: it must outlive them.
std::vector<const ChildWindow*> Buttons(std::vector<ChildWindow>&&) = delete;

inline bool IsDefaultButton(const ChildWindow& c) { return (c.style & 0x0F) == BS_DEFPUSHBUTTON; }

inline LONG FontHeight(HWND w) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
  LOGFONTW lf = {};
  if (!f || !GetObjectW(f, sizeof(lf), &lf)) return 0;
  return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

inline HWND FocusOf(DWORD threadId) {
  GUITHREADINFO gi = {};
  gi.cbSize = sizeof(gi);
  return GetGUIThreadInfo(threadId, &gi) ? gi.hwndFocus : nullptr;
}

// The window with the focus in the thread once its window is active again:
// a window of another test program on the same desktop may have taken the
// activation for a moment.
inline HWND WaitForFocus(DWORD threadId, HWND window, DWORD timeoutMs = 2000) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND f = FocusOf(threadId);
    if (f || GetTickCount() - start > timeoutMs) return f;
    SetForegroundWindow(window);
    Sleep(50);
  }
}

// A key press as the keyboard delivers it: to the window with the focus.
inline void PressKey(DWORD threadId, HWND fallback, WORD vk) {
  HWND target = FocusOf(threadId);
  if (!target) target = fallback;
  PostMessageW(target, WM_KEYDOWN, vk, 1);
  PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

// The close box of the title bar.
inline void CloseFromTitleBar(HWND dlg) { PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); }

// A pixel of the client area as the window paints it (WM_PRINTCLIENT).
inline COLORREF ClientPixel(HWND w, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, x + 1, y + 1);
  HGDIOBJ old = SelectObject(mem, bmp);
  SendMessageW(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
  COLORREF c = GetPixel(mem, x, y);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return c;
}

// The window as it looks on the screen, into a 24-bit BMP file; without
// redraw, as it stands (with what was drawn over it outside its painting).
inline bool SaveScreenshot(HWND w, const std::wstring& file, bool redraw = true) {
  RECT r;
  GetWindowRect(w, &r);
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;  // bottom-up, as BMP files hold it
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  // Wine's PrintWindow leaves out the child windows: copy the screen, once
  // every part of the window has painted.
  if (redraw) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(200);
  }
  BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
  fh.bfSize = fh.bfOffBits + stride * height;
  bool ok = false;
  base::ForceDirectories(base::ExtractFileDir(file));
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    DWORD n;
    ok = WriteFile(h, &fh, sizeof(fh), &n, nullptr) &&
         WriteFile(h, &bi.bmiHeader, sizeof(bi.bmiHeader), &n, nullptr) &&
         WriteFile(h, bits, stride * height, &n, nullptr);
    CloseHandle(h);
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace dlgtest
