/*
 * Draws the strip across the window's top afresh on each paint from the current size: a
 * left-to-right gradient, rings, the title and a bottom line, later steps covering earlier ones.
 */
#include "editor/Banner.h"

namespace editor {

namespace {

COLORREF Blend(COLORREF a, COLORREF b, int pos, int range) {
  // Integer interpolation, with range kept above zero for the division. Red from 28 to 120 at pos
  // 320 of 646 gives 28 + 92 * 320 / 646 = 73.
  auto mix = [&](int x, int y) { return x + (y - x) * pos / (range > 0 ? range : 1); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

}  // namespace

TBanner::TBanner() { SetBounds(0, 0, 646, 56); }

void TBanner::Paint() {
  ui::TCanvas& c = Canvas();
  const COLORREF left = RGB(28, 58, 112), right = RGB(120, 166, 220);
  int w = Width(), h = Height();
  for (int x = 0; x < w; x += 4) {
    c.Brush.SetColor((ui::TColor)Blend(left, right, x, w));
    c.FillRect(RECT{x, 0, x + 4, h});
  }
  // Rings in the right-hand corner: the program's mark.
  c.Brush.SetStyle(ui::bsClear);
  for (int i = 0; i < 4; ++i) {
    c.Pen.SetColor((ui::TColor)Blend(RGB(255, 255, 255), right, i, 4));
    int r = 14 + i * 9;
    // Ellipse draws on the raw handle, so the new pen has to be in the device context first.
    c.Realize();
    Ellipse(c.Handle(), w - 60 - r, h / 2 - r, w - 60 + r, h / 2 + r);
  }
  c.Font.Assign(Font());
  c.Font.SetSize(16);
  c.Font.SetStyle(ui::fsBold);
  c.Font.SetColor(ui::clWhite);
  RECT r{16, 0, w - 140, h};
  c.DrawText(L"Quenby", r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  c.Pen.SetColor(ui::clBtnShadow);
  c.MoveTo(0, h - 1);
  c.LineTo(w, h - 1);
}

}  // namespace editor
