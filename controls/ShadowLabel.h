#pragma once
// A label that draws its text twice: first as a shadow shifted by a few pixels
// in the shadow colour, then in place. It can also be clicked, with a sound.
#include <windows.h>

#include <string>

#include "controls/UnicodeLabel.h"

namespace controls {

enum TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };

// Rect moved by Size pixels in the shadow's direction.
RECT ShadowRect(const RECT& Rect, TShadowPosition Position, int Size);
// Draws (or with DT_CALCRECT measures) Text's shadow, then Text in the
// context's own text colour. Rect becomes the union of both rectangles; the
// result is the shadow's height, grown by Size when above 0.
int DrawShadowText(HDC DC, const std::wstring& Text, TShadowPosition Position, COLORREF ShadowColor, int Size,
                   UINT Flags, RECT& Rect);

class TShadowLabel : public TUnicodeLabel {
 public:
  TShadowLabel();

  ui::TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(ui::TColor v);
  BYTE ShadowSize() const { return shadowSize_; }
  void SetShadowSize(BYTE v);
  TShadowPosition ShadowPos() const { return shadowPos_; }
  void SetShadowPos(TShadowPosition v);
  bool Clickable() const { return clickable_; }
  // The hand cursor while clickable.
  void SetClickable(bool v);
  std::wstring ClickSnd;

  void AdjustBounds() override;
  void Click() override;
  virtual ui::TColor GetTextColor() const { return Font().Color(); }

 protected:
  void Paint() override;
  void DoDrawText(RECT& r, UINT flags) override;

 private:
  UINT LayoutFlags() const;

  ui::TColor shadowColor_ = ui::clBtnHighlight;
  BYTE shadowSize_ = 1;
  TShadowPosition shadowPos_ = spLeftTop;
  bool clickable_ = false;
};

}  // namespace controls
