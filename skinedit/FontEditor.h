#pragma once
// The dialog that edits a skin font with a preview of its normal and its
// active look.
#include <string>

#include "engine/SkinFonts.h"
#include "skinedit/ValueEdForm.h"
#include "ui/Bevel.h"
#include "ui/ColorDialog.h"
#include "ui/FontDialog.h"
#include "ui/Label.h"
#include "ui/Shape.h"
#include "ui/SpinEdit.h"

// A button showing a colour instead of a caption.
class TColorSwatchButton : public ui::TButton {
 public:
  ui::TColor SwatchColor = 0;

 protected:
  void CreateParams(ui::TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
};

class TFontEdFm : public TValueEdFm {
 public:
  explicit TFontEdFm(HWND owner);
  ui::TLabel Label1, Label2;
  ui::TShape FontSape;
  ui::TLabel FontShadowLb, FontLb;
  ui::TBevel FontBevel;
  ui::TShape FontActivSape;
  ui::TLabel FontActivShadowLb, FontActivLb;
  ui::TBevel FontActivBevel;
  ui::TButton FontBt;
  ui::TFontDialog FontDlg;
  ui::TColorDialog ColorDlg;
  ui::TButton FontColorBt, FontBgColorBt, FontActiveBgColorBt, FontActiveColorBt;
  ui::TSpinEdit FontShadowSizeEd;
  TColorSwatchButton BitBtn5;
  ui::TLabel Label3;
  TFontParam FontParam;

  // FontParam from the font string, and the controls and the preview from FontParam.
  void SetFontString(const std::wstring& value);
  void FontBtClick();
  // Edits one colour of FontParam with the colour dialog.
  void EditColor(TColor& color);
  void FontShadowSizeEdChange();
  void UpdateColors();

 private:
  void PlacePreview(int x, ui::TShape& shape, ui::TLabel& shadow, ui::TLabel& text, ui::TBevel& frame);
  int colorSlot_ = 0;
  bool filling_ = false;
};

// Shows the dialog on the font string; on OK the string is replaced. True on OK.
bool EditFontParam(HWND owner, std::wstring& value);
