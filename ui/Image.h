#pragma once
// A windowless picture, or a system icon, drawn at the control's top-left corner.
#include "ui/GraphicControl.h"
#include "ui/Picture.h"

namespace ui {

class TImage : public TGraphicControl {
 public:
  TImage();
  TPicture& Picture() { return picture_; }
  bool Stretch = false;
  // An icon drawn in the control's size; not owned (system icons are shared).
  void SetIcon(HICON icon);

 protected:
  void Paint() override;

 private:
  TPicture picture_;
  HICON icon_ = nullptr;
};

}  // namespace ui
