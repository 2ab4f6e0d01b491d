/*
 * Draws an optional bevel, a shadow row above a highlight row, before the base class paints.
 */
#include "ui/Panel.h"

namespace ui {

TPanel::TPanel() { SetBounds(0, 0, 185, 41); }

void TPanel::Paint() {
  if (TopBevel) {
    TCanvas& c = Canvas();
    c.Pen.SetColor(clBtnShadow);
    c.MoveTo(0, 0);
    c.LineTo(Width(), 0);
    c.Pen.SetColor(clBtnHighlight);
    c.MoveTo(0, 1);
    c.LineTo(Width(), 1);
  }
  TWinControl::Paint();
}

}  // namespace ui
