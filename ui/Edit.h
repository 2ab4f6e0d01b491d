#pragma once
// A single-line standard edit control.
#include "ui/WinControl.h"

namespace ui {

class TEdit : public TWinControl {
 public:
  TEdit();
  // The text as the user left it (the window's text while it exists).
  std::wstring Text() const;
  // Also when the cached caption still equals v while the user has typed
  // something else since.
  void SetText(const std::wstring& v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  TNotifyEvent OnChange;
  // The context menu is asked for (right click, Shift+F10 or the menu key) at
  // a screen point; the edit's own menu shows while this is unset.
  std::function<void(POINT screen)> OnContextPopup;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  bool readOnly_ = false;
};

}  // namespace ui
