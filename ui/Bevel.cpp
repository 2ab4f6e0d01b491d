/*
 * Draws its edge by mapping Shape to DrawEdge side flags, with the full rectangle as fallback.
 */
#include "ui/Bevel.h"

namespace ui {

TBevel::TBevel() { SetBounds(0, 0, 50, 50); }

void TBevel::Paint() {
  RECT r = ClientRect();
  UINT sides = Shape == bvTopLine ? BF_TOP : Shape == bvLeftLine ? BF_LEFT : BF_RECT;
  DrawEdge(Canvas().Handle(), &r, EDGE_ETCHED, sides);
  TGraphicControl::Paint();
}

}  // namespace ui
