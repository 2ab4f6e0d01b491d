/*
 * Draws a picture in a control and works out where it goes. The geometry sits in two free
 * functions: CoolImageDestRect decides whether the stretch mode scales the picture, and
 * ScaleToClient gives the scaled size. A change to the picture or to a drawing option ends in
 * PictureChanged, which resizes an auto-sized control, decides whether it is opaque and asks for a
 * repaint. Paint then asks DestRect for the rectangle again, so both steps use the same geometry.
 * The drawing_ flag they share stops a change raised during painting from invalidating the control
 * again.
 */
#include "controls/CoolImage.h"

#include "base/Files.h"
#include "controls/CommonCtrl.h"
#include "controls/RoundToEven.h"

namespace controls {

SIZE ScaleToClient(int W, int H, int ClientW, int ClientH, bool Proportional) {
  // Without Proportional the picture fills the whole client area. An empty picture leaves here
  // too, as both divisions below need W and H of at least 1.
  if (!Proportional || W < 1 || H < 1) return SIZE{ClientW, ClientH};
  // Client x aspect and client / aspect, in integers so that a half is exact.
  auto byAspect = [&](int clientH) { return static_cast<int>(RoundDivToEven(1LL * clientH * W, H)); };
  auto byInverse = [&](int clientW) { return static_cast<int>(RoundDivToEven(1LL * clientW * H, W)); };
  int w, h;
  // The longer side is fitted first, and the other one follows from the aspect. If that one does
  // not fit, it becomes the limit instead: 30 x 40 in 100 x 50 gives h = 50 and w = 37.5, rounded
  // to 38, while 100 x 120 in 50 x 100 first gives w = 83, so it ends as 50 x 60.
  if (W <= H) {
    h = ClientH;
    w = byAspect(ClientH);
    if (w > ClientW) {
      w = ClientW;
      h = byInverse(ClientW);
    }
  } else {
    w = ClientW;
    h = byInverse(ClientW);
    if (h > ClientH) {
      h = ClientH;
      w = byAspect(ClientH);
    }
  }
  return SIZE{w, h};
}

RECT CoolImageDestRect(int W, int H, int ClientW, int ClientH, TStretchType Stretch, bool Proportional,
                       bool Center) {
  bool scale = false;
  switch (Stretch) {
    case stReduce:
      // One side too large is enough to reduce, but enlarging needs both sides smaller: 40 x 120
      // in 105 x 105 keeps its real size under stEnlarge.
      scale = W > ClientW || H > ClientH;
      break;
    case stEnlarge:
      scale = W < ClientW && H < ClientH;
      break;
    case stAlwas:
      scale = true;
      break;
    case stRealSize:
      break;
  }
  if (scale) {
    SIZE s = ScaleToClient(W, H, ClientW, ClientH, Proportional);
    W = s.cx;
    H = s.cy;
  }
  RECT r{0, 0, W, H};
  // The offset is negative for a picture larger than the control, which crops both sides alike:
  // 200 wide in 100 starts at -50.
  if (Center) OffsetRect(&r, (ClientW - W) / 2, (ClientH - H) / 2);
  return r;
}

TCoolImage::TCoolImage() : picture_(std::make_unique<ui::TPicture>()) {
  picture_->OnChange = [this] { PictureChanged(); };
  SetBounds(0, 0, 105, 105);
}

// The handler captures this, and picture_ is destroyed only after this body, so it is detached
// first.
TCoolImage::~TCoolImage() { picture_->OnChange = nullptr; }

void TCoolImage::LoadImgFromFile(const std::wstring& FileName) {
  // Loading goes into a local bitmap, so a failed load leaves the shown picture untouched.
  ui::TBitmap bmp;
  if (base::FileExists(FileName) && bmp.LoadFromFile(FileName) && !bmp.Empty()) picture_->AssignBitmap(bmp);
}

void TCoolImage::LoadImgFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap bmp;
  if (bmp.LoadFromResourceName(Instance, ResourceName) && !bmp.Empty()) picture_->AssignBitmap(bmp);
}

void TCoolImage::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  // SetBounds puts the picture's size in place of the current one. Switching off keeps the size
  // reached.
  if (v) SetBounds(Left(), Top(), Width(), Height());
}

void TCoolImage::SetCenter(bool v) {
  if (v == center_) return;
  center_ = v;
  PictureChanged();
}

void TCoolImage::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  PictureChanged();
}

void TCoolImage::SetProportional(bool v) {
  if (v == proportional_) return;
  proportional_ = v;
  PictureChanged();
}

void TCoolImage::SetStretch(TStretchType v) {
  if (v == stretch_) return;
  stretch_ = v;
  PictureChanged();
}

void TCoolImage::SetClickable(bool v) {
  if (v == clickable_) return;
  clickable_ = v;
  // No cursor of its own: the parent's shows.
  SetCursor(v ? LoadCursorW(nullptr, IDC_HAND) : nullptr);
}

void TCoolImage::Click() {
  if (clickable_) PlaySkinSound(ClickSnd, false);
  ui::TGraphicControl::Click();
}

RECT TCoolImage::DestRect() const {
  return CoolImageDestRect(picture_->Width(), picture_->Height(), ClientWidth(), ClientHeight(), stretch_,
                           proportional_, center_);
}

bool TCoolImage::CanAutoSize(int& NewWidth, int& NewHeight) const {
  if (picture_->Width() <= 0 || picture_->Height() <= 0) return false;
  switch (Align()) {
    case ui::alNone:
      NewWidth = picture_->Width();
      NewHeight = picture_->Height();
      break;
    case ui::alTop:
    case ui::alBottom:
      NewHeight = picture_->Height();
      break;
    case ui::alLeft:
    case ui::alRight:
      NewWidth = picture_->Width();
      break;
    case ui::alClient:
      break;
  }
  return true;
}

void TCoolImage::SetBounds(int left, int top, int width, int height) {
  // The result can be ignored: on false both values are as the caller passed them, and an aligned
  // side also keeps its value.
  if (autoSize_) CanAutoSize(width, height);
  ui::TGraphicControl::SetBounds(left, top, width, height);
}

bool TCoolImage::GraphicTransparent() const {
  const ui::TBitmap& bmp = picture_->Bitmap();
  if (bmp.Transparent()) return true;
  // Icons always draw with their mask, and PNG pictures with their alpha.
  ui::TImageFormat f = picture_->Format();
  return f == ui::TImageFormat::Ico || (f == ui::TImageFormat::Png && bmp.PixelFormat() == ui::pf32bit);
}

void TCoolImage::PictureChanged() {
  // Resizing comes first because DestRect below depends on the client size.
  if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
    SetBounds(Left(), Top(), Width(), Height());
  if (!picture_->Empty()) {
    if (picture_->Format() != ui::TImageFormat::Ico) picture_->Bitmap().SetTransparent(transparent_);
    RECT d = DestRect();
    // Opaque needs full cover as well as a solid picture: 50 x 50 at real size in a 105 x 105
    // control leaves background to be painted by the parent.
    bool covers = d.left <= 0 && d.top <= 0 && d.right >= ClientWidth() && d.bottom >= ClientHeight();
    SetOpaque(!GraphicTransparent() && covers);
    if (DoPaletteChange() && drawing_) Repaint();
  } else {
    SetOpaque(false);
  }
  if (!drawing_) Invalidate();
}

void TCoolImage::Paint() {
  drawing_ = true;
  ui::TCanvas& c = Canvas();
  RECT d = DestRect();
  const ui::TBitmap& bmp = picture_->Bitmap();
  const int w = d.right - d.left, h = d.bottom - d.top;
  if (!bmp.Empty()) {
    if (picture_->Format() == ui::TImageFormat::Bmp) {
      if (transparent_) {
        DrawBitmapBlended(c, d.left, d.top, w, h, bmp, 0, 0, bmp.Width(), bmp.Height());
      } else {
        DrawBitmapStretched(c, d.left, d.top, w, h, bmp, 0, 0, bmp.Width(), bmp.Height());
      }
    } else {
      c.StretchDraw(d, bmp);
    }
  }
  DrawDesignerFrame(c, ClientRect(), this);
  // Cleared before the inherited Paint, so a picture change made in there invalidates again.
  drawing_ = false;
  ui::TGraphicControl::Paint();
}

}  // namespace controls
