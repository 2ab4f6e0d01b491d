#pragma once
// The standard up-down control beside an edit (its buddy), which steps the
// edit's number between Min and Max.
#include "ui/Edit.h"
#include "ui/WinControl.h"

namespace ui {

class TUpDown : public TWinControl {
 public:
  TUpDown();
  int Min = 0;
  int Max = 100;
  TEdit* Associate = nullptr;  // not owned: the buddy edit, a sibling

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
};

}  // namespace ui
