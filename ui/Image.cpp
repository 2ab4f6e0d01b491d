/*
 * Draws an icon if one is set, else the picture: stretched, centred or at the corner, in that
 * order of precedence.
 */
#include "ui/Image.h"

namespace ui {

TImage::TImage() {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this] { Invalidate(); };
}

void TImage::SetIcon(HICON icon) {
  icon_ = icon;
  Invalidate();
}

void TImage::Paint() {
  TCanvas& c = Canvas();
  if (icon_) {
    DrawIconEx(c.Handle(), 0, 0, icon_, Width(), Height(), 0, nullptr, DI_NORMAL);
  } else if (!picture_.Empty()) {
    if (Transparent) picture_.Bitmap().SetTransparent(true);
    if (Stretch) {
      c.StretchDraw(ClientRect(), picture_.Bitmap());
    } else if (Center) {
      // Negative for a larger picture: 205 wide in 105 starts at -50.
      picture_.Draw(c, (Width() - picture_.Width()) / 2, (Height() - picture_.Height()) / 2);
    } else {
      picture_.Draw(c, 0, 0);
    }
  }
  TGraphicControl::Paint();
}

}  // namespace ui
