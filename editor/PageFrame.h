#pragma once
// The etched frame with a caption in its top edge that holds the controls of
// a wizard page.
#include "ui/WinControl.h"

class TPageFrame : public ui::TWinControl {
 public:
  TPageFrame();

 protected:
  void Paint() override;
};
