#pragma once
// A windowed container of our own class: fills itself with Color, can show a
// one-pixel bevel line on its top edge, and hosts windowed and windowless children.
#include "ui/WinControl.h"

namespace ui {

class TPanel : public TWinControl {
 public:
  TPanel();
  bool TopBevel = false;

 protected:
  void Paint() override;
};

}  // namespace ui
