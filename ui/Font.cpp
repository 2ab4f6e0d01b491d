#include "ui/Font.h"

#include <algorithm>
#include <cstddef>

namespace ui {

int ScreenPixelsPerInch() {
  // Read once per process; 96 stands in when the device reports nothing usable.
  static int ppi = [] {
    base::TWindowDC dc;
    int v = GetDeviceCaps(dc.get(), LOGPIXELSY);
    return v > 0 ? v : 96;
  }();
  return ppi;
}

bool GetNonClientMetrics(NONCLIENTMETRICSW& ncm) {
  ncm = {};
  ncm.cbSize = sizeof(ncm);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0)) return true;
  ncm = {};
  ncm.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0) != FALSE;
}

TFont::TFont() { height_ = -MulDiv(8, ScreenPixelsPerInch(), 72); }

TFont::TFont(const TFont& o) { Assign(o); }

TFont& TFont::operator=(const TFont& o) {
  if (this != &o) Assign(o);
  return *this;
}

void TFont::Assign(const TFont& o) {
  name_ = o.name_;
  height_ = o.height_;
  color_ = o.color_;
  style_ = o.style_;
  charset_ = o.charset_;
  Changed();
}

void TFont::AssignLogFont(const LOGFONTW& lf) {
  name_ = lf.lfFaceName;
  height_ = lf.lfHeight;
  style_ = 0;
  // Weight is reduced to bold or not: 900 sets fsBold, and LogFont then gives back 700.
  if (lf.lfWeight >= FW_BOLD) style_ |= fsBold;
  if (lf.lfItalic) style_ |= fsItalic;
  if (lf.lfUnderline) style_ |= fsUnderline;
  if (lf.lfStrikeOut) style_ |= fsStrikeOut;
  charset_ = lf.lfCharSet;
  Changed();
}

void TFont::SetName(const std::wstring& v) {
  if (v == name_ || v.empty()) return;
  name_ = v;
  Changed();
}

// At 96 pixels per inch, 8 points become height -11, and -11 gives 8.25, rounded back to 8.
int TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch()); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPixelsPerInch(), 72)); }

void TFont::SetHeight(int v) {
  if (v == height_) return;
  height_ = v;
  Changed();
}

void TFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  // The colour is not part of the GDI font: keep the handle.
  if (OnChange) OnChange();
}

void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}

void TFont::SetCharset(BYTE v) {
  if (v == charset_) return;
  charset_ = v;
  Changed();
}

LOGFONTW TFont::LogFont() const {
  LOGFONTW lf{};
  lf.lfHeight = height_;
  lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
  lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  // The face name field holds 31 characters and a terminator; longer names are cut.
  size_t n = std::min<size_t>(name_.size(), LF_FACESIZE - 1);
  name_.copy(lf.lfFaceName, n);
  lf.lfFaceName[n] = 0;
  return lf;
}

HFONT TFont::Handle() const {
  if (!handle_) {
    LOGFONTW lf = LogFont();
    handle_.reset(CreateFontIndirectW(&lf));
  }
  return handle_.get();
}

void TFont::Changed() {
  // The old handle lives until the listeners have let go of it: a canvas
  // deselects it, a window takes the new one.
  base::TFontHandle old(handle_.release());
  // handle_ is already empty here, so a listener that calls Handle gets the new font while the old
  // one still exists.
  if (OnChange) OnChange();
}

}  // namespace ui
