#pragma once
// A windowless text label drawn with DrawTextW.
#include "base/GdiHandle.h"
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
  virtual void AdjustBounds();

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  UINT TextFlags() const;
  // Draws the text into r, or with DT_CALCRECT measures it into r. The canvas
  // is attached (to a screen context when measuring for AdjustBounds).
  virtual void DoDrawText(RECT& r, UINT flags);
  // The canvas on a measuring context with the control's font while measuring.
  class TMeasureScope {
   public:
    explicit TMeasureScope(TLabel& label);
    TMeasureScope(const TMeasureScope&) = delete;
    TMeasureScope& operator=(const TMeasureScope&) = delete;
    ~TMeasureScope();

   private:
    TLabel& label_;
    base::TTextMeasureDC screen_;
    HDC old_;
  };

 private:
  bool wordWrap_ = false;
  bool autoSize_ = true;
  bool transparent_ = true;
};

}  // namespace ui
