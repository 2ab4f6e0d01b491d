#pragma once
// Shared helpers of the picture and label control tests: skin files, strips of
// plain coloured cells, a borderless test form, shots kept as artefacts, and
// the sound device replaced by a recorder.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "controls/CommonCtrl.h"
#include "engine/SkinLoader.h"
#include "tests/support/Paths.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/ImageCodecs.h"

namespace picstest {

inline std::wstring WinPath(const std::wstring& p) { return testutil::WinePath(base::WideToUtf8(p)); }

// A file of the default skin in the source tree.
inline std::wstring SkinFile(const char* name) {
  return WinPath(L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR "/../../skin/") + base::Utf8ToWide(name));
}

// Colours within tol per channel.
inline bool Near(COLORREF a, COLORREF b, int tol = 8) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

inline void FillRect(ui::TBitmap& bmp, const RECT& r, COLORREF c) {
  bmp.Canvas().Brush.SetColor(static_cast<ui::TColor>(c));
  bmp.Canvas().FillRect(r);
  GdiFlush();
}

// The colour of a strip's bottom-left pixel, which the controls leave out.
constexpr COLORREF KeyColour = RGB(255, 0, 255);

// A 24-bit strip of cells cellW x h side by side, cell i filled with
// colours[i], its bottom-left pixel in KeyColour.
inline void MakeStrip(ui::TBitmap& bmp, int cellW, int h, const std::vector<COLORREF>& colours) {
  bmp.SetSize(cellW * static_cast<int>(colours.size()), h);
  for (size_t i = 0; i < colours.size(); ++i) {
    int x = cellW * static_cast<int>(i);
    FillRect(bmp, RECT{x, 0, x + cellW, h}, colours[i]);
  }
  FillRect(bmp, RECT{0, h - 1, 1, h}, KeyColour);
}

// A borderless form of one colour, shown at (x, y).
class TTestForm : public ui::TForm {
 public:
  TTestForm(int w, int h, ui::TColor colour, int x = 120, int y = 120) {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    SetBorderStyle(ui::bsNone);
    SetColor(colour);
    SetBounds(x, y, w, h);
  }
  void ShowNow() {
    Show();
    UpdateWindow(Handle());
    ui::Application.ProcessMessages();
  }
  // The window as it is now; every call renews the same bitmap.
  const ui::TBitmap& Shot() {
    UpdateWindow(Handle());
    shot_.CaptureWindow(Handle());
    return shot_;
  }

 private:
  ui::TBitmap shot_;
};

// The shot kept beside the test program for a person to look at.
inline void KeepShot(const ui::TBitmap& shot, const wchar_t* name) {
  ui::SaveJpegToFile(shot, base::ExtractFilePath(base::ModuleFileName()) + name, 92);
}

// Records the sounds asked for instead of playing them, with a device present.
class TSoundRecorder {
 public:
  TSoundRecorder() : oldDevice_(controls::WaveOutputPresent), oldPlayer_(controls::SoundPlayer) {
    Played().clear();
    InterfacePlaySound = true;
    controls::WaveOutputPresent = [] { return true; };
    controls::SoundPlayer = [](const wchar_t* f, DWORD flags) {
      Played().emplace_back(f, flags);
      return true;
    };
  }
  ~TSoundRecorder() {
    controls::WaveOutputPresent = oldDevice_;
    controls::SoundPlayer = oldPlayer_;
  }
  static std::vector<std::pair<std::wstring, DWORD>>& Played() {
    static std::vector<std::pair<std::wstring, DWORD>> played;
    return played;
  }

 private:
  controls::TWaveOutputPresentFunc oldDevice_;
  controls::TSoundPlayerFunc oldPlayer_;
};

}  // namespace picstest
