#pragma once
// A drawing surface over a device context. The canvas selects its font, brush
// and pen into the context when an operation needs them and puts the
// context's own objects back when it lets go of the context.
#include <windows.h>

#include <string>

#include "ui/Brush.h"
#include "ui/Font.h"
#include "ui/Pen.h"

namespace ui {

class TBitmap;

class TCanvas {
 public:
  TCanvas();
  explicit TCanvas(HDC dc);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas();

  HDC Handle() const { return dc_; }
  // Attaches to a context (not owned); nullptr detaches.
  void SetHandle(HDC dc);

  TFont Font;
  TBrush Brush;
  TPen Pen;

  void FillRect(const RECT& r);
  void FrameRect(const RECT& r);  // one-pixel frame in the brush colour
  void Rectangle(const RECT& r);  // pen outline, brush fill
  void DrawFocusRect(const RECT& r);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void TextOut(int x, int y, const std::wstring& text);
  SIZE TextExtent(const std::wstring& text);
  int TextWidth(const std::wstring& text) { return TextExtent(text).cx; }
  int TextHeight(const std::wstring& text) { return TextExtent(text).cy; }
  // DrawTextW with the canvas font; returns the text height.
  int DrawText(const std::wstring& text, RECT& r, UINT flags);
  COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
  void SetPixel(int x, int y, TColor c) { ::SetPixel(dc_, x, y, ColorToRGB(c)); }
  // Unscaled and stretched drawing of a bitmap, with its transparency or alpha.
  void Draw(int x, int y, const TBitmap& bmp);
  void StretchDraw(const RECT& r, const TBitmap& bmp);
  void CopyRect(const RECT& dest, TCanvas& src, const RECT& source);

  // Selects font, brush and pen now (for callers that draw with raw GDI).
  void Realize();
  void RealizeFont();
  void RealizeBrush();
  void RealizePen();

 private:
  void Deselect();

  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr, oldBrush_ = nullptr, oldPen_ = nullptr;
  bool fontIn_ = false, brushIn_ = false, penIn_ = false;
};

// A control's canvas for one paint: attached to the context with the
// control's font and colour, detached again however the paint ends.
class TPaintScope {
 public:
  TPaintScope(TCanvas& canvas, HDC dc, const TFont& font, TColor color) : canvas_(canvas) {
    canvas_.SetHandle(dc);
    canvas_.Font.Assign(font);
    canvas_.Brush.SetColor(color);
  }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  ~TPaintScope() { canvas_.SetHandle(nullptr); }

 private:
  TCanvas& canvas_;
};

}  // namespace ui
