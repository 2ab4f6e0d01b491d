#pragma once
// A windowless text label drawn with DrawTextW.
#include "ui/GraphicControl.h"

namespace ui {

class TLabel : public TGraphicControl {
 public:
  TLabel();
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool ShowAccelChar = true;
  // Sizes the label to its text (width kept when word-wrapping).
  void AdjustBounds();

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  UINT TextFlags() const;

 private:
  bool wordWrap_ = false;
  bool autoSize_ = true;
  bool transparent_ = true;
};

}  // namespace ui
