#include "controls/CommonCtrl.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Handle.h"
#include "base/Str.h"
#include "controls/RichViewFm.h"
#include "engine/LogEngine.h"
#include "engine/SkinLoader.h"
#include "engine/WaitPump.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/WinControl.h"

namespace controls {

std::wstring DefaultFontName = L"Tahoma";
BYTE ControlAlphaLevel = 255;
bool DesignerBorders = false;
ui::TControl* DesignerSelControl = nullptr;
ui::TColor DesignerFrameColor = ui::clRed;
ui::TColor DesignerSelFrameColor = ui::clBlue;

bool SystemWaveOutputPresent() {
  if (waveOutGetNumDevs() == 0) return false;
  WAVEOUTCAPSW caps;
  return waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof(caps)) == MMSYSERR_NOERROR;
}

namespace {
bool SystemSoundPlayer(const wchar_t* fileName, DWORD flags) {
  return PlaySoundW(fileName, nullptr, flags) != FALSE;
}
}  // namespace

TWaveOutputPresentFunc WaveOutputPresent = SystemWaveOutputPresent;
TSoundPlayerFunc SoundPlayer = SystemSoundPlayer;

namespace {

uint32_t Le32At(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t Le16At(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

std::wstring FormatBlockFault(const uint8_t* f) {
  const uint16_t tag = Le16At(f), channels = Le16At(f + 2), align = Le16At(f + 12), bits = Le16At(f + 14);
  const uint32_t rate = Le32At(f + 4), perSecond = Le32At(f + 8);
  if (channels == 0) return L"0 channels";
  if (rate == 0) return L"a rate of 0";
  if (perSecond == 0) return L"0 bytes a second";
  if (align == 0) return L"a block alignment of 0";
  // PCM, IEEE float and the extensible format carry samples of the bits
  // given; a compressed format may leave them 0.
  if (tag == 1 || tag == 3 || tag == 0xFFFE) {
    if (bits == 0) return L"0 bits per sample";
    if ((uint32_t)channels * ((bits + 7u) / 8u) != align)
      return L"a block alignment of " + base::IntToStr(align) + L" for " + base::IntToStr(channels) +
             L" channels of " + base::IntToStr(bits) + L" bits";
  }
  return {};
}

}  // namespace

std::wstring WaveFormatFault(const std::wstring& FileName) {
  base::THandle h(CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return {};
  uint8_t head[12];
  DWORD got = 0;
  if (!ReadFile(h.get(), head, sizeof head, &got, nullptr) || got < sizeof head ||
      std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return {};  // no RIFF wave: the player answers for it
  // The chunks up to the format block, each padded to an even size.
  for (int chunks = 0; chunks < 64; ++chunks) {
    uint8_t chunk[8];
    if (!ReadFile(h.get(), chunk, sizeof chunk, &got, nullptr) || got < sizeof chunk) break;
    const uint32_t size = Le32At(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t f[16];
      if (size < sizeof f) return L"a format block of " + base::IntToStr((long long)size) + L" bytes";
      if (!ReadFile(h.get(), f, sizeof f, &got, nullptr) || got < sizeof f) return L"a cut format block";
      return FormatBlockFault(f);
    }
    LARGE_INTEGER skip{};
    skip.QuadPart = (LONGLONG)size + (size & 1);
    if (!SetFilePointerEx(h.get(), skip, nullptr, FILE_CURRENT)) break;
  }
  return L"no format block";
}

void PlaySkinSound(const std::wstring& FileName, bool Wait) {
  if (!InterfacePlaySound || !base::FileExists(FileName)) return;
  static std::set<std::wstring> refused;  // warned about once each
  const std::wstring key = base::UpperCase(FileName);
  if (refused.count(key)) return;
  if (std::wstring fault = WaveFormatFault(FileName); !fault.empty()) {
    refused.insert(key);
    LogWarning(L"The sound " + FileName + L" has " + fault + L" in its format; it is not played.");
    return;
  }
  if (!WaveOutputPresent()) return;
  SoundPlayer(FileName.c_str(), SkinSoundFlags | (Wait ? 0 : SND_ASYNC));
}

// Messages are processed before the clock is read, so even a delay of 0 runs one round and sleeps
// about 10 ms. Handlers run in here: callers must expect their own state to change meanwhile, and
// a slow handler lengthens the wait.
void ProcessDelay(int Milliseconds) {
  DWORD start = GetTickCount();
  for (;;) {
    ui::Application.ProcessMessages();
    Sleep(10);
    DWORD now = GetTickCount();
    // The tick difference is unsigned; widening it to 64 bits keeps the comparison signed, so a
    // negative delay ends after one round instead of turning into a huge count.
    if (now < start || static_cast<long long>(now - start) >= Milliseconds || ui::Application.Terminated())
      break;
  }
}

void ConnectEngineWaits() {
  SetProcessMessagesHook([] { ui::Application.ProcessMessages(); });
  SetTerminatedHook([] { return ui::Application.Terminated(); });
  ConnectTextViewer();
}

bool IsAccelKey(wchar_t Key, const std::wstring& Caption) { return ui::IsAccelChar(Key, Caption); }

namespace {

// Halftone stretching wants the brush origin reset; both are put back.
class THalftone {
 public:
  // GDI hands out the old mode and the old brush origin only when new ones are set, so both are
  // caught here. The object must live as long as the blits it serves.
  explicit THalftone(HDC dc) : dc_(dc), mode_(SetStretchBltMode(dc, HALFTONE)) {
    SetBrushOrgEx(dc, 0, 0, &org_);
  }
  ~THalftone() {
    SetBrushOrgEx(dc_, org_.x, org_.y, nullptr);
    SetStretchBltMode(dc_, mode_);
  }

 private:
  HDC dc_;
  int mode_;
  POINT org_{};
};

// Copies src to dst leaving out the pixels where the monochrome mask is 1;
// the mask is read at (mx, my) with the source's size. Colours and mask are
// both stretched pixel by pixel: the mask must stay black and white, and
// colours smoothed under it would take in the left-out colour at its edges.
bool TransparentStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                           HDC mask, int mx, int my) {
  if (w <= 0 || h <= 0) return false;
  base::TMemoryDC mem(dst);
  base::TBitmapHandle bmp(CreateCompatibleBitmap(dst, w, h));
  if (!mem || !bmp) return false;
  base::TSelectObject sel(mem.get(), bmp.get());
  SetStretchBltMode(mem.get(), COLORONCOLOR);
  bool ok = StretchBlt(mem.get(), 0, 0, w, h, src, sx, sy, sw, sh, SRCCOPY) != FALSE;
  SetBkColor(mem.get(), RGB(255, 255, 255));
  SetTextColor(mem.get(), RGB(0, 0, 0));
  ok = ok && StretchBlt(mem.get(), 0, 0, w, h, mask, mx, my, sw, sh, 0x00220326 /* DSna */);
  COLORREF oldBk = SetBkColor(dst, RGB(255, 255, 255));
  COLORREF oldText = SetTextColor(dst, RGB(0, 0, 0));
  int oldMode = SetStretchBltMode(dst, COLORONCOLOR);
  ok = ok && StretchBlt(dst, x, y, w, h, mask, mx, my, sw, sh, SRCAND);
  ok = ok && BitBlt(dst, x, y, w, h, mem.get(), 0, 0, SRCPAINT);
  SetStretchBltMode(dst, oldMode);
  SetTextColor(dst, oldText);
  SetBkColor(dst, oldBk);
  return ok;
}

}  // namespace

bool DrawBitmapBlended(ui::TCanvas& Canvas, int X, int Y, int W, int H, const ui::TBitmap& Bitmap, int SrcX,
                       int SrcY, int SrcW, int SrcH) {
  HDC dc = Canvas.Handle();
  if (!dc || Bitmap.Empty()) return false;
  GdiFlush();
  THalftone halftone(dc);
  if (Bitmap.PixelFormat() == ui::pf32bit) {
    // AC_SRC_ALPHA expects colour channels already multiplied by alpha; the constant level is
    // applied on top.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, ControlAlphaLevel, AC_SRC_ALPHA};
    return AlphaBlend(dc, X, Y, W, H, Bitmap.DC(), SrcX, SrcY, SrcW, SrcH, bf) != FALSE;
  }
  // Other formats go by the mask, read at the same source position as the image; ControlAlphaLevel
  // has no effect here.
  base::TMemoryDC maskDC(nullptr);
  if (!maskDC) return false;
  base::TSelectObject sel(maskDC.get(), Bitmap.MaskHandle());
  return TransparentStretchBlt(dc, X, Y, W, H, Bitmap.DC(), SrcX, SrcY, SrcW, SrcH, maskDC.get(), SrcX, SrcY);
}

bool DrawBitmapStretched(ui::TCanvas& Canvas, int X, int Y, int W, int H, const ui::TBitmap& Bitmap, int SrcX,
                         int SrcY, int SrcW, int SrcH) {
  HDC dc = Canvas.Handle();
  if (!dc || Bitmap.Empty()) return false;
  GdiFlush();
  THalftone halftone(dc);
  return StretchBlt(dc, X, Y, W, H, Bitmap.DC(), SrcX, SrcY, SrcW, SrcH, SRCCOPY) != FALSE;
}

namespace {

// Two opposite margins may not exceed the smaller of the two sizes; an
// excess is taken from both in proportion.
void ClampMargins(int& a, int& b, int limit) {
  // Negative margins count as 0. With a = 30, b = 10 and limit 20 the total is 40, so a becomes 30
  // * 20 / 40 = 15 and b the remaining 5; the subtraction makes the pair fill the limit exactly
  // despite rounding.
  a = std::max(a, 0);
  b = std::max(b, 0);
  long long total = static_cast<long long>(a) + b;  // two margins from the skin may pass the int range
  if (total <= limit) return;
  a = static_cast<int>(a * static_cast<long long>(limit) / total);
  b = limit - a;
}

std::unique_ptr<ui::TBitmap> LoadSliceSource(const std::wstring& fileName) {
  auto src = std::make_unique<ui::TBitmap>();
  if (base::LowerCase(base::ExtractFileExt(fileName)) == L".bmp") {
    if (!src->LoadFromFile(fileName)) return nullptr;
    return src;
  }
  ui::TPicture picture;
  if (!picture.LoadFromFile(fileName) || !src->SetSize(picture.Width(), picture.Height()) || src->Empty())
    return nullptr;
  picture.Draw(src->Canvas(), 0, 0);
  GdiFlush();
  return src;
}

}  // namespace

std::unique_ptr<ui::TBitmap> DrawSkinImageSliced(const std::wstring& FileName, int Width, int Height,
                                                 int LeftMargin, int TopMargin, int RightMargin,
                                                 int BottomMargin) {
  if (!base::FileExists(FileName) || Width <= 0 || Height <= 0) return nullptr;
  std::unique_ptr<ui::TBitmap> src = LoadSliceSource(FileName);
  if (!src || src->Empty()) return nullptr;
  auto result = std::make_unique<ui::TBitmap>(Width, Height);
  if (result->Empty()) return nullptr;
  const int SW = src->Width(), SH = src->Height();
  int L = LeftMargin, R = RightMargin, T = TopMargin, B = BottomMargin;
  ClampMargins(L, R, std::min(SW, Width));
  ClampMargins(T, B, std::min(SH, Height));
  HDC s = src->DC();
  HDC d = result->Canvas().Handle();
  GdiFlush();
  THalftone halftone(d);
  struct TSlice {
    int sl, st, sr, sb, dl, dt, dr, db;
  };
  // Source edges, then target edges, row by row. A source 30 wide with side margins of 10, drawn
  // 100 wide, has source columns of 10, 10, 10 and target columns of 10, 80, 10. Slices left
  // without area are skipped below.
  const TSlice slices[9] = {
      {0, 0, L, T, 0, 0, L, T},
      {L, 0, SW - R, T, L, 0, Width - R, T},
      {SW - R, 0, SW, T, Width - R, 0, Width, T},
      {0, T, L, SH - B, 0, T, L, Height - B},
      {L, T, SW - R, SH - B, L, T, Width - R, Height - B},
      {SW - R, T, SW, SH - B, Width - R, T, Width, Height - B},
      {0, SH - B, L, SH, 0, Height - B, L, Height},
      {L, SH - B, SW - R, SH, L, Height - B, Width - R, Height},
      {SW - R, SH - B, SW, SH, Width - R, Height - B, Width, Height},
  };
  for (const TSlice& c : slices) {
    int sw = c.sr - c.sl, sh = c.sb - c.st, dw = c.dr - c.dl, dh = c.db - c.dt;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
    if (sw == dw && sh == dh) {
      BitBlt(d, c.dl, c.dt, dw, dh, s, c.sl, c.st, SRCCOPY);  // corners stay exact
    } else {
      StretchBlt(d, c.dl, c.dt, dw, dh, s, c.sl, c.st, sw, sh, SRCCOPY);
    }
  }
  GdiFlush();
  return result;
}

int DrawUnicodeText(HDC DC, const std::wstring& Text, RECT& Rect, UINT Flags) {
  return DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect, Flags);
}

void DrawParentBackground(const ui::TControl* Control, HDC DC) {
  if (!Control || !Control->Parent() || !DC) return;
  ui::TWinControl* parent = Control->Parent();
  if (!parent->HandleAllocated()) return;
  // A windowless child asking from inside its parent's painting would start it over.
  static int depth = 0;
  // One counter serves all controls, so a nested request for a different control is dropped too.
  if (depth > 0) return;
  ++depth;
  struct TLeave {
    ~TLeave() { --depth; }
  } leave;
  base::TSaveDC save(DC);
  POINT p = Control->ClientOrigin();
  ::ScreenToClient(parent->Handle(), &p);
  POINT org;
  GetWindowOrgEx(DC, &org);
  // With the control at (10, 20) in its parent and an old origin of (0, 0), the origin becomes
  // (10, 20). The parent still draws in its own coordinates, and its point (10, 20) lands on the
  // control's top-left corner.
  SetWindowOrgEx(DC, org.x + p.x, org.y + p.y, nullptr);
  // The context passed twice marks a real erase request (see TWinControl).
  SendMessageW(parent->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  parent->PaintControls(DC);
}

void DrawParentBackgroundRect(const ui::TControl* Control, HDC DC, const RECT& Rect) {
  base::TSaveDC save(DC);
  // A clip region is given in device units: map Rect by the context's origin as it stands.
  POINT pts[2] = {{Rect.left, Rect.top}, {Rect.right, Rect.bottom}};
  LPtoDP(DC, pts, 2);
  base::TRegionHandle rgn(CreateRectRgn(pts[0].x, pts[0].y, pts[1].x, pts[1].y));
  // RGN_AND can only narrow the clip already in force. Being in device units, the region is not
  // moved by the origin shift in DrawParentBackground.
  ExtSelectClipRgn(DC, rgn.get(), RGN_AND);
  DrawParentBackground(Control, DC);
}

bool FocusCuesHidden(HWND Control) {
  HWND root = Control ? GetAncestor(Control, GA_ROOT) : nullptr;
  return root && (SendMessageW(root, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
}

void DrawDesignerFrame(ui::TCanvas& Canvas, const RECT& Rect, const ui::TControl* Control) {
  // Without a selection DesignerSelControl is null, and a null Control would match it but for the
  // first test.
  bool selected = Control && Control == DesignerSelControl;
  if (!DesignerBorders && !selected) return;
  ui::TColor oldColor = Canvas.Brush.Color();
  ui::TBrushStyle oldStyle = Canvas.Brush.Style();
  int oldWidth = Canvas.Pen.Width();
  Canvas.Pen.SetWidth(1);
  Canvas.Brush.SetColor(selected ? DesignerSelFrameColor : DesignerFrameColor);
  Canvas.FrameRect(Rect);
  Canvas.Brush.SetColor(oldColor);
  Canvas.Brush.SetStyle(oldStyle);
  Canvas.Pen.SetWidth(oldWidth);
}

}  // namespace controls
