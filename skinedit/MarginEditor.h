#pragma once
// The dialog that edits the four margins of a nine-slice picture, each field
// standing at its side of a drawn picture.
#include <string>

#include "skinedit/SkinEditRules.h"
#include "skinedit/ValueEdForm.h"
#include "ui/Bevel.h"
#include "ui/SpinEdit.h"

class TMarginEdFm : public TValueEdFm {
 public:
  explicit TMarginEdFm(HWND owner);
  ui::TSpinEdit LeftSpinEd, TopSpinEd, RightSpinEd, BottomSpinEd;
  ui::TBevel Bevel1, Bevel2, Bevel3, Bevel4;

  void SetMargins(const TMargins& m);
  TMargins Margins() const;
};

// Shows the dialog on the margins; on OK the string is replaced. True on OK.
bool EditMargins(HWND owner, std::wstring& value, const std::wstring& key);
