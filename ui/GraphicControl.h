#pragma once
// A windowless control that paints itself on a canvas over its parent's context.
#include "ui/Canvas.h"
#include "ui/Control.h"

namespace ui {

class TGraphicControl : public TControl {
 public:
  TCanvas& Canvas() { return canvas_; }
  void PaintTo(HDC dc) override;
  std::function<void()> OnPaint;

 protected:
  // The canvas is attached to the parent's context, with the control's font.
  virtual void Paint();

 private:
  TCanvas canvas_;
};

}  // namespace ui
