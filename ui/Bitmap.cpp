#include "ui/Bitmap.h"

#include <cstring>
#include <vector>

#include "base/Files.h"
#include "ui/ImageCodecs.h"
#include "ui/WinControl.h"

namespace ui {

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat pf) {
  pf_ = pf;
  SetSize(width, height);
}

TBitmap::~TBitmap() { Clear(); }

// The order matters: the canvas goes first, as its destructor still needs the context, then the
// context gets its first bitmap back, because GDI does not delete a bitmap that is selected.
// References from Canvas() and pointers from ScanLine() end here, hence also after a resize or an
// Assign. The pixel format and the transparency settings stay.
void TBitmap::Clear() {
  canvas_.reset();
  if (dc_ && oldBitmap_) SelectObject(dc_.get(), oldBitmap_);
  oldBitmap_ = nullptr;
  dc_.reset();
  handle_.reset();
  mask_.reset();
  maskStale_ = true;
  bits_ = nullptr;
  width_ = height_ = stride_ = 0;
}

bool TBitmap::Create(int width, int height, TPixelFormat pf) {
  Clear();
  pf_ = pf;
  // A zero or negative side is a success that leaves the bitmap empty, with the format remembered
  // for a later SetSize.
  if (width <= 0 || height <= 0) return true;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = pf == pf32bit ? 32 : 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!h) return false;
  handle_.reset(h);
  bits_ = static_cast<uint8_t*>(bits);
  width_ = width;
  height_ = height;
  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  stride_ = ((width * bi.bmiHeader.biBitCount + 31) / 32) * 4;
  std::memset(bits_, 0, static_cast<size_t>(stride_) * height_);
  dc_ = base::TMemoryDC(nullptr);
  oldBitmap_ = SelectObject(dc_.get(), h);
  return true;
}

bool TBitmap::SetSize(int width, int height) {
  // An unchanged size returns early and keeps the pixels, where Create would zero them.
  if (width == width_ && height == height_ && (handle_ || width <= 0 || height <= 0)) return true;
  return Create(width, height, pf_);
}

bool TBitmap::SetPixelFormat(TPixelFormat pf) {
  if (pf == pf_) return true;
  if (Empty()) {
    pf_ = pf;
    return true;
  }
  TBitmap tmp(width_, height_, pf);
  if (tmp.Empty()) return false;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* s = ScanLine(y);
    uint8_t* d = tmp.ScanLine(y);
    for (int x = 0; x < width_; ++x) {
      // Going to 32 bits sets alpha 255, at which premultiplied and plain colours are equal. Going
      // to 24 bits drops alpha and keeps the colours as they were multiplied.
      if (pf == pf32bit) {
        d[x * 4] = s[x * 3];
        d[x * 4 + 1] = s[x * 3 + 1];
        d[x * 4 + 2] = s[x * 3 + 2];
        d[x * 4 + 3] = 255;
      } else {
        d[x * 3] = s[x * 4];
        d[x * 3 + 1] = s[x * 4 + 1];
        d[x * 3 + 2] = s[x * 4 + 2];
      }
    }
  }
  // Assign also copies the temporary bitmap's default transparency settings, so this bitmap's own
  // are saved and put back.
  bool t = transparent_;
  TTransparentMode m = transparentMode_;
  TColor c = transparentColor_;
  Assign(tmp);
  transparent_ = t;
  transparentMode_ = m;
  transparentColor_ = c;
  return true;
}

void TBitmap::Assign(const TBitmap& src) {
  // Create clears this bitmap first, so assigning it to itself would lose the pixels.
  if (&src == this) return;
  Create(src.width_, src.height_, src.pf_);
  if (bits_ && src.bits_) std::memcpy(bits_, src.bits_, static_cast<size_t>(stride_) * height_);
  transparent_ = src.transparent_;
  transparentMode_ = src.transparentMode_;
  transparentColor_ = src.transparentColor_;
}

bool TBitmap::LoadFromDecoded(const TDecodedImage& img) {
  TBitmap tmp(img.width, img.height, img.hasAlpha ? pf32bit : pf24bit);
  if (tmp.Empty()) return false;
  for (int y = 0; y < img.height; ++y) {
    const uint32_t* s = img.pixels.data() + static_cast<size_t>(y) * img.width;
    uint8_t* d = tmp.ScanLine(y);
    for (int x = 0; x < img.width; ++x) {
      uint32_t p = s[x];
      uint8_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF, a = p >> 24;
      if (img.hasAlpha) {
        // Premultiplies with rounding: b = 200 and a = 128 give (25600 + 127) / 255 = 100. The DIB
        // stores blue, green, red, alpha in that order.
        d[x * 4] = static_cast<uint8_t>((b * a + 127) / 255);
        d[x * 4 + 1] = static_cast<uint8_t>((g * a + 127) / 255);
        d[x * 4 + 2] = static_cast<uint8_t>((r * a + 127) / 255);
        d[x * 4 + 3] = a;
      } else {
        d[x * 3] = b;
        d[x * 3 + 1] = g;
        d[x * 3 + 2] = r;
      }
    }
  }
  Assign(tmp);
  return true;
}

bool TBitmap::LoadFromFile(const std::wstring& fileName) {
  TDecodedImage img;
  TImageFormat format;
  if (!DecodeImageFile(fileName, true, img, format)) return false;
  return LoadFromDecoded(img);
}

bool TBitmap::LoadFromResourceName(HINSTANCE instance, const std::wstring& name) {
  // A bitmap resource holds the DIB without the file header, hence DecodeDib here and DecodeBmp
  // for files. The locked resource memory belongs to the module and is not freed.
  HRSRC res = FindResourceW(instance, name.c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
  if (!res) return false;
  HGLOBAL g = LoadResource(instance, res);
  DWORD size = SizeofResource(instance, res);
  const void* p = g ? LockResource(g) : nullptr;
  TDecodedImage img;
  if (!p || !DecodeDib(static_cast<const uint8_t*>(p), size, 0, img)) return false;
  return LoadFromDecoded(img);
}

bool TBitmap::CaptureWindow(HWND wnd) {
  RECT r;
  if (!wnd || !GetWindowRect(wnd, &r)) return false;
  TBitmap shot(r.right - r.left, r.bottom - r.top);
  if (shot.Empty()) return false;
  // The window draws itself, also where other windows cover it: ours with
  // their child windows, any other through PrintWindow.
  if (TWinControl* own = TWinControl::FromHandle(wnd)) {
    own->PaintTo(shot.DC(), 0, 0);
  } else if (!PrintWindow(wnd, shot.DC(), 0)) {
    base::TWindowDC dc(wnd);
    if (!BitBlt(shot.DC(), 0, 0, shot.Width(), shot.Height(), dc.get(), 0, 0, SRCCOPY)) return false;
  }
  // GDI may batch its calls, so they must be finished before Assign reads the pixels from memory.
  GdiFlush();
  Assign(shot);
  return true;
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) {
    // An empty bitmap gets a context too, so its canvas has something to measure text with; a
    // later Create discards both.
    if (!dc_) dc_ = base::TMemoryDC(nullptr);
    canvas_ = std::make_unique<TCanvas>(dc_.get());
  }
  maskStale_ = true;
  return *canvas_;
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
  if (v == transparentMode_) return;
  transparentMode_ = v;
  maskStale_ = true;
}

void TBitmap::SetTransparentColor(TColor c) {
  transparentColor_ = c;
  // Passing clDefault switches back to the bottom-left pixel.
  transparentMode_ = (c == clDefault) ? tmAuto : tmFixed;
  maskStale_ = true;
}

COLORREF TBitmap::PixelRGB(int x, int y) const {
  // Points outside the bitmap read as black.
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = ScanLine(y) + x * (pf_ == pf32bit ? 4 : 3);
  return RGB(p[2], p[1], p[0]);
}

uint8_t TBitmap::PixelAlpha(int x, int y) const {
  // Outside points and 24-bit bitmaps count as opaque.
  if (pf_ != pf32bit || !bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 255;
  return ScanLine(y)[x * 4 + 3];
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
  if (Empty()) return clDefault;
  return static_cast<TColor>(PixelRGB(0, height_ - 1));
}

HBITMAP TBitmap::MaskHandle() const {
  if (Empty()) return nullptr;
  if (mask_ && !maskStale_) return mask_.get();
  GdiFlush();
  // The key is resolved to plain RGB once, as PixelRGB returns that form and a system colour index
  // would match no pixel.
  COLORREF key = ColorToRGB(TransparentColor());
  int rowBytes = ((width_ + 15) / 16) * 2;  // monochrome rows are WORD aligned
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * height_, 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The leftmost pixel is the highest bit. With width 20 a row has (35 / 16) * 2 = 4 bytes,
      // and x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
      if (PixelRGB(x, y) == key) bits[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  mask_.reset(CreateBitmap(width_, height_, 1, 1, bits.data()));
  maskStale_ = false;
  // The bitmap keeps ownership of the mask; the handle ends with the next rebuild or Clear.
  return mask_.get();
}

bool TBitmap::DrawTo(HDC dest, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                     BYTE constAlpha) const {
  if (Empty() || !dest) return false;
  GdiFlush();
  int oldMode = SetStretchBltMode(dest, HALFTONE);
  POINT org;
  // HALFTONE needs the brush origin set after the mode. Both are put back below, as the context
  // belongs to the caller.
  SetBrushOrgEx(dest, 0, 0, &org);
  BOOL ok;
  // Per-pixel alpha takes precedence over the transparent colour, and constAlpha has an effect in
  // this branch alone.
  if (pf_ == pf32bit) {
    BLENDFUNCTION bf{AC_SRC_OVER, 0, constAlpha, AC_SRC_ALPHA};
    ok = AlphaBlend(dest, x, y, w, h, dc_.get(), sx, sy, sw, sh, bf);
  } else if (transparent_) {
    ok = TransparentBlt(dest, x, y, w, h, dc_.get(), sx, sy, sw, sh, ColorToRGB(TransparentColor()));
  } else {
    ok = StretchBlt(dest, x, y, w, h, dc_.get(), sx, sy, sw, sh, SRCCOPY);
  }
  SetBrushOrgEx(dest, org.x, org.y, nullptr);
  SetStretchBltMode(dest, oldMode);
  return ok != FALSE;
}

}  // namespace ui
