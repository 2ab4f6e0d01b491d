/*
 * Runs a row of pictures cut from one strip of square frames, moving a lit picture along it. The
 * timer calls TimerTick, which advances the shared state through StepProgressImage and repaints;
 * Paint then picks a frame for each picture from that state. Changes of strip, count or spacing go
 * through UpdateSize, because the control's size follows from these three.
 */
#include "controls/ProgressImage.h"

#include <algorithm>

#include "base/Files.h"
#include "controls/CommonCtrl.h"

namespace controls {

void StepProgressImage(TProgressImageState& State, int Frames, int PictCount) {
  Frames = std::max(Frames, 1);
  PictCount = std::max(PictCount, 1);
  // With 4 frames the lit picture goes 0, 1, 2, 3 while the fading one goes 3, 2, 1, 0. The fourth
  // tick moves both indexes on, so the picture just fully lit starts to fade from frame 3. Testing
  // with >= also restarts a state left too high by a strip with fewer frames.
  if (State.ActivePictUpState >= Frames - 1) {
    State.ActivePictUpState = 0;
    // A row made shorter meanwhile may leave an index past its end.
    State.ActivePictUp = State.ActivePictUp + 1 >= PictCount ? 0 : State.ActivePictUp + 1;
    State.ActivePictDown = State.ActivePictDown + 1 >= PictCount ? 0 : State.ActivePictDown + 1;
  } else {
    ++State.ActivePictUpState;
  }
  State.ActivePictDownState = Frames - 1 - State.ActivePictUpState;
}

int ProgressImageWidth(int CellWidth, int PictCount, int PictSpacing) {
  return CellWidth * PictCount + (PictCount - 1) * PictSpacing;
}

TProgressImage::TProgressImage() : pictImg_(std::make_unique<ui::TBitmap>(40, 10)) {
  SetOpaque(false);
  UpdateSize();
  timer_.OnTimer = [this] { TimerTick(); };
  timer_.SetInterval(50);
  timer_.SetEnabled(true);
}

TProgressImage::~TProgressImage() {
  timer_.SetEnabled(false);
  timer_.OnTimer = nullptr;
}

void TProgressImage::SetPictImg(const ui::TBitmap& Value) {
  if (Value.Empty()) return;
  pictImg_->Assign(Value);
  // A strip narrower than high still has one frame.
  pictFrames_ = std::max(pictImg_->Width() / pictImg_->Height(), 1);
  UpdateSize();
}

void TProgressImage::LoadPictImgFromFile(const std::wstring& FileName) {
  ui::TBitmap bmp;
  if (base::FileExists(FileName) && bmp.LoadFromFile(FileName) && !bmp.Empty()) SetPictImg(bmp);
}

void TProgressImage::LoadPictImgFromRes(HINSTANCE Instance, const std::wstring& ResourceName) {
  ui::TBitmap bmp;
  if (bmp.LoadFromResourceName(Instance, ResourceName) && !bmp.Empty()) SetPictImg(bmp);
}

void TProgressImage::SetInterval(UINT v) {
  if (v == timer_.Interval()) return;
  timer_.SetInterval(std::max<UINT>(v, 50));
}

void TProgressImage::SetPictCount(int v) {
  if (v == pictCount_) return;
  pictCount_ = std::max(v, 1);
  UpdateSize();
}

void TProgressImage::SetPictSpacing(int v) {
  if (v == pictSpacing_) return;
  pictSpacing_ = std::max(v, 1);
  UpdateSize();
}

void TProgressImage::SetBounds(int left, int top, int width, int height) {
  // The width and height passed in are dropped. By default this gives 10 * 6 + 5 * 11 = 115 by 10.
  ui::TGraphicControl::SetBounds(left, top, ProgressImageWidth(CellWidth(), pictCount_, pictSpacing_),
                                 pictImg_->Height());
}

void TProgressImage::UpdateSize() {
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TProgressImage::TimerTick() {
  StepProgressImage(state_, pictFrames_, pictCount_);
  if (Showing()) Repaint();
}

void TProgressImage::Paint() {
  ui::TCanvas& c = Canvas();
  const int cw = CellWidth(), h = pictImg_->Height();
  for (int i = 0; i < pictCount_; ++i) {
    int f = 0;
    // In a row of one picture both indexes become 0, and the lit one wins.
    if (i == state_.ActivePictUp) {
      f = state_.ActivePictUpState;
    } else if (i == state_.ActivePictDown) {
      f = state_.ActivePictDownState;
    }
    DrawBitmapBlended(c, (cw + pictSpacing_) * i, 0, cw, h, *pictImg_, cw * f, 0, cw, h);
  }
  DrawDesignerFrame(c, ClientRect(), this);
  TGraphicControl::Paint();
}

}  // namespace controls
