#pragma once
// A multi-line standard edit control.
#include "ui/Edit.h"

namespace ui {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TEdit {
 public:
  TMemo();
  bool WordWrap = true;
  TScrollStyle ScrollBars = ssNone;
  // Lines joined with CR LF, as the edit control holds them.
  void SetLines(const std::vector<std::wstring>& lines);
  std::vector<std::wstring> Lines() const;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
};

}  // namespace ui
