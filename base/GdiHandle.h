#pragma once
// Owning holders for GDI objects, device contexts, icons, image lists and
// menus, and the scoped pairs of painting (select and restore, save and
// restore, begin and end paint). Built on the holder of base/Handle.h.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "base/Handle.h"

namespace base {

// A GDI object (font, brush, pen, bitmap, region) deleted with DeleteObject.
template <class H>
struct TGdiObjectTraits {
  using Type = H;
  static bool IsNone(H h) { return h == nullptr; }
  static void Close(H h) { DeleteObject(h); }
};
template <class H>
using TGdiObject = TUniqueHandle<TGdiObjectTraits<H>>;

using TFontHandle = TGdiObject<HFONT>;
using TBrushHandle = TGdiObject<HBRUSH>;
using TPenHandle = TGdiObject<HPEN>;
using TBitmapHandle = TGdiObject<HBITMAP>;
using TRegionHandle = TGdiObject<HRGN>;

using TIconHandle = TUniqueHandle<TCloseWith<HICON, DestroyIcon>>;
using TImageListHandle = TUniqueHandle<TCloseWith<HIMAGELIST, ImageList_Destroy>>;
using TMenuHandle = TUniqueHandle<TCloseWith<HMENU, DestroyMenu>>;

// A memory device context deleted with DeleteDC.
class TMemoryDC : public TUniqueHandle<TCloseWith<HDC, DeleteDC>> {
 public:
  TMemoryDC() = default;
  explicit TMemoryDC(HDC compatibleWith) : TUniqueHandle(CreateCompatibleDC(compatibleWith)) {}
};

// A window's client (or the screen's, with no window) device context from
// GetDC; with wholeWindow the frame's too (GetWindowDC).
class TWindowDC {
 public:
  explicit TWindowDC(HWND wnd = nullptr, bool wholeWindow = false)
      : wnd_(wnd), dc_(wholeWindow ? GetWindowDC(wnd) : GetDC(wnd)) {}
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  ~TWindowDC() {
    if (dc_) ReleaseDC(wnd_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};

// A context that measures text as the screen draws it: a memory context
// compatible with the screen, made once for the process. Every GetDC of the
// screen costs Wine a look at the display devices, and a window measures its
// labels and buttons hundreds of times before it first shows. What was
// selected into the context is put back when the holder goes.
class TTextMeasureDC {
 public:
  TTextMeasureDC() : dc_(Shared()), saved_(dc_ ? SaveDC(dc_) : 0) {}
  TTextMeasureDC(const TTextMeasureDC&) = delete;
  TTextMeasureDC& operator=(const TTextMeasureDC&) = delete;
  ~TTextMeasureDC() {
    if (saved_) RestoreDC(dc_, saved_);
  }
  HDC get() const { return dc_; }

 private:
  static HDC Shared() {
    static HDC dc = CreateCompatibleDC(nullptr);
    return dc;
  }
  HDC dc_;
  int saved_;
};

// BeginPaint / EndPaint pair of WM_PAINT.
class TPaintDC {
 public:
  explicit TPaintDC(HWND wnd) : wnd_(wnd), dc_(BeginPaint(wnd, &ps_)) {}
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  // EndPaint also when BeginPaint failed: it validates what it can.
  ~TPaintDC() { EndPaint(wnd_, &ps_); }
  HDC get() const { return dc_; }
  const RECT& PaintRect() const { return ps_.rcPaint; }

 private:
  HWND wnd_;
  PAINTSTRUCT ps_ = {};
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back at scope end.
class TSelectObject {
 public:
  TSelectObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;
  ~TSelectObject() {
    if (old_) SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// SaveDC / RestoreDC pair.
class TSaveDC {
 public:
  explicit TSaveDC(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
  TSaveDC(const TSaveDC&) = delete;
  TSaveDC& operator=(const TSaveDC&) = delete;
  ~TSaveDC() {
    if (id_) RestoreDC(dc_, id_);
  }

 private:
  HDC dc_;
  int id_;
};

}  // namespace base
