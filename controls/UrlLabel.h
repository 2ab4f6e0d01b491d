#pragma once
// A clickable text label over the transparent button: aligned, laid out
// vertically and wrapped like a text label, with the hover look of a link.
#include "controls/TransparentButton.h"
#include "ui/Types.h"

namespace controls {

class TUrlLabel : public TTransparentButton {
 public:
  TUrlLabel();

  // The colour while hovered (the label's own, not the button's).
  ui::TColor ActiveColor() const { return FActiveColor; }
  void SetActiveColor(ui::TColor v);
  ui::TColor InActiveColor() const { return FInActiveColor; }
  void SetInActiveColor(ui::TColor v) { FInActiveColor = v; }
  bool ActiveBold() const { return FActiveBold; }
  void SetActiveBold(bool v) { FActiveBold = v; }
  ui::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(ui::TAlignment v);
  ui::TTextLayout Layout() const { return FLayout; }
  void SetLayout(ui::TTextLayout v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);

  void AdjustBounds() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  // The alignment as drawn: mirrored for right-to-left alignment.
  static ui::TAlignment EffectiveAlignment(ui::TAlignment a, bool rightToLeftAlignment);
  // Bounds of an auto-sized label for the measured text: the right edge
  // stays for right alignment, otherwise the left edge.
  static RECT AutoSizeBounds(const RECT& bounds, ui::TAlignment effective, SIZE text);

 protected:
  void BiDiModeChanged() override;

 private:
  void DrawLabelText(RECT& r, UINT flags);

  ui::TColor FActiveColor = ui::clHighlight;
  ui::TColor FInActiveColor = ui::clWindowText;
  bool FActiveBold = false;
  ui::TAlignment FAlignment = ui::taLeftJustify;
  bool FAutoSize = true;
  ui::TTextLayout FLayout = ui::tlTop;
  bool FWordWrap = false;
};

}  // namespace controls
