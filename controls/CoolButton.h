#pragma once
// The skinned button of the main window: a transparent button with a picture
// cell from a glyph strip at its left and the caption right of it. It serves
// as push button, check box and radio button; an optional focus glyph is
// stretched over the whole button while the mouse is over it.
#include <windows.h>

#include <string>

#include "controls/TransparentButton.h"
#include "ui/Bitmap.h"

namespace controls {

enum TCoolButtonMode { cmButton, cmCheckBox, cmRadioButton };

class TCoolButton : public TTransparentButton {
 public:
  TCoolButton();
  ~TCoolButton() override;

  // The strip is copied; the cell size follows from the mode in force now.
  void SetGlyph(const ui::TBitmap* bitmap);
  void SetFocusGlyph(const ui::TBitmap* bitmap);
  const ui::TBitmap& Glyph() const { return FGlyph; }
  const ui::TBitmap& FocusGlyph() const { return FFocusGlyph; }
  void SetChecked(bool v) override;
  TCoolButtonMode Mode() const { return FMode; }
  // Set before the strip is loaded: the cell width is not recomputed.
  void SetMode(TCoolButtonMode v);
  int Spacing() const { return FSpacing; }
  int GlyphCellWidth() const { return FGlyphCellWidth; }
  int GlyphCellHeight() const { return FGlyphCellHeight; }

  // Bitmap files only; a missing file changes nothing. The bounds are
  // adjusted afterwards in every case.
  void LoadGlyphFromFile(const std::wstring& FileName);
  void LoadGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName);
  void LoadFocusGlyphFromFile(const std::wstring& FileName);
  void LoadFocusGlyphFromRes(HINSTANCE Instance, const std::wstring& ResourceName);

  void AdjustBounds() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  // The strip cell to draw: 0 normal, 1 hovered, 2 pressed, 3 disabled, plus
  // 4 for an unchecked check box or radio button.
  static int GlyphCellIndex(TCoolButtonState state, bool hovered, TCoolButtonMode mode, bool checked);
  static int CellWidthOfStrip(int stripWidth, TCoolButtonMode mode);
  // The button's size; focusGlyph is {0, 0} when there is none.
  static SIZE BoundsFor(SIZE cell, int spacing, bool hasCaption, SIZE text, SIZE focusGlyph);

 private:
  TCoolButtonMode FMode = cmButton;
  int FSpacing = 5;
  ui::TBitmap FGlyph;
  ui::TBitmap FFocusGlyph;
  int FGlyphCellWidth = 22;
  int FGlyphCellHeight = 22;
};

}  // namespace controls
