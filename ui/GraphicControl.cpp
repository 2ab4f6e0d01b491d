/*
 * Lends the canvas a device context only while Paint runs.
 */
#include "ui/GraphicControl.h"

namespace ui {

void TGraphicControl::PaintTo(HDC dc) {
  TPaintScope scope(canvas_, dc, Font(), Color());
  Paint();
}

void TGraphicControl::Paint() {
  if (OnPaint) OnPaint();
}

}  // namespace ui
