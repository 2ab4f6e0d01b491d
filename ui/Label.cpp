#include "ui/Label.h"

#include "base/GdiHandle.h"
#include "ui/WinControl.h"

namespace ui {

TLabel::TLabel() { SetBounds(0, 0, 65, 17); }

void TLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  AdjustBounds();
}

void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  SetOpaque(!v);
  Invalidate();
}

UINT TLabel::TextFlags() const {
  UINT f = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | (ShowAccelChar ? 0 : DT_NOPREFIX);
  if (Alignment == taRightJustify) f |= DT_RIGHT;
  if (Alignment == taCenter) f |= DT_CENTER;
  return f;
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  base::TWindowDC screen;
  base::TSelectObject font(screen.get(), Font().Handle());
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  std::wstring text = Caption().empty() ? L" " : Caption();
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &r, TextFlags() | DT_CALCRECT);
  int left = Left();
  if (Alignment == taRightJustify && !wordWrap_) left = Left() + Width() - r.right;
  SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  RECT r = ClientRect();
  if (!transparent_) {
    c.Brush.SetColor(Color());
    c.FillRect(r);
  }
  c.Brush.SetStyle(bsClear);
  if (Layout != tlTop) {
    RECT m = r;
    c.DrawText(Caption(), m, TextFlags() | DT_CALCRECT);
    int dy = Height() - m.bottom;
    OffsetRect(&r, 0, Layout == tlBottom ? dy : dy / 2);
  }
  if (!Enabled()) {
    c.Font.SetColor(clGrayText);
  }
  c.DrawText(Caption(), r, TextFlags());
  TGraphicControl::Paint();
}

}  // namespace ui
