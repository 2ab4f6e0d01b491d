/*
 * Measures and paints a caption together with its shadow. Both AdjustBounds, which sizes the
 * label, and Paint go through DoDrawText, which settles font, colours and shadow and hands them to
 * DrawShadowText. The same path with DT_CALCRECT measures instead of drawing, so the size and the
 * picture follow the same rules.
 */
#include "controls/ShadowLabel.h"

#include "controls/CommonCtrl.h"

namespace controls {

RECT ShadowRect(const RECT& Rect, TShadowPosition Position, int Size) {
  RECT s = Rect;
  int dx = (Position == spLeftTop || Position == spLeftBottom) ? -Size : Size;
  int dy = (Position == spLeftTop || Position == spRightTop) ? -Size : Size;
  // A rectangle 0, 0, 50, 13 with spLeftBottom and Size 2 becomes -2, 2, 48, 15.
  OffsetRect(&s, dx, dy);
  return s;
}

int DrawShadowText(HDC DC, const std::wstring& Text, TShadowPosition Position, COLORREF ShadowColor, int Size,
                   UINT Flags, RECT& Rect) {
  RECT s = ShadowRect(Rect, Position, Size);
  COLORREF old = SetTextColor(DC, ShadowColor);
  int result = DrawUnicodeText(DC, Text, s, Flags);
  if (result > 0) result += Size;
  SetTextColor(DC, old);
  // Drawn second so that the text lies over its shadow, after the context's own colour is back.
  DrawUnicodeText(DC, Text, Rect, Flags);
  UnionRect(&Rect, &Rect, &s);
  return result;
}

TShadowLabel::TShadowLabel() {
  SetTransparent(false);
  SetBounds(0, 0, 65, 17);
  AdjustBounds();
}

void TShadowLabel::SetShadowColor(ui::TColor v) {
  if (v == shadowColor_) return;
  shadowColor_ = v;
  Invalidate();
}

void TShadowLabel::SetShadowSize(BYTE v) {
  if (v == shadowSize_) return;
  shadowSize_ = v;
  // The shadow counts in the measured size, so the bounds are worked out again.
  AdjustBounds();
  Invalidate();
}

void TShadowLabel::SetShadowPos(TShadowPosition v) {
  if (v == shadowPos_) return;
  shadowPos_ = v;
  Invalidate();
}

void TShadowLabel::SetClickable(bool v) {
  if (v == clickable_) return;
  clickable_ = v;
  // No cursor of its own: the parent's shows.
  SetCursor(v ? LoadCursorW(nullptr, IDC_HAND) : nullptr);
}

void TShadowLabel::Click() {
  if (clickable_) PlaySkinSound(ClickSnd, false);
  TUnicodeLabel::Click();
}

void TShadowLabel::DoDrawText(RECT& r, UINT flags) {
  ui::TCanvas& c = Canvas();
  std::wstring text = Caption();
  // An empty caption is measured as a space, which keeps the label one line high.
  if ((flags & DT_CALCRECT) && text.empty()) text = L" ";
  c.Font.Assign(Font());
  TShadowPosition pos = shadowPos_;
  int size = shadowSize_;
  ui::TColor shadow = shadowColor_;
  c.Font.SetColor(GetTextColor());
  // A disabled label is drawn grey over a highlight shadow, and one without a shadow borrows a
  // pixel at the bottom right. These are local values; the properties stay as set.
  if (!Enabled()) {
    if (size == 0) {
      pos = spRightBottom;
      size = 1;
    }
    c.Font.SetColor(ui::clGrayText);
    shadow = ui::clBtnHighlight;
  }
  c.RealizeFont();
  DrawShadowText(c.Handle(), text, pos, ui::ColorToRGB(shadow), size, flags | DT_NOPREFIX, r);
}

UINT TShadowLabel::LayoutFlags() const {
  UINT f = DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0);
  return f | ui::AlignmentTextFlags(Alignment);
}

void TShadowLabel::Paint() {
  ui::TCanvas& c = Canvas();
  RECT client = ClientRect();
  if (!Transparent()) {
    c.Brush.SetColor(Color());
    c.FillRect(client);
  }
  c.Brush.SetStyle(ui::bsClear);
  c.RealizeBrush();
  RECT r = client;
  InflateRect(&r, -1, 0);
  const UINT flags = LayoutFlags();
  if (Layout != ui::tlTop) {
    DoDrawText(r, flags | DT_CALCRECT);
    // Measuring may have narrowed the rectangle, and alignment needs the full width back. With a
    // height of 40 and a measured bottom of 16, dy is 24: the text moves down 24 for the bottom
    // layout, 12 for the centre.
    r.left = client.left;
    r.right = client.right;
    int dy = Height() - r.bottom;
    OffsetRect(&r, 0, Layout == ui::tlBottom ? dy : dy / 2);
  }
  DoDrawText(r, flags);
  DrawDesignerFrame(c, client, this);
  ui::TGraphicControl::Paint();
}

void TShadowLabel::AdjustBounds() {
  if (!AutoSize()) return;
  RECT r = ClientRect();
  InflateRect(&r, -1, 0);
  {
    TMeasureScope measure(*this);
    DoDrawText(r, (WordWrap() ? DT_WORDBREAK : 0) | DT_CALCRECT | DT_EXPANDTABS);
  }
  InflateRect(&r, 1, 0);
  // Right-justified text keeps its right edge: at left 100 and width 60, a new width of 40 moves
  // the left to 120.
  int left = Alignment == ui::taRightJustify ? Left() + Width() - r.right : Left();
  SetBounds(left, Top(), r.right, r.bottom);
}

}  // namespace controls
