#pragma once
// A windowless sunken line or frame: an etched edge along the side or sides Shape names.
#include "ui/GraphicControl.h"

namespace ui {

enum TBevelShape { bvFrame, bvTopLine, bvLeftLine };

class TBevel : public TGraphicControl {
 public:
  TBevel();
  TBevelShape Shape = bvFrame;

 protected:
  void Paint() override;
};

}  // namespace ui
