#pragma once
// A test form with its shot, kept beside the program for a person to look
// at, and small helpers that post mouse and key input and let it through.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "base/Str.h"
#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/ImageCodecs.h"

namespace ctltest {

class TTestForm : public ui::TForm {
 public:
  TTestForm(int w, int h) {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    SetBounds(80, 80, w, h);
  }
  void ShowNow() {
    Show();
    SetForegroundWindow(Handle());
    Pump();
  }
  static void Pump() { testutil::Pump(4, 5); }
  void KeepShot(const wchar_t* name) {
    Pump();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ui::TBitmap shot;
    ASSERT_TRUE(shot.CaptureWindow(Handle())) << "no picture of the window for " << base::WideToUtf8(name);
    EXPECT_TRUE(ui::SaveJpegToFile(shot, base::ExtractFilePath(base::ModuleFileName()) + name, 92))
        << base::WideToUtf8(name);
  }
};

inline void Click(HWND w, int x, int y, bool dbl = false) {
  PostMessageW(w, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  TTestForm::Pump();
}

inline void Key(HWND w, WORD key) {
  PostMessageW(w, WM_KEYDOWN, key, 1);
  PostMessageW(w, WM_KEYUP, key, 0xC0000001);
  TTestForm::Pump();
}

// The key handled at once, with no message pumped on the way: no other
// window of the desktop can take the focus in between.
inline void SendKey(HWND w, WORD key) {
  SendMessageW(w, WM_KEYDOWN, key, 1);
  SendMessageW(w, WM_KEYUP, key, 0xC0000001);
}

inline void Type(HWND w, const std::wstring& text) {
  for (wchar_t ch : text) PostMessageW(w, WM_CHAR, ch, 1);
  TTestForm::Pump();
}

}  // namespace ctltest
