#pragma once
// A device-independent bitmap (DIB section, rows top-down) with its own memory
// context and canvas. pf32bit bitmaps carry alpha premultiplied, as
// AlphaBlend expects; pf24bit bitmaps may be drawn with a transparent colour.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/GdiHandle.h"
#include "ui/Canvas.h"
#include "ui/Color.h"

namespace ui {

struct TDecodedImage;

enum TPixelFormat { pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat pf = pf24bit);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  ~TBitmap();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return !handle_; }
  TPixelFormat PixelFormat() const { return pf_; }
  // New size (pixels zeroed; a 0 side frees the bitmap); keeps the format.
  bool SetSize(int width, int height);
  bool SetPixelFormat(TPixelFormat pf);  // converts the pixels
  void Assign(const TBitmap& src);       // deep copy, transparency included
  void Clear();

  // A BMP file; false (and unchanged) when the file is missing or not a readable bitmap.
  bool LoadFromFile(const std::wstring& fileName);
  // A bitmap resource (RT_BITMAP) of the module.
  bool LoadFromResourceName(HINSTANCE instance, const std::wstring& name);
  bool LoadFromDecoded(const TDecodedImage& img);
  // The window's picture as it is on the screen now (24-bit, the window's size).
  bool CaptureWindow(HWND wnd);

  HBITMAP Handle() const { return handle_.get(); }
  // The canvas of the bitmap's own memory context. Asking for it marks the
  // transparency mask stale, as the caller may draw.
  TCanvas& Canvas();
  HDC DC() const { return dc_.get(); }
  uint8_t* ScanLine(int y) const { return bits_ + static_cast<size_t>(y) * stride_; }
  int Stride() const { return stride_; }

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; }
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode v);
  // tmAuto: the bottom-left pixel; tmFixed: the colour set.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor c);
  // Monochrome mask: 1 where the transparent colour is, 0 elsewhere.
  HBITMAP MaskHandle() const;

  // Pixel in the 0x00BBGGRR form of COLORREF (alpha dropped).
  COLORREF PixelRGB(int x, int y) const;
  uint8_t PixelAlpha(int x, int y) const;

  // Draws the source rectangle stretched into the destination: 32-bit by
  // per-pixel alpha times constAlpha; else transparent when Transparent is
  // set, opaque otherwise. Halftone stretching.
  bool DrawTo(HDC dest, int x, int y, int w, int h, int sx, int sy, int sw, int sh, BYTE constAlpha) const;

 private:
  bool Create(int width, int height, TPixelFormat pf);

  int width_ = 0, height_ = 0, stride_ = 0;
  TPixelFormat pf_ = pf24bit;
  uint8_t* bits_ = nullptr;
  base::TBitmapHandle handle_;
  base::TMemoryDC dc_;
  HGDIOBJ oldBitmap_ = nullptr;
  std::unique_ptr<TCanvas> canvas_;
  bool transparent_ = false;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  mutable base::TBitmapHandle mask_;
  mutable bool maskStale_ = true;
};

}  // namespace ui
