#pragma once
// The dialog that edits a control position string token by token.
#include <string>

#include "skinedit/SkinEditRules.h"
#include "skinedit/ValueEdForm.h"
#include "ui/CheckBox.h"
#include "ui/SpinEdit.h"

class TControlEdFm : public TValueEdFm {
 public:
  explicit TControlEdFm(HWND owner);
  ui::TSpinEdit LeftSpinEd, TopSpinEd, RightSpinEd, BottomSpinEd, WidthSpinEd;
  ui::TCheckBox LeftCb, TopCb, RightCb, BottomCb, WidthCb;
  ui::TCheckBox InvLeftCb, InvTopCb, InvRightCb, InvBottomCb;
  ui::TCheckBox HeightCb;
  ui::TSpinEdit InvLeftSpinEd, InvTopSpinEd, InvRightSpinEd, InvBottomSpinEd;
  ui::TSpinEdit HeightSpinEd;

  void SetPosition(const TControlPosition& p);
  TControlPosition Position() const;

 private:
  struct TRow {
    ui::TCheckBox* Box;
    ui::TSpinEdit* Spin;
  };
  // In the order of the tokens (TPositionToken).
  TRow Row(int token);
  TRow Row(int token) const { return const_cast<TControlEdFm*>(this)->Row(token); }
};

// Shows the dialog on the position; on OK the string is replaced. True on OK.
bool EditControlPosition(HWND owner, std::wstring& value, const std::wstring& key);
