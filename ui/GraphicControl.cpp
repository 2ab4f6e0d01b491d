#include "ui/GraphicControl.h"

namespace ui {

void TGraphicControl::PaintTo(HDC dc) {
  canvas_.SetHandle(dc);
  canvas_.Font.Assign(Font());
  canvas_.Brush.SetColor(Color());
  struct TDetach {
    TCanvas& c;
    ~TDetach() { c.SetHandle(nullptr); }
  } detach{canvas_};
  Paint();
}

void TGraphicControl::Paint() {
  if (OnPaint) OnPaint();
}

}  // namespace ui
