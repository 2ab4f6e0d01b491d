/*
 * Selects font, brush and pen into the context when first needed and remembers the objects they
 * displaced. While an "in" flag is set, the matching old object is valid and the canvas's own one
 * is selected. A change to Font, Brush or Pen runs its OnChange, which puts the old object back,
 * so the next drawing call selects the new handle. The context itself is never released here.
 */
#include "ui/Canvas.h"

#include "ui/Bitmap.h"

namespace ui {

TCanvas::TCanvas() {
  // The listeners capture this, so they rely on the canvas staying at one address.
  Font.OnChange = [this] {
    if (fontIn_) {
      SelectObject(dc_, oldFont_);
      fontIn_ = false;
    }
  };
  Brush.OnChange = [this] {
    if (brushIn_) {
      SelectObject(dc_, oldBrush_);
      brushIn_ = false;
    }
  };
  Pen.OnChange = [this] {
    if (penIn_) {
      SelectObject(dc_, oldPen_);
      penIn_ = false;
    }
  };
}

TCanvas::TCanvas(HDC dc) : TCanvas() { dc_ = dc; }

// Runs before the Font, Brush and Pen members are destroyed, so their handles are out of the
// context by then.
TCanvas::~TCanvas() { Deselect(); }

void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  // Must come before dc_ changes, as the saved objects belong to the old context.
  Deselect();
  dc_ = dc;
}

void TCanvas::Deselect() {
  if (!dc_) return;
  if (fontIn_) SelectObject(dc_, oldFont_);
  if (brushIn_) SelectObject(dc_, oldBrush_);
  if (penIn_) SelectObject(dc_, oldPen_);
  fontIn_ = brushIn_ = penIn_ = false;
}

void TCanvas::RealizeFont() {
  if (!dc_) return;
  if (!fontIn_) {
    oldFont_ = SelectObject(dc_, Font.Handle());
    fontIn_ = true;
  }
  // Text colour is a setting of the context, not of the font object, so it is set even when the
  // font is already in.
  SetTextColor(dc_, ColorToRGB(Font.Color()));
}

void TCanvas::RealizeBrush() {
  if (!dc_) return;
  if (!brushIn_) {
    oldBrush_ = SelectObject(dc_, Brush.Handle());
    brushIn_ = true;
  }
  // A clear brush also lets text and gaps show the background; a solid one fills them with its
  // colour.
  if (Brush.Style() == bsClear) {
    SetBkMode(dc_, TRANSPARENT);
  } else {
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, ColorToRGB(Brush.Color()));
  }
}

void TCanvas::RealizePen() {
  if (!dc_ || penIn_) return;
  oldPen_ = SelectObject(dc_, Pen.Handle());
  penIn_ = true;
}

void TCanvas::Realize() {
  RealizeFont();
  RealizeBrush();
  RealizePen();
}

void TCanvas::FillRect(const RECT& r) {
  if (!dc_ || Brush.Style() == bsClear) return;
  ::FillRect(dc_, &r, Brush.Handle());
}

void TCanvas::FrameRect(const RECT& r) {
  if (!dc_ || Brush.Style() == bsClear) return;
  ::FrameRect(dc_, &r, Brush.Handle());
}

void TCanvas::Rectangle(const RECT& r) {
  RealizePen();
  RealizeBrush();
  ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void TCanvas::DrawFocusRect(const RECT& r) {
  RealizeBrush();
  RealizeFont();
  ::DrawFocusRect(dc_, &r);
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void TCanvas::LineTo(int x, int y) {
  RealizePen();
  ::LineTo(dc_, x, y);
}

void TCanvas::TextOut(int x, int y, const std::wstring& text) {
  RealizeFont();
  RealizeBrush();
  ::TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
}

SIZE TCanvas::TextExtent(const std::wstring& text) {
  // Stays 0 by 0 when there is no context to measure with.
  SIZE sz{};
  RealizeFont();
  GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &sz);
  return sz;
}

int TCanvas::DrawText(const std::wstring& text, RECT& r, UINT flags) {
  RealizeFont();
  RealizeBrush();
  return ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, flags);
}

void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
  RECT r{x, y, x + bmp.Width(), y + bmp.Height()};
  StretchDraw(r, bmp);
}

void TCanvas::StretchDraw(const RECT& r, const TBitmap& bmp) {
  if (!dc_ || bmp.Empty()) return;
  // The full source at constant alpha 255 leaves just the bitmap's own alpha or transparent colour
  // at work.
  bmp.DrawTo(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, bmp.Width(), bmp.Height(), 255);
}

void TCanvas::CopyRect(const RECT& d, TCanvas& src, const RECT& s) {
  if (!dc_ || !src.Handle()) return;
  // A plain copy: neither alpha nor a transparent colour is applied.
  StretchBlt(dc_, d.left, d.top, d.right - d.left, d.bottom - d.top, src.Handle(), s.left, s.top,
             s.right - s.left, s.bottom - s.top, SRCCOPY);
}

}  // namespace ui
