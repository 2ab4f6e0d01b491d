#pragma once
// The running indicator: a row of small pictures in which one lights up while
// the one before it fades, stepping along the row on a timer.
#include <windows.h>

#include <memory>
#include <string>

#include "ui/Bitmap.h"
#include "ui/GraphicControl.h"
#include "ui/Timer.h"

namespace controls {

// The lit and the fading picture with their frames (frame 0 at rest,
// Frames - 1 fully lit).
struct TProgressImageState {
  int ActivePictUp = 1, ActivePictUpState = 0;
  int ActivePictDown = 0, ActivePictDownState = 3;
};
// One timer tick over a row of PictCount pictures of Frames frames each.
void StepProgressImage(TProgressImageState& State, int Frames, int PictCount);
// The row's width for pictures CellWidth wide.
int ProgressImageWidth(int CellWidth, int PictCount, int PictSpacing);

class TProgressImage : public ui::TGraphicControl {
 public:
  TProgressImage();
  ~TProgressImage() override;

  const ui::TBitmap& PictImg() const { return *pictImg_; }
  // Copies the strip; its frames are its width div its height. An empty
  // bitmap is ignored.
  void SetPictImg(const ui::TBitmap& Value);
  void LoadPictImgFromFile(const std::wstring& FileName);
  void LoadPictImgFromRes(HINSTANCE Instance, const std::wstring& ResourceName);

  bool Active() const { return timer_.Enabled(); }
  void SetActive(bool v) { timer_.SetEnabled(v); }
  UINT Interval() const { return timer_.Interval(); }
  // At least 50 ms.
  void SetInterval(UINT v);
  int PictCount() const { return pictCount_; }
  void SetPictCount(int v);  // at least 1
  int PictSpacing() const { return pictSpacing_; }
  void SetPictSpacing(int v);  // at least 1
  int PictFrames() const { return pictFrames_; }
  const TProgressImageState& State() const { return state_; }
  // What the timer does (tests call it directly).
  void TimerTick();
  // The size stays the row's own: only the position is taken.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void Paint() override;

 private:
  int CellWidth() const { return pictImg_->Width() / pictFrames_; }
  void UpdateSize();

  std::unique_ptr<ui::TBitmap> pictImg_;
  int pictCount_ = 6;
  TProgressImageState state_;
  int pictSpacing_ = 11;
  int pictFrames_ = 4;
  ui::TTimer timer_;
};

}  // namespace controls
