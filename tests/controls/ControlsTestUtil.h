#pragma once
// Small helpers of the controls' tests: text measures, message pumps and
// waits, the recording sound device.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Font.h"

namespace controlstest {

// The text's size in the font as DrawTextW measures it on the screen.
inline SIZE TextSize(const ui::TFont& font, const std::wstring& text, bool underline = false) {
  ui::TFont f;
  f.Assign(font);
  if (underline) f.SetStyle(f.Style() | ui::fsUnderline);
  base::TWindowDC screen;
  base::TSelectObject sel(screen.get(), f.Handle());
  RECT r{0, 0, 0, 0};
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

using testutil::Pump;

// Handles messages until cond holds or timeoutMs pass; answers cond.
inline bool WaitFor(const std::function<bool()>& cond, DWORD timeoutMs = 3000) {
  return testutil::PumpUntil(cond, timeoutMs);
}

// The real mouse: the system sends the moves and clicks to what lies under it.
inline void MoveMouse(POINT screen) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((screen.x * 65536LL + 65535) / GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = static_cast<LONG>((screen.y * 65536LL + 65535) / GetSystemMetrics(SM_CYSCREEN));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(in));
}

inline void ClickMouse(POINT screen) {
  MoveMouse(screen);
  WaitFor([&] {
    POINT p;
    GetCursorPos(&p);
    return p.x == screen.x && p.y == screen.y;
  });
  Pump();
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
}

inline POINT CentreOf(ui::TControl& c) { return c.ClientToScreen(POINT{c.Width() / 2, c.Height() / 2}); }

// Puts the cursor back where it was: other test programs send mouse
// messages of their own and must not find it over their windows.
class TCursorKeeper {
 public:
  TCursorKeeper() { GetCursorPos(&saved_); }
  TCursorKeeper(const TCursorKeeper&) = delete;
  TCursorKeeper& operator=(const TCursorKeeper&) = delete;
  ~TCursorKeeper() {
    MoveMouse(saved_);
    SetCursorPos(saved_.x, saved_.y);
    Pump();
  }

 private:
  POINT saved_{};
};

// A sound device that records what the controls ask it to play.
struct TSoundLog {
  static inline std::vector<std::wstring> played;
  static inline std::vector<DWORD> flags;
  static bool Present() { return true; }
  static bool Play(const wchar_t* fileName, DWORD flags) {
    played.push_back(fileName);
    TSoundLog::flags.push_back(flags);
    return true;
  }
  TSoundLog() : oldPresent_(controls::WaveOutputPresent), oldPlayer_(controls::SoundPlayer) {
    played.clear();
    flags.clear();
    controls::WaveOutputPresent = Present;
    controls::SoundPlayer = Play;
  }
  TSoundLog(const TSoundLog&) = delete;
  TSoundLog& operator=(const TSoundLog&) = delete;
  ~TSoundLog() {
    controls::WaveOutputPresent = oldPresent_;
    controls::SoundPlayer = oldPlayer_;
  }

 private:
  controls::TWaveOutputPresentFunc oldPresent_;
  controls::TSoundPlayerFunc oldPlayer_;
};

}  // namespace controlstest
