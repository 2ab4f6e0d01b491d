/*
 * Edits a skin font through one working copy, FontParam, and shows it in two previews, normal and
 * active. SetFontString fills the copy, the buttons and the shadow size box change it, and each
 * accepted change ends in UpdateColors, which redraws both previews from it. EditFontParam turns
 * the copy back into a string when the dialog ends with OK.
 */
#include "skinedit/FontEditor.h"

#include "base/GdiHandle.h"
#include "skinedit/SkinEditRules.h"

void TColorSwatchButton::CreateParams(ui::TCreateParams& p) {
  ui::TButton::CreateParams(p);
  // The low four bits hold the button type as a number, not as separate flags, so the old type is
  // cleared first: a leftover 4 combined with 0xB would give 0xF.
  p.style = (p.style & ~0x0FL) | BS_OWNERDRAW;
}

// Draws the button when its parent passes the draw request back to it: push button frame, colour
// field, black outline, then the focus mark. While pressed, the field shifts by one pixel along
// with the frame.
LRESULT TColorSwatchButton::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == ui::CN_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    RECT r = d->rcItem;
    bool pressed = (d->itemState & ODS_SELECTED) != 0;
    DrawFrameControl(d->hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    RECT swatch = r;
    InflateRect(&swatch, -5, -5);
    if (pressed) OffsetRect(&swatch, 1, 1);
    base::TBrushHandle brush(CreateSolidBrush(SkinColorToRGB(SwatchColor, GetSysColor(COLOR_BTNFACE))));
    FillRect(d->hDC, &swatch, brush.get());
    FrameRect(d->hDC, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (d->itemState & ODS_FOCUS) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(d->hDC, &f);
    }
    return TRUE;
  }
  return ui::TButton::WndProc(msg, w, l);
}

namespace {

constexpr int PreviewWidth = 185, PreviewHeight = 60, PreviewTop = 56;

void ApplyFont(ui::TLabel& label, const TFontParam& f, TColor color) {
  label.Font().SetName(f.Name);
  label.Font().SetSize(f.Size);
  label.Font().SetStyle(f.Style);
  label.Font().SetColor(static_cast<ui::TColor>(SkinColorToRGB(color, 0)));
}

}  // namespace

TFontEdFm::TFontEdFm(HWND owner) : TValueEdFm(L"Параметры шрифта", owner) {
  Label1.SetCaption(L"Обычный");
  Label1.SetBounds(30, 34, 185, 16);
  Label2.SetCaption(L"Активный");
  Label2.SetBounds(256, 34, 185, 16);
  Label1.SetParent(&ControlEdGb);
  Label2.SetParent(&ControlEdGb);
  PlacePreview(30, FontSape, FontShadowLb, FontLb, FontBevel);
  PlacePreview(256, FontActivSape, FontActivShadowLb, FontActivLb, FontActivBevel);

  // Everything below hangs on this value: 56 + 60 + 10 puts the colour buttons at 126, the font
  // button at 170 and the shadow row at about 220.
  int y = PreviewTop + PreviewHeight + 10;
  FontColorBt.SetCaption(L"F");
  FontColorBt.SetBounds(30, y, 28, 25);
  FontBgColorBt.SetCaption(L"B");
  FontBgColorBt.SetBounds(62, y, 28, 25);
  FontActiveColorBt.SetCaption(L"F");
  FontActiveColorBt.SetBounds(256, y, 28, 25);
  FontActiveBgColorBt.SetCaption(L"B");
  FontActiveBgColorBt.SetBounds(288, y, 28, 25);
  for (ui::TButton* b : {&FontColorBt, &FontBgColorBt, &FontActiveColorBt, &FontActiveBgColorBt})
    b->SetParent(&ControlEdGb);

  FontBt.SetCaption(L"Шрифт...");
  FontBt.SetBounds(30, y + 44, 120, 27);
  FontBt.SetParent(&ControlEdGb);
  Label3.SetCaption(L"Параметры тени");
  Label3.SetBounds(30, y + 94, 120, 16);
  Label3.SetParent(&ControlEdGb);
  FontShadowSizeEd.MinValue = 0;
  FontShadowSizeEd.MaxValue = 10;
  FontShadowSizeEd.SetMaxLength(2);
  FontShadowSizeEd.SetBounds(160, y + 90, 50, 22);
  FontShadowSizeEd.SetParent(&ControlEdGb);
  BitBtn5.SetBounds(218, y + 88, 40, 26);
  BitBtn5.SetParent(&ControlEdGb);

  FontBt.OnClick = [this] { FontBtClick(); };
  // Each handler passes a reference to a field of FontParam. It stays valid because FontParam is a
  // member that is assigned to and never replaced by another object.
  FontColorBt.OnClick = [this] { EditColor(FontParam.Color); };
  FontBgColorBt.OnClick = [this] { EditColor(FontParam.BackColor); };
  FontActiveColorBt.OnClick = [this] { EditColor(FontParam.ActiveColor); };
  FontActiveBgColorBt.OnClick = [this] { EditColor(FontParam.ActiveBackColor); };
  BitBtn5.OnClick = [this] { EditColor(FontParam.ShadowColor); };
  FontShadowSizeEd.OnChange = [this] { FontShadowSizeEdChange(); };
}

void TFontEdFm::PlacePreview(int x, ui::TShape& shape, ui::TLabel& shadow, ui::TLabel& text,
                             ui::TBevel& frame) {
  // Lying on top of each other in this order: back colour, shadow, text, frame.
  shape.SetBounds(x, PreviewTop, PreviewWidth, PreviewHeight);
  for (ui::TLabel* l : {&shadow, &text}) {
    l->SetCaption(L"Font");
    l->SetAutoSize(false);
    l->Alignment = ui::taCenter;
    l->Layout = ui::tlCenter;
    l->SetBounds(x, PreviewTop, PreviewWidth, PreviewHeight);
  }
  frame.SetBounds(x, PreviewTop, PreviewWidth, PreviewHeight);
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{&shape, &shadow, &text, &frame})
    c->SetParent(&ControlEdGb);
}

void TFontEdFm::FontBtClick() {
  FontDlg.Font.SetName(FontParam.Name);
  FontDlg.Font.SetSize(FontParam.Size);
  FontDlg.Font.SetStyle(FontParam.Style);
  // Cancelling leaves FontParam as it was. Colours take no part in this dialog; they have their
  // own buttons.
  if (!FontDlg.Execute(Handle())) return;
  FontParam.Name = FontDlg.Font.Name();
  FontParam.Size = FontDlg.Font.Size();
  FontParam.Style = FontDlg.Font.Style();
  UpdateColors();
}

void TFontEdFm::EditColor(TColor& color) {
  // The converted colour goes to the dialog alone, so cancelling keeps a special value such as
  // clNone in the field.
  ColorDlg.Color = static_cast<ui::TColor>(SkinColorToRGB(color, 0));
  if (!ColorDlg.Execute(Handle())) return;
  color = ColorDlg.Color;
  ColorDlg.CustomColors.SetValue(CustomColorName(colorSlot_), CustomColorText(color));
  // Chosen colours fill the 16 custom slots in turn; after slot 15 comes slot 0, which overwrites
  // the oldest.
  colorSlot_ = (colorSlot_ + 1) % 16;
  UpdateColors();
}

void TFontEdFm::FontShadowSizeEdChange() {
  // Ignores changes that come from SetFontString filling the box, not from the user.
  if (filling_) return;
  FontParam.ShadowSize = FontShadowSizeEd.Value();
  UpdateColors();
}

void TFontEdFm::UpdateColors() {
  struct TBox {
    ui::TShape& Shape;
    ui::TLabel& Shadow;
    ui::TLabel& Text;
    TColor Color, Back;
  };
  TBox boxes[] = {
      {FontSape, FontShadowLb, FontLb, FontParam.Color, FontParam.BackColor},
      {FontActivSape, FontActivShadowLb, FontActivLb, FontParam.ActiveColor, FontParam.ActiveBackColor}};
  for (TBox& b : boxes) {
    ApplyFont(b.Text, FontParam, b.Color);
    ApplyFont(b.Shadow, FontParam, FontParam.ShadowColor);
    ui::TColor back = static_cast<ui::TColor>(SkinColorToRGB(b.Back, 0));
    b.Shape.SetPenColor(back);
    b.Shape.SetBrushColor(back);
    // A back colour of clNone hides the shape, so the preview shows the dialog's own background
    // there.
    b.Shape.SetVisible(b.Back != clNone);
    // Always measured from the text, so repeated updates do not add up: with the text at 30, 56
    // and a size of 2, the shadow lies at 32, 58.
    b.Shadow.SetBounds(b.Text.Left() + FontParam.ShadowSize, b.Text.Top() + FontParam.ShadowSize,
                       b.Text.Width(), b.Text.Height());
    b.Shadow.SetVisible(FontParam.ShadowSize > 0 && FontParam.ShadowColor != clNone);
  }
  BitBtn5.SwatchColor = FontParam.ShadowColor;
  // The swatch is painted by the button itself, so a new colour shows only after a repaint.
  BitBtn5.Invalidate();
}

// The previews are updated explicitly at the end, because the size box's handler is muted while it
// is being filled.
void TFontEdFm::SetFontString(const std::wstring& value) {
  FontParam = StringToFontParam(value);
  filling_ = true;
  FontShadowSizeEd.SetValue(FontParam.ShadowSize);
  filling_ = false;
  UpdateColors();
}

bool EditFontParam(HWND owner, std::wstring& value) {
  TFontEdFm form(owner);
  form.SetFontString(value);
  if (form.ShowModal() != ui::mrOk) return false;
  // The string is rebuilt from all of FontParam, and only after OK; otherwise the caller's text
  // stays unchanged.
  value = FontParamToString(form.FontParam);
  return true;
}
