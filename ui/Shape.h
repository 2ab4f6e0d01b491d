#pragma once
// A windowless rectangle: outlined in PenColor, filled with BrushColor.
#include "ui/GraphicControl.h"

namespace ui {

class TShape : public TGraphicControl {
 public:
  TShape();
  TColor PenColor() const { return penColor_; }
  void SetPenColor(TColor v);
  TColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TColor v);

 protected:
  void Paint() override;

 private:
  TColor penColor_ = clBlack;
  TColor brushColor_ = clWhite;
};

}  // namespace ui
