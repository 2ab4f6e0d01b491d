/*
 * Draws an etched frame whose top edge runs through the middle of its caption's height.
 */
#include "editor/PageFrame.h"

TPageFrame::TPageFrame() {
  DoubleBuffered = true;
  SetBounds(0, 0, 185, 105);
}

void TPageFrame::Paint() {
  ui::TCanvas& c = Canvas();
  c.Font.Assign(Font());
  SIZE text = c.TextExtent(Caption().empty() ? L" " : Caption());
  RECT frame = ClientRect();
  frame.top = text.cy / 2;
  DrawEdge(c.Handle(), &frame, EDGE_ETCHED, BF_RECT);
  if (!Caption().empty()) {
    RECT r{8, 0, 8 + text.cx, text.cy};
    // The background colour wipes out the edge behind the text before the caption is drawn.
    c.Brush.SetColor(Color());
    c.FillRect(r);
    c.Brush.SetStyle(ui::bsClear);
    c.DrawText(Caption(), r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
  }
  ui::TWinControl::Paint();
}
