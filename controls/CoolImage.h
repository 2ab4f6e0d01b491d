#pragma once
// A picture of any of the skin's formats with a sizing rule, optional
// proportional scaling and centring, and transparent drawing of bitmaps.
#include <windows.h>

#include <string>

#include "ui/GraphicControl.h"
#include "ui/Picture.h"

namespace controls {

// Never scale; scale down only when larger than the control; scale up only
// when smaller; always scale.
enum TStretchType { stRealSize, stReduce, stEnlarge, stAlwas };

// A W x H picture fitted into a ClientW x ClientH control, the aspect kept
// when Proportional (halves round to even).
SIZE ScaleToClient(int W, int H, int ClientW, int ClientH, bool Proportional);
// Where a W x H picture is drawn in a ClientW x ClientH control.
RECT CoolImageDestRect(int W, int H, int ClientW, int ClientH, TStretchType Stretch, bool Proportional,
                       bool Center);

class TCoolImage : public ui::TGraphicControl {
 public:
  TCoolImage();
  ~TCoolImage() override;

  ui::TPicture& Picture() { return *picture_; }
  // Copies p; the picture-changed step then runs.
  void SetPicture(const ui::TPicture& p) { picture_->Assign(p); }
  // Bitmap files and resources only; a missing or empty bitmap changes nothing.
  void LoadImgFromFile(const std::wstring& FileName);
  void LoadImgFromRes(HINSTANCE Instance, const std::wstring& ResourceName);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool v);
  TStretchType Stretch() const { return stretch_; }
  void SetStretch(TStretchType v);
  bool IncrementalDisplay = false;
  bool Clickable() const { return clickable_; }
  // The hand cursor while clickable.
  void SetClickable(bool v);
  std::wstring ClickSnd;

  RECT DestRect() const;
  // The size auto-sizing gives: the picture's, along the free sides only when aligned.
  bool CanAutoSize(int& NewWidth, int& NewHeight) const;
  void Click() override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void Paint() override;
  void PictureChanged();
  // True-colour pictures carry no palette, so there is never one to realise.
  bool DoPaletteChange() { return false; }

 private:
  // Whether the picture lets its background show through where it draws.
  bool GraphicTransparent() const;

  std::unique_ptr<ui::TPicture> picture_;
  TStretchType stretch_ = stRealSize;
  bool center_ = false;
  bool transparent_ = false;
  bool drawing_ = false;
  bool proportional_ = false;
  bool clickable_ = false;
  bool autoSize_ = false;
};

}  // namespace controls
