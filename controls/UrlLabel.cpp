/*
 * Turns the transparent button into a link-like label with alignment, vertical layout, wrapping
 * and automatic size. Clicks, hover tracking and keyboard presses stay with TTransparentButton;
 * measuring and drawing are replaced here. Setters that affect the size call AdjustBounds, which
 * does nothing unless FAutoSize is set. DrawItem begins with the button's BeginDrawItem and uses
 * the hover, press and focus state kept there.
 */
#include "controls/UrlLabel.h"

#include <uxtheme.h>

#include "controls/CommonCtrl.h"

namespace controls {

TUrlLabel::TUrlLabel() {
  SetActiveUnderline(true);
  SetParentFont(false);
  SetBounds(Left(), Top(), 65, 17);
  TabStop = true;
}

// Hides the button's setter rather than overriding it: a call through a TTransparentButton
// reference sets the button's colour, which DrawItem here does not use.
void TUrlLabel::SetActiveColor(ui::TColor v) {
  if (v == FActiveColor) return;
  FActiveColor = v;
  Invalidate();
}

void TUrlLabel::SetAlignment(ui::TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  AdjustBounds();
  Invalidate();
}

void TUrlLabel::SetLayout(ui::TTextLayout v) {
  if (v == FLayout) return;
  FLayout = v;
  AdjustBounds();
  Invalidate();
}

void TUrlLabel::SetWordWrap(bool v) {
  if (v == FWordWrap) return;
  FWordWrap = v;
  AdjustBounds();
  Invalidate();
}

void TUrlLabel::SetAutoSize(bool v) {
  if (v == FAutoSize) return;
  FAutoSize = v;
  AdjustBounds();
}

void TUrlLabel::BiDiModeChanged() {
  TTransparentButton::BiDiModeChanged();
  AdjustBounds();
}

ui::TAlignment TUrlLabel::EffectiveAlignment(ui::TAlignment a, bool rightToLeftAlignment) {
  if (!rightToLeftAlignment || a == ui::taCenter) return a;
  return a == ui::taLeftJustify ? ui::taRightJustify : ui::taLeftJustify;
}

// For bounds from 10 to 75 and a text 40 wide, the width is 44: right alignment gives 31 to 75,
// the others 10 to 54.
RECT TUrlLabel::AutoSizeBounds(const RECT& bounds, ui::TAlignment effective, SIZE text) {
  int w = text.cx + 4, h = text.cy + 4;
  int left = effective == ui::taRightJustify ? bounds.right - w : bounds.left;
  return RECT{left, bounds.top, left + w, bounds.top + h};
}

void TUrlLabel::AdjustBounds() {
  if (!FAutoSize) return;
  UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
  // Wrapped text is measured in the width it is drawn in (2 pixels in on
  // each side), so that measuring again keeps the size.
  RECT r{0, 0, FWordWrap ? Width() - 4 : 0, 0};
  // An empty caption keeps the height of one line.
  const std::wstring text = Caption().empty() ? L" " : Caption();
  r = MeasureCaption(text, r, flags, TTransparentButton::ActiveUnderline());
  ui::TAlignment a = EffectiveAlignment(FAlignment, UseRightToLeftAlignment());
  // The measured rectangle starts at 0, 0, so its right and bottom are the text's width and
  // height.
  RECT b = AutoSizeBounds(BoundsRect(), a, SIZE{r.right, r.bottom});
  SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

void TUrlLabel::DrawLabelText(RECT& r, UINT flags) {
  if (Caption().empty()) return;
  flags |= DrawTextBiDiModeFlagsReadingOnly();
  FCanvas.RealizeBrush();
  // With themes on, a disabled caption is drawn once in the canvas font; without them it is
  // embossed, a highlight copy one pixel right and down under the shadow text.
  if (Enabled() || IsAppThemed()) {
    FCanvas.RealizeFont();
    DrawUnicodeText(FCanvas.Handle(), Caption(), r, flags);
    return;
  }
  RECT shifted = r;
  OffsetRect(&shifted, 1, 1);
  FCanvas.Font.SetColor(ui::clBtnHighlight);
  FCanvas.RealizeFont();
  DrawUnicodeText(FCanvas.Handle(), Caption(), shifted, flags);
  FCanvas.Font.SetColor(ui::clBtnShadow);
  FCanvas.RealizeFont();
  DrawUnicodeText(FCanvas.Handle(), Caption(), r, flags);
}

void TUrlLabel::DrawItem(const DRAWITEMSTRUCT& item) {
  BeginDrawItem(item);
  UINT flags = (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | ui::AlignmentTextFlags(FAlignment);
  if (!Enabled()) flags |= DT_HIDEPREFIX;
  RECT r = ClientRect();
  InflateRect(&r, -2, -2);
  FCanvas.Brush.SetStyle(ui::bsClear);
  // Unlike ApplyHoverFont, this keeps an underline of the font's own while the mouse is away.
  FCanvas.Font.Assign(Font());
  if (FMouseInControl && Enabled()) {
    if (TTransparentButton::ActiveUnderline()) FCanvas.Font.SetStyle(FCanvas.Font.Style() | ui::fsUnderline);
    FCanvas.Font.SetColor(FActiveColor);
  }
  if (FState == cbDown) OffsetRect(&r, 1, 1);
  if (!Caption().empty()) {
    if (FLayout != ui::tlTop) {
      FCanvas.RealizeFont();
      // Measuring replaces r with the text's own rectangle, and needs the font realized first. For
      // a height of 40 and a text 13 high, r.bottom is 15 and dy 25: bottom layout moves the text
      // to 27 through 40, centred layout by 12 to 14 through 27.
      DrawUnicodeText(FCanvas.Handle(), Caption(), r, flags | DT_CALCRECT);
      int dy = Height() - r.bottom;
      OffsetRect(&r, 0, FLayout == ui::tlBottom ? dy : dy / 2);
    }
    DrawLabelText(r, flags);
  }
  if (FActive && !FocusCuesHidden(Handle())) {
    // An auto-sized label already fits its text, so the frame takes the whole client area.
    // Otherwise it surrounds r, which the layout step above may have shrunk to the text.
    if (Caption().empty() || FAutoSize) {
      r = ClientRect();
    } else {
      InflateRect(&r, 1, 1);
    }
    FCanvas.Pen.SetColor(ui::clBlack);
    FCanvas.Brush.SetColor(ui::clBtnFace);
    FCanvas.Font.SetColor(ui::clBlack);
    FCanvas.Font.SetStyle(0);
    FCanvas.DrawFocusRect(r);
  }
  DrawDesignerFrame(FCanvas, ClientRect(), this);
  FCanvas.SetHandle(nullptr);
}

}  // namespace controls
