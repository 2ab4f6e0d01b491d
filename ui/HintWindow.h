#pragma once
// The application's tool tip window. The application creates one through the
// installed factory (TApplication::SetHintWindowClass), so a skinned hint
// window replaces this plain one for every control.
#include <string>

#include "ui/WinControl.h"

namespace ui {

class THintWindow : public TWinControl {
 public:
  THintWindow();
  // The window's rectangle for the text, at (0, 0).
  virtual RECT CalcHintRect(int maxWidth, const std::wstring& text);
  // Places the window at rect (screen coordinates) with the text and shows it without activation.
  virtual void ActivateHint(const RECT& rect, const std::wstring& text);
  void ReleaseHint();
  bool Active() const { return handle_ && IsWindowVisible(handle_); }

 protected:
  void CreateParams(TCreateParams& p) override;
  void Paint() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
};

}  // namespace ui
