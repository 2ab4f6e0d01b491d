/*
 * Paints an outlined, filled rectangle over its whole client area, and asks for a repaint when
 * either colour is set.
 */
#include "ui/Shape.h"

namespace ui {

TShape::TShape() { SetBounds(0, 0, 65, 65); }

void TShape::SetPenColor(TColor v) {
  penColor_ = v;
  Invalidate();
}

void TShape::SetBrushColor(TColor v) {
  brushColor_ = v;
  Invalidate();
}

void TShape::Paint() {
  TCanvas& c = Canvas();
  c.Pen.SetColor(penColor_);
  c.Brush.SetColor(brushColor_);
  c.Brush.SetStyle(bsSolid);
  c.Rectangle(ClientRect());
  TGraphicControl::Paint();
}

}  // namespace ui
