#pragma once
// Standard check box and radio button; a click raises OnClick after the
// state changed.
#include "ui/WinControl.h"

namespace ui {

class TCheckBox : public TWinControl {
 public:
  TCheckBox();
  bool Checked() const;
  void SetChecked(bool v);

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  virtual DWORD ButtonStyle() const { return BS_AUTOCHECKBOX; }
  bool checked_ = false;  // kept while there is no window
};

// Radio buttons of one parent form one group, whatever stands between them,
// hidden and disabled ones included: checking one, by a click or by code,
// unchecks the others.
class TRadioButton : public TCheckBox {
 public:
  void SetChecked(bool v);

 protected:
  DWORD ButtonStyle() const override { return BS_AUTORADIOBUTTON; }
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  void TurnSiblingsOff();
};

}  // namespace ui
