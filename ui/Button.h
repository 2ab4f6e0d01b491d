#pragma once
// A standard push button. Default and Cancel buttons answer Enter and Escape;
// a ModalResult ends the modal form it stands on.
#include "ui/WinControl.h"

namespace ui {

class TButton : public TWinControl {
 public:
  TButton();
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel = false;
  TModalResult ModalResult = mrNone;

  void Click() override;
  bool DialogKey(WORD key, TShiftState shift) override;
  bool DialogChar(wchar_t ch) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  bool default_ = false;
};

// True when ch is the accelerator of the caption: the character after the
// last single "&" ("&&" is a literal ampersand), compared without case.
bool IsAccelChar(wchar_t ch, const std::wstring& caption);

}  // namespace ui
