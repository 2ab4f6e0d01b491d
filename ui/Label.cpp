/*
 * Measures and paints a caption with one routine, DoDrawText, so the size computed for the label
 * matches what is later drawn. Changes of text, font, wrapping or auto-size go through
 * AdjustBounds, which borrows a screen context for the canvas, measures with DT_CALCRECT and
 * resizes the label. Paint uses the same flags on the real context.
 */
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
  return f | AlignmentTextFlags(Alignment);
}

// The old handle is saved in the initializer list, before the body attaches the screen context.
// The destructor body puts it back before the member screen_ is destroyed, so the canvas does not
// keep a released context.
TLabel::TMeasureScope::TMeasureScope(TLabel& label) : label_(label), old_(label.Canvas().Handle()) {
  label_.Canvas().SetHandle(screen_.get());
  label_.Canvas().Font.Assign(label_.Font());
}

TLabel::TMeasureScope::~TMeasureScope() { label_.Canvas().SetHandle(old_); }

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  // Without wrapping, the zero width lets DT_CALCRECT grow the rectangle to the longest line; with
  // wrapping, the current width decides where lines break.
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  {
    TMeasureScope measure(*this);
    DoDrawText(r, TextFlags() | DT_CALCRECT);
  }
  int left = Left();
  // Keeps the right edge in place: at left 100 and width 65, a text 40 wide moves the label to
  // 125, still ending at 165.
  if (Alignment == taRightJustify && !wordWrap_) left = Left() + Width() - r.right;
  SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::DoDrawText(RECT& r, UINT flags) {
  TCanvas& c = Canvas();
  c.Font.Assign(Font());
  if (!Enabled()) c.Font.SetColor(clGrayText);
  std::wstring text = Caption();
  // A space stands in for an empty caption, so an auto-sized label keeps the height of one line.
  if ((flags & DT_CALCRECT) && text.empty()) text = L" ";
  c.DrawText(text, r, flags);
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
  // DrawText aligns multi-line text to the top, so the text is measured in a copy and the
  // rectangle shifted. With height 40 and text 16 high, dy is 24: bottom layout moves it by 24,
  // centred by 12.
  if (Layout != tlTop) {
    RECT m = r;
    DoDrawText(m, TextFlags() | DT_CALCRECT);
    int dy = Height() - m.bottom;
    OffsetRect(&r, 0, Layout == tlBottom ? dy : dy / 2);
  }
  DoDrawText(r, TextFlags());
  TGraphicControl::Paint();
}

}  // namespace ui
