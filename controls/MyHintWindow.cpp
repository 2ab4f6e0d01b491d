#include "controls/MyHintWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
#include "controls/RoundToEven.h"
#include "ui/Application.h"
#include "ui/Types.h"

namespace controls {

// 1 is a rounded rectangle, 2 an ellipse; other values give a plain rectangle.
BYTE HintWindowShape = 0;
BYTE HintShadowSize = 0;
bool HintWithTip = false;
BYTE HintTextAlignment = ui::taLeftJustify;
// 255 leaves the window opaque and without the layered style.
BYTE HintAlphaLevel = 255;
// Band behind the icon and heading, painted only for shape 0; clNone means no band.
ui::TColor HintBackColor = ui::clNone;
// Colours the heading only; the body takes the colour of the application's hint font.
ui::TColor HintTextColor = ui::clInfoText;

namespace {

// A round blue mark with a white "i" on a fuchsia ground, for programs
// without a "HINT_TIP" resource.
void DrawBuiltInHintIcon(ui::TBitmap& bmp) {
  bmp.SetSize(20, 20);
  ui::TCanvas& c = bmp.Canvas();
  c.Brush.SetColor(ui::clFuchsia);
  c.FillRect(RECT{0, 0, 20, 20});
  c.Brush.SetColor(RGB(40, 96, 200));
  c.Pen.SetColor(RGB(20, 60, 150));
  c.Realize();
  Ellipse(c.Handle(), 1, 1, 19, 19);
  c.Brush.SetColor(ui::clWhite);
  c.FillRect(RECT{9, 5, 11, 7});
  c.FillRect(RECT{9, 8, 11, 15});
  GdiFlush();
}

int RectWidth(const RECT& r) { return r.right - r.left; }
int RectHeight(const RECT& r) { return r.bottom - r.top; }

bool IsRightPos(THintPos p) { return p == hpTopRight || p == hpBottomRight; }
bool IsTopPos(THintPos p) { return p == hpTopRight || p == hpTopLeft; }

}  // namespace

ui::TBitmap& HintTipBitmap() {
  static ui::TBitmap& bmp = *[] {
    auto* b = new ui::TBitmap;  // lives to the end of the process, as windows may paint late
    if (!b->LoadFromResourceName(GetModuleHandleW(nullptr), L"HINT_TIP")) DrawBuiltInHintIcon(*b);
    b->SetTransparent(true);
    b->SetTransparentMode(ui::tmAuto);
    return b;
  }();
  return bmp;
}

THintOptions CurrentHintOptions() {
  return THintOptions{HintWindowShape, HintShadowSize, HintWithTip, HintTextAlignment};
}

// Layout, region and painting read these globals directly, so a change reaches an existing window
// in full only at its next activation. The two colours are not set here.
void SetupHintWindow(BYTE Shape, BYTE ShadowSize, bool WithTip, BYTE TextAlignment, BYTE AlphaLevel) {
  HintWindowShape = Shape;
  HintShadowSize = ShadowSize;
  HintWithTip = WithTip;
  HintTextAlignment = TextAlignment;
  HintAlphaLevel = AlphaLevel;
  ui::Application.SetHintWindowClass([] { return std::make_unique<TMyHintWindow>(); });
}

namespace {

// The body with and without a heading, before the frame is added.
RECT MeasureHintText(const std::wstring& heading, const std::wstring& body, int maxWidth, SIZE icon,
                     UINT align, const THintMeasureFunc& measure) {
  // Sizes match the insets in DrawHintText: text beside the icon loses IW + 12 on the left and 6
  // on the right, with some slack, and a body under a heading gets 6 on each side. With a 20 x 20
  // icon, a text of 100 x 16 without a heading gives 144 x 24, the height being raised to IH + 4.
  // Change both places together.
  const int IW = icon.cx, IH = icon.cy;
  if (heading.empty()) {
    RECT r = measure(body, RECT{0, 0, maxWidth - IW - 24, 0}, DT_NOPREFIX | DT_WORDBREAK | align, false);
    r.right += IW + 24;
    r.bottom += 4;
    if (RectHeight(r) < IH + 4) r.bottom = r.top + IH + 4;
    return r;
  }
  // The heading has no word break, so a long one can make the hint wider than maxWidth. A heading
  // of 80 x 16 takes 124 x 24 with a 20 x 20 icon; a body of 200 x 32 below it then gives 212 x
  // 58.
  RECT r = measure(heading, RECT{0, 0, maxWidth - IW - 24, 0}, DT_NOPREFIX | align, true);
  r.right += IW + 24;
  r.bottom += 4;
  if (RectHeight(r) < IH + 4) r.bottom = r.top + IH + 4;
  const int headW = RectWidth(r), headH = RectHeight(r);
  r = measure(body, RECT{0, 0, maxWidth, 0}, DT_NOPREFIX | DT_WORDBREAK | align, false);
  r.right += 12;
  r.bottom += 2 + headH;
  if (RectWidth(r) < headW) r.right = r.left + headW;
  return r;
}

// Grows the body so that the rounded corners or the ellipse surround the text.
void GrowForShape(RECT& rect, BYTE shape, int roundFactor) {
  if (shape == 1) {
    InflateRect(&rect, roundFactor / 4, roundFactor / 4);
  } else if (shape == 2) {
    // The ellipse must pass through the corners of the text. The half height b grows by a third,
    // and the half width follows from the ellipse equation. For 60 x 24, a = 30 and b = 12 give d
    // = 4 and dx = 45 - 30 = 15, so the result is 90 x 32. An empty rectangle is left alone, which
    // also avoids dividing by zero.
    double a = RectWidth(rect) / 2.0, b = RectHeight(rect) / 2.0;
    if (a == 0 || b == 0) return;
    double d = RoundHalfEven(b / 3);
    double bd2 = (b + d) * (b + d);
    double dx = RoundHalfEven(std::sqrt(a * a * bd2 / (bd2 - b * b))) - RoundHalfEven(a);
    InflateRect(&rect, static_cast<int>(dx), static_cast<int>(d));
  }
}

}  // namespace

THintLayout CalcHintLayout(const std::wstring& text, int maxWidth, SIZE icon, const THintOptions& options,
                           const THintMeasureFunc& measure) {
  // Example: 144 x 24 of measured text, shape 0, shadow 3 and a tip. The frame makes the body 148
  // x 28, the text rectangle becomes (1, 1, 147, 27), the shadow raises the total to 151 x 31, and
  // a tip of 10 x 18 to 161 x 49.
  const UINT align = ui::AlignmentTextFlags(static_cast<ui::TAlignment>(options.TextAlignment));
  RECT r = MeasureHintText(MessageHeading(text), MessageBody(text), maxWidth, icon, align, measure);
  InflateRect(&r, 2, 2);
  THintLayout out;
  out.Rect = r;
  out.TextRect = r;
  InflateRect(&out.TextRect, -1, -1);
  if (options.TextAlignment == ui::taRightJustify) OffsetRect(&out.TextRect, -4, 0);
  if (options.TextAlignment == ui::taCenter) OffsetRect(&out.TextRect, -1, 0);
  out.RoundFactor = std::max(6, std::min(RectWidth(r), RectHeight(r)) / 4);
  GrowForShape(out.Rect, options.Shape, out.RoundFactor);
  // Copied before the move to the origin, so Result may start at negative coordinates; only its
  // width and height are meaningful.
  out.Result = out.Rect;
  // The body ends up at (0, 0) with the room for the tip at its right and bottom. That suits a
  // window above and left of the cursor; ActivateHintAt shifts it for the other sides.
  const int dx = -out.Rect.left, dy = -out.Rect.top;
  OffsetRect(&out.Rect, dx, dy);
  OffsetRect(&out.TextRect, dx, dy);
  out.Result.right += options.ShadowSize;
  out.Result.bottom += options.ShadowSize;
  if (options.WithTip) {
    out.TileSize.y = std::max(18L, std::min(RectWidth(out.TextRect), RectHeight(out.TextRect)) / 2L);
    out.TileSize.x = out.TileSize.y - 8;
    out.Result.right += out.TileSize.x;
    out.Result.bottom += out.TileSize.y;
  }
  return out;
}

POINT PlaceHint(SIZE window, POINT p, SIZE screen, bool withTip, int cursorHeight) {
  const int w = window.cx, h = window.cy;
  int top;
  if (withTip) {
    top = p.y - h - 3;  // above the cursor, the tip pointing down at it
    if (top < 0) top = p.y + 3;
  } else {
    top = p.y + cursorHeight + 3;
    if (top < 0) top = p.y + 3;
  }
  // Example for the height: screen 1080, cursor at y = 1060 and 20 high, window 30 high. The top
  // starts at 1083, is pulled up to 1050, would cover the cursor, and so becomes 1060 - 30 - 3 =
  // 1027.
  int left = p.x + 1;
  // Not covering the cursor comes before staying on the screen.
  if (top + h > screen.cy) {
    top = screen.cy - h;
    if (top <= p.y) top = p.y - h - 3;
  }
  if (left + w > screen.cx) {
    left = screen.cx - w;
    if (left <= p.x) left = p.x - w - 3;
  }
  // A window too wide for the space left of the cursor hangs over the screen edge instead of
  // covering the cursor; the height below is treated alike.
  if (left < 0) {
    left = 0;
    if (w >= p.x) left = p.x - w - 1;
  }
  if (top < 0) {
    top = 0;
    if (h >= p.y) top = p.y - h - 1;
  }
  return POINT{left, top};
}

// Names the side of the cursor on which the window lies, so hpTopRight is a window above and to
// the right, with its tip at the bottom left corner.
THintPos HintPosFor(const RECT& window, POINT p) {
  bool top = window.bottom < p.y;
  bool left = window.right < p.x;
  if (top) return left ? hpTopLeft : hpTopRight;
  return left ? hpBottomLeft : hpBottomRight;
}

namespace {

// The last row of a w x h part of the mask (from row y0) that shows a pixel:
// a 0 in the AND mask, or with xorRows a 1 in the XOR part below it.
int LastVisibleRow(const std::vector<uint32_t>& px, int w, int h, bool withXor) {
  // With withXor, h is the height of one half and px must hold 2 * h rows. The top byte of a pixel
  // is masked off; -1 means that nothing shows.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      bool andShows = (px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == 0;
      bool xorShows = withXor && (px[static_cast<size_t>(y + h) * w + x] & 0xFFFFFF) != 0;
      if (andShows || xorShows) return y;
    }
  }
  return -1;
}

bool ReadBitmapPixels(HBITMAP bmp, int& w, int& h, std::vector<uint32_t>& px) {
  BITMAP bm{};
  if (!bmp || !GetObjectW(bmp, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  w = bm.bmWidth;
  h = bm.bmHeight;
  px.assign(static_cast<size_t>(w) * h, 0);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  // A negative height asks for rows from the top down, so row 0 is the top of the cursor.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  base::TWindowDC screen;
  return GetDIBits(screen.get(), bmp, 0, h, px.data(), &bi, DIB_RGB_COLORS) == h;
}

}  // namespace

int VisibleCursorHeight() {
  const int fallback = GetSystemMetrics(SM_CYCURSOR);
  ICONINFO ii{};
  HCURSOR cursor = GetCursor();
  if (!cursor || !GetIconInfo(cursor, &ii)) return fallback;
  // GetIconInfo hands over copies of both bitmaps, which the caller must delete; these handles do
  // so on every return.
  base::TBitmapHandle mask(ii.hbmMask), color(ii.hbmColor);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!ReadBitmapPixels(mask.get(), w, h, px)) return fallback;
  // A monochrome cursor keeps its XOR half below the AND half.
  bool mono = !color;
  int rows = mono ? h / 2 : h;
  int last = LastVisibleRow(px, w, rows, mono);
  // A colour cursor whose mask shows nothing is judged by its colour bitmap instead, where a pixel
  // with a nonzero top byte counts too.
  if (last < 0 && color) {
    std::vector<uint32_t> cpx;
    int cw = 0, ch = 0;
    if (ReadBitmapPixels(color.get(), cw, ch, cpx)) {
      for (int y = ch - 1; y >= 0 && last < 0; --y)
        for (int x = 0; x < cw; ++x)
          if (cpx[static_cast<size_t>(y) * cw + x] != 0) {
            last = y;
            break;
          }
    }
  }
  if (last < 0) return fallback;
  // Counts from the hot spot, since that is where the cursor position lies: last row 22 with the
  // hot spot in row 8 gives 15.
  return std::max(0, last + 1 - static_cast<int>(ii.yHotspot));
}

TMyHintWindow::TMyHintWindow() {
  ui::TFont f;
  f.Assign(ui::Application.HintFont());
  f.SetCharset(RUSSIAN_CHARSET);
  Font().Assign(f);
}

TMyHintWindow::~TMyHintWindow() = default;

void TMyHintWindow::CreateParams(ui::TCreateParams& p) {
  THintWindow::CreateParams(p);
  p.className = L"ZelvarSkinHintWindow";
  p.style = WS_POPUP;
  p.classStyle = CS_SAVEBITS;
  p.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (UseRightToLeftReading() ? WS_EX_RTLREADING : 0);
}

// When false, the window needs no region and stays a full rectangle.
bool TMyHintWindow::Shaped() const { return HintWindowShape != 0 || HintShadowSize != 0 || HintWithTip; }

THintMeasureFunc TMyHintWindow::CanvasMeasure() const {
  ui::TFont font;
  font.Assign(Font());
  return [font](const std::wstring& text, RECT r, UINT flags, bool bold) {
    ui::TFont f;
    f.Assign(font);
    if (bold) f.SetStyle(f.Style() | ui::fsBold);
    base::TTextMeasureDC screen;
    base::TSelectObject sel(screen.get(), f.Handle());
    DrawUnicodeText(screen.get(), text, r, flags | DT_CALCRECT);
    return r;
  };
}

// Overwrites the stored rectangles with unshifted ones, so the tip offsets from ActivateHintAt
// must be applied again after each call.
RECT TMyHintWindow::CalcHintRect(int maxWidth, const std::wstring& text) {
  const ui::TBitmap& icon = HintTipBitmap();
  THintLayout l = CalcHintLayout(text, maxWidth, SIZE{icon.Width(), icon.Height()}, CurrentHintOptions(),
                                 CanvasMeasure());
  FRect = l.Rect;
  FTextRect = l.TextRect;
  FRoundFactor = l.RoundFactor;
  FTileSize = l.TileSize;
  return l.Result;
}

// The rectangle passed in is ignored; the cursor decides the place. With a tip the cursor height
// plays no part in PlaceHint, hence the 0.
void TMyHintWindow::ActivateHint(const RECT&, const std::wstring& text) {
  POINT p;
  GetCursorPos(&p);
  SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ActivateHintAt(text, p, screen, HintWithTip ? 0 : VisibleCursorHeight());
}

void TMyHintWindow::ActivateHintAt(const std::wstring& text, POINT p, SIZE screen, int cursorHeight) {
  SetCaption(text);
  FPos = hpBottomRight;
  RECT size = CalcHintRect(screen.cx / 2, text);
  const int w = size.right - size.left, h = size.bottom - size.top;
  POINT at = PlaceHint(SIZE{w, h}, p, screen, HintWithTip, cursorHeight);
  HandleNeeded();
  if (!handle_) return;
  if (Shaped()) {
    FPos = HintPosFor(RECT{at.x, at.y, at.x + w, at.y + h}, p);
    if (HintWithTip) {
      // Makes room for the tip on the side facing the cursor. With a tip of 10 x 18 and the window
      // below right, a body at (0, 0, 148, 28) moves to (10, 18, 158, 46).
      if (!IsTopPos(FPos)) {
        OffsetRect(&FRect, 0, FTileSize.y);
        OffsetRect(&FTextRect, 0, FTileSize.y);
      }
      if (IsRightPos(FPos)) {
        OffsetRect(&FRect, FTileSize.x, 0);
        OffsetRect(&FTextRect, FTileSize.x, 0);
      }
    }
    if (IsWindowVisible(handle_)) {
      // Hidden first, so that the screen under the old shape is repainted.
      SetWindowPos(handle_, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      if (HWND active = GetActiveWindow()) UpdateWindow(active);
    }
  }
  // Must precede the region, because CreateHintRegion takes the point of the tip from Width() and
  // Height().
  SetBounds(at.x, at.y, w, h);
  ApplyRegionAndAlpha();
  SetWindowPos(handle_, HWND_TOPMOST, at.x, at.y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  TControl::SetVisible(true);
  Invalidate();
}

void TMyHintWindow::ApplyRegionAndAlpha() {
  if (Shaped()) {
    HRGN body = CreateHintRegion(false);
    base::TRegionHandle shadow(CreateHintRegion(true));
    CombineRgn(body, body, shadow.get(), RGN_OR);
    SetWindowRgn(handle_, body, FALSE);  // the window owns the region now
  } else {
    // Removes the region that an earlier, shaped activation may have left.
    SetWindowRgn(handle_, nullptr, FALSE);
  }
  LONG ex = GetWindowLongW(handle_, GWL_EXSTYLE);
  if (HintAlphaLevel < 255) {
    // The layered style has to be in place before the alpha level can be set.
    SetWindowLongW(handle_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(handle_, 0, HintAlphaLevel, LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongW(handle_, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
  }
}

// The caller owns the returned region. It is in client coordinates, which equal window coordinates
// here because the popup has no border.
HRGN TMyHintWindow::CreateHintRegion(bool isShadow) const {
  const int shadow = isShadow ? HintShadowSize : 0;
  RECT b = FRect;
  InflateRect(&b, -1, -1);
  OffsetRect(&b, shadow, shadow);
  HRGN rgn;
  switch (HintWindowShape) {
    case 1:
      rgn = CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, FRoundFactor, FRoundFactor);
      break;
    case 2:
      rgn = CreateEllipticRgn(b.left, b.top, b.right, b.bottom);
      break;
    default:
      rgn = CreateRectRgn(b.left, b.top, b.right, b.bottom);
      break;
  }
  if (!HintWithTip) return rgn;
  RECT t = FTextRect;
  OffsetRect(&t, shadow, shadow);
  // The base of the tip runs from tw / 4 to tw * 2 along the text edge; capping tw at half the
  // width keeps it within the text rectangle. A text rectangle of 146 x 26 gives tw = 8 and a base
  // from 2 to 16.
  const int tw = std::min(std::max(8, std::min(RectWidth(t), RectHeight(t)) / 4), RectWidth(t) / 2);
  const bool right = IsRightPos(FPos), top = IsTopPos(FPos);
  POINT pts[3];
  // The point sits in the window corner nearest the cursor and does not move with the shadow; only
  // the base does.
  pts[0] = POINT{right ? 0 : Width(), top ? Height() - HintShadowSize : 0};
  // The base lies on the text rectangle, inside the body, so that the union leaves no gap even
  // where an ellipse curves away.
  const int edgeY = top ? t.bottom : t.top;
  if (right) {
    pts[1] = POINT{t.left + tw / 4, edgeY};
    pts[2] = POINT{t.left + tw * 2, edgeY};
  } else {
    pts[1] = POINT{t.right - tw / 4, edgeY};
    pts[2] = POINT{t.right - tw * 2, edgeY};
  }
  base::TRegionHandle tip(CreatePolygonRgn(pts, 3, WINDING));
  CombineRgn(rgn, rgn, tip.get(), RGN_OR);
  return rgn;
}

void TMyHintWindow::PaintHintRegion(ui::TCanvas& c, HRGN region, bool isShadow) const {
  HDC dc = c.Handle();
  if (isShadow) {
    base::TBrushHandle brush(CreateSolidBrush(ui::ColorToRGB(ui::clBtnShadow)));
    FillRgn(dc, region, brush.get());
    return;
  }
  base::TBrushHandle fill(CreateSolidBrush(ui::ColorToRGB(Color())));
  FillRgn(dc, region, fill.get());
  if (HintWindowShape != 0 || HintWithTip) {
    base::TBrushHandle frame(CreateSolidBrush(ui::ColorToRGB(ui::SysColor(COLOR_3DDKSHADOW))));
    FrameRgn(dc, region, frame.get(), 1, 1);
  } else {
    RECT r = FRect;
    DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
  }
}

void TMyHintWindow::DrawHintText(ui::TCanvas& c, const std::wstring& heading,
                                 const std::wstring& body) const {
  const ui::TBitmap& icon = HintTipBitmap();
  const UINT align = ui::AlignmentTextFlags(static_cast<ui::TAlignment>(HintTextAlignment)) |
                     DrawTextBiDiModeFlagsReadingOnly();
  // Without a heading the body is drawn beside the icon; with one, it starts below the icon at the
  // left edge. Bold must be off again by then, as the body was measured without it.
  RECT r = FTextRect;
  r.left += icon.Width() + 12;
  r.top += 2;
  r.right -= 6;
  c.Brush.SetStyle(ui::bsClear);
  if (!heading.empty()) {
    c.Font.SetStyle(c.Font.Style() | ui::fsBold);
    c.Font.SetColor(HintTextColor);
    c.DrawText(heading, r, DT_NOPREFIX | align);
    r.left = FTextRect.left + 6;
    r.top += icon.Height() + 2;
    c.Font.SetStyle(c.Font.Style() & ~ui::fsBold);
  }
  c.Font.SetColor(ui::Application.HintFont().Color());
  c.DrawText(body, r, DT_WORDBREAK | DT_NOPREFIX | align);
}

void TMyHintWindow::Paint() {
  const std::wstring heading = MessageHeading(Caption()), body = MessageBody(Caption());
  RECT client = ClientRect();
  // Everything is composed in FImage and copied to the window in one step, which avoids flicker.
  // An empty client area paints nothing.
  if (!FImage.SetSize(client.right, client.bottom) || FImage.Empty()) return;
  ui::TCanvas& c = FImage.Canvas();
  c.Font.Assign(Font());
  c.Brush.SetColor(Color());
  c.FillRect(client);
  {
    base::TRegionHandle bodyRgn(CreateHintRegion(false));
    base::TRegionHandle shadowRgn(CreateHintRegion(true));
    // The shadow goes first, since the body covers most of it.
    if (HintShadowSize > 0) PaintHintRegion(c, shadowRgn.get(), true);
    PaintHintRegion(c, bodyRgn.get(), false);
  }
  const ui::TBitmap& icon = HintTipBitmap();
  if (!heading.empty() && HintBackColor != ui::clNone && HintWindowShape == 0) {
    c.Brush.SetColor(HintBackColor);
    c.FillRect(RECT{FTextRect.left, FTextRect.top, FTextRect.right, FTextRect.top + icon.Height() + 4});
  }
  DrawBitmapBlended(c, FTextRect.left + 6, FTextRect.top + 2, icon.Width(), icon.Height(), icon, 0, 0,
                    icon.Width(), icon.Height());
  DrawHintText(c, heading, body);
  GdiFlush();
  BitBlt(Canvas().Handle(), 0, 0, client.right, client.bottom, FImage.DC(), 0, 0, SRCCOPY);
}

LRESULT TMyHintWindow::WndProc(UINT msg, WPARAM w, LPARAM l) {
  // There is no frame to draw, and Paint covers the whole client area, so erasing first would only
  // flicker.
  if (msg == WM_NCPAINT) return 0;
  if (msg == WM_ERASEBKGND) return 1;
  return THintWindow::WndProc(msg, w, l);
}

}  // namespace controls
