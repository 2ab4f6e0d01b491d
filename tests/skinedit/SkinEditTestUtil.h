#pragma once
// Files of the skin editor's tests: a fresh folder per test under the
// program's own, byte reading, and the tree's files as Wine sees them.
#include <windows.h>

#include <string>

#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "tests/support/Paths.h"

namespace setest {

using testutil::WinePath;

inline std::wstring SourceFile(const char* relative) {
  return WinePath((std::string(ZELVAR_SOURCE_ROOT) + "/" + relative).c_str());
}

inline std::wstring ProgramDir() { return base::ExtractFilePath(base::ModuleFileName()); }

// An empty folder (with a trailing backslash) below the program's folder.
inline std::wstring FreshDir(const std::wstring& name) {
  std::wstring dir = ProgramDir() + L"work\\" + name + L"\\";
  base::ForceDirectories(dir);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW((dir + fd.cFileName).c_str());
      else if (fd.cFileName[0] != L'.')
        RemoveDirectoryW((dir + fd.cFileName).c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  return dir;
}

inline std::string Bytes(const std::wstring& path) {
  std::string b;
  base::ReadFileBytes(path, b);
  return b;
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  return base::WriteFileBytesAtomic(path, bytes);
}

}  // namespace setest

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/ImageCodecs.h"

namespace setest {

inline std::wstring WindowText(HWND w) {
  int n = GetWindowTextLengthW(w);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(w, s.data(), n + 1)));
  return s;
}

inline std::wstring ClassName(HWND w) {
  wchar_t buf[128] = {};
  GetClassNameW(w, buf, 127);
  return buf;
}

inline BOOL CALLBACK CollectChild(HWND c, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(c);
  return TRUE;
}

// The child windows of w, parents before their children.
inline std::vector<HWND> Children(HWND w) {
  std::vector<HWND> out;
  EnumChildWindows(w, CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

inline HWND ChildWithText(HWND w, const std::wstring& cls, const std::wstring& text) {
  for (HWND c : Children(w))
    if (_wcsicmp(ClassName(c).c_str(), cls.c_str()) == 0 && WindowText(c) == text) return c;
  return nullptr;
}

struct TWindowSearch {
  const std::wstring* caption;
  HWND skip, found;
};

inline BOOL CALLBACK MatchTopWindow(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TWindowSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != GetCurrentProcessId() || w == s->skip || !IsWindowVisible(w)) return TRUE;
  if (GetWindow(w, GW_OWNER) == nullptr && s->caption->empty()) return TRUE;  // not a dialog
  if (!s->caption->empty() && WindowText(w) != *s->caption) return TRUE;
  s->found = w;
  return FALSE;
}

// A visible top-level window of this process other than skip, whose caption
// is the text (any owned window when empty), waiting up to timeoutMs.
inline HWND WaitForTopWindow(const std::wstring& caption, HWND skip, DWORD timeoutMs = 15000) {
  TWindowSearch s{&caption, skip, nullptr};
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    Sleep(30);
  }
  return nullptr;
}

// Answers a modal window from another thread, as a user would: waits for
// it, lets the test look at it, then presses the button with the text (a
// message box's or a common dialog's OK when the text is empty).
class TAnswerer {
 public:
  TAnswerer(std::wstring caption, std::wstring button, HWND skip, std::function<void(HWND)> look = nullptr)
      : thread_([=, this] {
          HWND w = WaitForTopWindow(caption, skip);
          if (!w) return;
          Sleep(150);  // let it paint
          Caption = WindowText(w);
          for (HWND c : Children(w))
            if (_wcsicmp(ClassName(c).c_str(), L"Static") == 0) Texts += WindowText(c) + L"\n";
          if (look) look(w);
          HWND b = button.empty() ? GetDlgItem(w, IDOK) : ChildWithText(w, L"Button", button);
          if (b) PostMessageW(b, BM_CLICK, 0, 0);
          Found = true;
        }) {}
  TAnswerer(const TAnswerer&) = delete;
  TAnswerer& operator=(const TAnswerer&) = delete;
  ~TAnswerer() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> Found{false};
  std::wstring Caption, Texts;  // read after Join

 private:
  std::thread thread_;
};

inline void Pump(int rounds = 4) { testutil::Pump(rounds, 5); }

using testutil::PumpUntil;

// Handles messages until the file reads. A file renamed into place shows
// its new name under Wine while the rename still holds it open for
// deletion, and a read that does not share deletion fails in that moment.
inline bool PumpUntilRead(const std::wstring& path, std::string& bytes, DWORD timeoutMs = 10000) {
  return PumpUntil([&] { return base::ReadFileBytes(path, bytes); }, timeoutMs);
}

inline void KeepShot(ui::TForm& form, const wchar_t* name) {
  Pump();
  RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  ui::TBitmap shot;
  if (shot.CaptureWindow(form.Handle())) ui::SaveJpegToFile(shot, ProgramDir() + name, 92);
}

}  // namespace setest
