#pragma once
// Shared pieces of the control tests: a scratch folder beside the program,
// a recording sound device, and a window run on a thread of its own while
// the test thread looks at it and clicks as a user would.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../skin/DialogDriver.h"
#include "ControlsTestUtil.h"
#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "controls/CommonCtrl.h"
#include "engine/SkinLoader.h"
#include "ui/Bitmap.h"

namespace ctltest {

inline std::wstring ProgramDir() { return base::ExtractFilePath(base::ModuleFileName()); }

// A fresh folder for one test's files.
inline std::wstring ScratchDir(const std::wstring& name) {
  std::wstring dir = ProgramDir() + L"scratch\\" + name + L"\\";
  base::ForceDirectories(dir);
  return dir;
}

inline std::wstring WriteBytes(const std::wstring& dir, const std::wstring& name, const std::string& bytes) {
  std::wstring path = dir + name;
  base::WriteFileBytesAtomic(path, bytes);
  return path;
}

inline std::wstring SkinFile(const char* name) {
  std::wstring p = L"Z:" + base::Utf8ToWide(ZELVAR_SOURCE_DIR "/skin/") + base::Utf8ToWide(name);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

inline std::wstring ShotFile(const std::wstring& name) {
  std::wstring dir = ProgramDir() + L"shots\\";
  base::ForceDirectories(dir);
  return dir + name + L".bmp";
}

// The recording sound device, with the skin's sound switch on.
struct SoundLog : controlstest::TSoundLog {
  SoundLog() { InterfacePlaySound = true; }
  static std::vector<std::wstring>& Played() { return played; }
};

// The window layer keeps to one thread: the test's own thread runs the
// windows (gui, which may block in a modal loop) while a driver thread waits
// for a visible top-level window of the class there and looks at it and
// clicks as a user would. A window still open when the driver is done gets
// closed.
class Driven {
 public:
  using TDriver = std::function<void(Driven& d, HWND wnd)>;
  static void Run(const std::function<void()>& gui, const wchar_t* windowClass, const TDriver& driver,
                  DWORD timeoutMs = 10000) {
    Driven d;
    d.guiThread_ = GetCurrentThreadId();
    std::thread t([&] {
      HWND wnd = dlgtest::WaitForWindow(GetCurrentProcessId(), d.guiThread_, windowClass, timeoutMs);
      driver(d, wnd);
      while (!d.done_) {
        HWND open = dlgtest::WaitForWindow(GetCurrentProcessId(), d.guiThread_, windowClass, 50);
        if (open) PostMessageW(open, WM_CLOSE, 0, 0);
      }
    });
    gui();
    d.done_ = true;
    t.join();
  }
  DWORD GuiThreadId() const { return guiThread_; }
  // True when the gui returned within the time.
  bool WaitDone(DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    while (!done_ && GetTickCount() - start < timeoutMs) Sleep(10);
    return done_;
  }

 private:
  DWORD guiThread_ = 0;
  std::atomic<bool> done_{false};
};

// A click of the left button at a client point of the window.
inline void ClickAt(HWND wnd, int x, int y) {
  PostMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A 24-bit bitmap into a BMP file.
inline bool SaveBitmap(const ui::TBitmap& bmp, const std::wstring& file) {
  int w = bmp.Width(), h = bmp.Height(), stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof(ih);
  ih.biWidth = w;
  ih.biHeight = h;  // bottom-up, as BMP files hold it
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(ih);
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(stride * h);
  std::string bytes(reinterpret_cast<const char*>(&fh), sizeof(fh));
  bytes.append(reinterpret_cast<const char*>(&ih), sizeof(ih));
  for (int y = h - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < w; ++x) {
      COLORREF c = bmp.PixelRGB(x, y);
      row[x * 3] = static_cast<char>(GetBValue(c));
      row[x * 3 + 1] = static_cast<char>(GetGValue(c));
      row[x * 3 + 2] = static_cast<char>(GetRValue(c));
    }
    bytes += row;
  }
  return base::WriteFileBytesAtomic(file, bytes);
}

// The window as it shows, child windows included, into a 24-bit BMP file of
// the shots folder. Read from the window's own surface: under Wine the
// screen's copy of a window lags behind once its children took the focus.
inline bool SaveShot(HWND wnd, const std::wstring& name) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r;
  GetWindowRect(wnd, &r);
  int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  ui::TBitmap bmp(width, height);
  HDC src = GetWindowDC(wnd);
  BitBlt(bmp.DC(), 0, 0, width, height, src, 0, 0, SRCCOPY);
  ReleaseDC(wnd, src);
  // Every child window from its own surface, in z-order.
  std::vector<dlgtest::ChildWindow> children = dlgtest::ChildrenOf(wnd);
  for (const auto& c : children) {
    if (!IsWindowVisible(c.wnd)) continue;
    HDC cdc = GetWindowDC(c.wnd);
    BitBlt(bmp.DC(), c.rect.left - r.left, c.rect.top - r.top, c.rect.right - c.rect.left,
           c.rect.bottom - c.rect.top, cdc, 0, 0, SRCCOPY);
    ReleaseDC(c.wnd, cdc);
  }
  GdiFlush();
  return SaveBitmap(bmp, ShotFile(name));
}

// The colour of a pixel of the whole window (frame included) on the screen.
inline COLORREF WindowPixel(HWND wnd, int x, int y) {
  HDC dc = GetWindowDC(wnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return c;
}

}  // namespace ctltest
