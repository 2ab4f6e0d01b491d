/*
 * Sizes and paints an owner-drawn button that shows one cell of a picture strip beside its
 * caption. Loading a strip copies it, derives the cell size from the mode in force and refits the
 * bounds; loading a focus picture refits them too. When a draw request arrives, state, hover, mode
 * and checked flag pick the cell, and the caption is laid out with the same cell size and spacing
 * that fixed the bounds. The static functions hold this arithmetic and touch no member.
 */
#include "controls/CoolButton.h"

#include <algorithm>

#include "base/Files.h"
#include "controls/CommonCtrl.h"

namespace controls {

// The same 22 x 22 as the default cell size, so the button has a usable size before a strip is
// loaded.
TCoolButton::TCoolButton() { SetBounds(0, 0, 22, 22); }

TCoolButton::~TCoolButton() = default;

// A push button's strip has four cells, the other modes' strip eight: 176 pixels give 22 for a
// check box.
int TCoolButton::CellWidthOfStrip(int stripWidth, TCoolButtonMode mode) {
  return stripWidth / (mode == cmButton ? 4 : 8);
}

int TCoolButton::GlyphCellIndex(TCoolButtonState state, bool hovered, TCoolButtonMode mode, bool checked) {
  int index = 0;
  switch (state) {
    case cbUp:
      index = hovered ? 1 : 0;
      break;
    case cbDown:
      index = 2;
      break;
    case cbDisabled:
      index = 3;
      break;
  }
  if (mode != cmButton && !checked) index += 4;
  return index;
}

// A focus glyph alone fixes the size, whatever the caption needs. Otherwise a 22 x 22 cell,
// spacing 5 and a text of 40 x 13 give 44 + 22 + 5 + 4 = 75 by max(22, 17) + 2 = 24.
SIZE TCoolButton::BoundsFor(SIZE cell, int spacing, bool hasCaption, SIZE text, SIZE focusGlyph) {
  if (focusGlyph.cx > 0 && focusGlyph.cy > 0) return focusGlyph;
  if (!hasCaption) return cell;
  // The measured rectangle grown by 2 on every side.
  int w = text.cx + 4, h = text.cy + 4;
  return SIZE{w + cell.cx + spacing + 4, std::max<LONG>(cell.cy, h) + 2};
}

void TCoolButton::SetGlyph(const ui::TBitmap* bitmap) {
  if (bitmap) {
    FGlyph.Assign(*bitmap);
    FGlyphCellWidth = CellWidthOfStrip(FGlyph.Width(), FMode);
    FGlyphCellHeight = FGlyph.Height();
    FGlyph.SetTransparent(true);
    FGlyph.SetTransparentMode(ui::tmAuto);
    AdjustBounds();
  }
  Invalidate();
}

void TCoolButton::SetFocusGlyph(const ui::TBitmap* bitmap) {
  if (bitmap) {
    FFocusGlyph.Assign(*bitmap);
    FFocusGlyph.SetTransparent(true);
    FFocusGlyph.SetTransparentMode(ui::tmAuto);
    AdjustBounds();
  }
  Invalidate();
}

void TCoolButton::SetChecked(bool v) {
  if (v == FChecked) return;
  FChecked = v;
  Invalidate();
}

void TCoolButton::SetMode(TCoolButtonMode v) {
  if (v == FMode) return;
  FMode = v;
  Invalidate();
}

void TCoolButton::LoadGlyphFromFile(const std::wstring& FileName) {
  ui::TBitmap tmp;
  if (base::FileExists(FileName) && tmp.LoadFromFile(FileName) && !tmp.Empty()) SetGlyph(&tmp);
  AdjustBounds();
}

void TCoolButton::LoadGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap tmp;
  if (tmp.LoadFromResourceName(Instance, ResourceName)) SetGlyph(&tmp);
  AdjustBounds();
}

void TCoolButton::LoadFocusGlyphFromFile(const std::wstring& FileName) {
  ui::TBitmap tmp;
  if (base::FileExists(FileName) && tmp.LoadFromFile(FileName) && !tmp.Empty()) SetFocusGlyph(&tmp);
  AdjustBounds();
}

void TCoolButton::LoadFocusGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap tmp;
  if (tmp.LoadFromResourceName(Instance, ResourceName)) SetFocusGlyph(&tmp);
  AdjustBounds();
}

void TCoolButton::AdjustBounds() {
  SIZE text{0, 0};
  if (!Caption().empty()) {
    RECT r = MeasureCaption(Caption(), RECT{0, 0, 0, 0}, DT_SINGLELINE, false);
    text = SIZE{r.right - r.left, r.bottom - r.top};
  }
  SIZE focus{FFocusGlyph.Empty() ? 0 : FFocusGlyph.Width(), FFocusGlyph.Empty() ? 0 : FFocusGlyph.Height()};
  SIZE s = BoundsFor(SIZE{FGlyphCellWidth, FGlyphCellHeight}, FSpacing, !Caption().empty(), text, focus);
  SetBounds(Left(), Top(), s.cx, s.cy);
}

void TCoolButton::DrawItem(const DRAWITEMSTRUCT& item) {
  BeginDrawItem(item);
  // A caption wider than the button its layout allows ends in an ellipsis.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS;
  if (!Enabled()) flags |= DT_HIDEPREFIX;
  RECT client = ClientRect();
  int cell = GlyphCellIndex(FState, FMouseInControl, FMode, FChecked);
  int x = 0;
  if (!FFocusGlyph.Empty()) {
    if (FMouseInControl)
      DrawBitmapBlended(FCanvas, 0, 0, client.right, client.bottom, FFocusGlyph, 0, 0, FFocusGlyph.Width(),
                        FFocusGlyph.Height());
    // Set whether or not the mouse is over the button, so the picture and caption stay in place
    // when hovering starts.
    x = FSpacing;
  }
  DrawBitmapBlended(FCanvas, x, (client.bottom - FGlyphCellHeight) / 2, FGlyphCellWidth, FGlyphCellHeight,
                    FGlyph, cell * FGlyphCellWidth, 0, FGlyphCellWidth, FGlyphCellHeight);
  RECT r = client;
  r.left += FGlyphCellWidth + FSpacing + x;
  InflateRect(&r, -2, -2);
  ApplyHoverFont(ActiveColor());
  // The focus frame below uses the same rectangle and moves with the pressed caption.
  if (FState == cbDown) OffsetRect(&r, 1, 1);
  DrawCaptionText(r, flags);
  if (FActive) DrawFocusFrame(r, Caption().empty(), ui::clBlack);
  DrawDesignerFrame(FCanvas, client, this);
  // The DC is lent for this one draw request, so the canvas must not keep it.
  FCanvas.SetHandle(nullptr);
}

}  // namespace controls
