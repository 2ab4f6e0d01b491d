#pragma once
// The canvas brush: a colour and a solid or clear style.
#include <functional>

#include "base/GdiHandle.h"
#include "ui/Color.h"

namespace ui {

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor v) {
    if (v == color_ && style_ == bsSolid) return;
    color_ = v;
    style_ = bsSolid;
    Changed();
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle v) {
    if (v == style_) return;
    style_ = v;
    Changed();
  }
  HBRUSH Handle() const {
    if (!handle_) {
      handle_.reset(style_ == bsClear ? nullptr : CreateSolidBrush(ColorToRGB(color_)));
    }
    return style_ == bsClear ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : handle_.get();
  }

  std::function<void()> OnChange;

 private:
  void Changed() {
    base::TBrushHandle old(handle_.release());  // deleted once the listener (a canvas) let go of it
    if (OnChange) OnChange();
  }
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  mutable base::TBrushHandle handle_;
};

}  // namespace ui
