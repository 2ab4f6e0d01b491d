#pragma once
// The canvas pen: colour and width, always solid.
#include <functional>

#include "base/GdiHandle.h"
#include "ui/Color.h"

namespace ui {

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor v) {
    if (v == color_) return;
    color_ = v;
    Changed();
  }
  int Width() const { return width_; }
  void SetWidth(int v) {
    if (v < 1) v = 1;
    if (v == width_) return;
    width_ = v;
    Changed();
  }
  HPEN Handle() const {
    if (!handle_) handle_.reset(CreatePen(PS_SOLID, width_, ColorToRGB(color_)));
    return handle_.get();
  }

  std::function<void()> OnChange;

 private:
  void Changed() {
    base::TPenHandle old(handle_.release());  // deleted once the listener (a canvas) let go of it
    if (OnChange) OnChange();
  }
  TColor color_ = clBlack;
  int width_ = 1;
  mutable base::TPenHandle handle_;
};

}  // namespace ui
