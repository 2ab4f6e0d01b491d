#pragma once
// A windowless picture, or a system icon, drawn at the control's top-left
// corner or centred in it.
#include "ui/GraphicControl.h"
#include "ui/Picture.h"

namespace ui {

class TImage : public TGraphicControl {
 public:
  TImage();
  TPicture& Picture() { return picture_; }
  bool Stretch = false;
  // Unstretched, the picture stands in the middle of the control, not at its corner.
  bool Center = false;
  // A picture without alpha lets the background show where it has its
  // transparent colour (its bottom-left pixel).
  bool Transparent = false;
  // An icon drawn in the control's size; not owned (system icons are shared).
  void SetIcon(HICON icon);

 protected:
  void Paint() override;

 private:
  TPicture picture_;
  HICON icon_ = nullptr;
};

}  // namespace ui
